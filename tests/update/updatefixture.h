#pragma once

#include "platform/outcome.h"
#include "tests/support/outcometexts.h"
#include "tests/support/recordingprogress.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/update/testhttpserver.h"
#include "update/internet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A transfer's world: a fresh temporary folder, a server on 127.0.0.1 that every update request
// goes to, and recorded message boxes.
struct UpdateScene {
    QTemporaryDir temp;
    ScopedVariable tmpdir{"TMPDIR", temp.path()};
    TestHttpServer server;
    ScopedVariable address{UpdateServerVariable, server.baseUrl()};
    ScriptedMessages messages;

    QString tempPath(const QString &name) const { return QDir(temp.path()).filePath(name); }
    QByteArray saved(const QString &name) const
    {
        QFile file(tempPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A body of the given size whose bytes are not all alike.
inline QByteArray bytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}
