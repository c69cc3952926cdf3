#pragma once

#include "update/ui/updatecheck.h"
#include "widgets/windowrole.h"
#include "wizard/sharedwindows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CalendarDocument;
class HomeWindow;
class QWidget;

// Opens the windows of the program in the order the user goes through them. Each window it
// opens works on the document and, when it is done, asks for the next window by its role
// (handOver); the flow makes a new window of that kind, deleted when it closes.
class WindowFlow : public QObject
{
    Q_OBJECT

public:
    explicit WindowFlow(CalendarDocument &document, QObject *parent = nullptr);

    void open(WindowRole role);
    // Opens a composite file from home (the window in use is closed first, asking what its
    // close box asks; a No keeps it and drops the file). An empty path brings the window in
    // use to the front. Waits while a dialog or long work is under way.
    void openFile(const QString &path);

private:
    template<typename Window> Window *create();
    void openPendingFile();
    // The window opened last that is on the screen; nullptr when none is.
    QWidget *currentWindow() const;
    bool isOccupied() const;

    CalendarDocument &m_document;
    QList<QPointer<QWidget>> m_windows; // in the order they were opened
    QPointer<HomeWindow> m_home;
    QString m_pendingFile;     // null when none waits
    UpdateCheck m_updateCheck; // keeps what earlier checks of this run were told
    SharedWindows m_shared;    // the preview and the picture chooser, kept between steps
};
