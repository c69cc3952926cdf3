#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A fresh home folder for one test: HOME and the XDG folders point into a temporary folder,
// so the documents folder is <home>/Documents and the resource folder
// <home>/Documents/Calendars (created). Everything is put back afterwards.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    QString path() const { return dir.path(); }
    QString documents() const;
    QString resources() const;

private:
    QTemporaryDir dir;
    QList<QPair<QByteArray, QByteArray>> saved;
};

// Fixes "now" for its lifetime.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock();
};

// Sets an environment variable for its lifetime.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QString &value)
        : name(name)
        , saved(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name;
    QByteArray saved;
};
