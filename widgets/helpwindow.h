#pragma once

#include <QWidget>

class QAbstractButton;
class QTextBrowser;

// The program's help: HTML compiled into the program, one anchor per topic number
// ("topic200"), shown in a window of its own.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    // Shows a topic; a negative topic shows the contents.
    void showTopic(int topic);
    QString currentAnchor() const { return m_anchor; }
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
    QString m_anchor;
};

// The help viewer installed at start-up: one help window for the run.
void showHelpWindow(int topic);
HelpWindow *theHelpWindow();

// The window's help button: a click shows the topic, and the topic becomes the one that F1
// opens while the button's window has the focus.
void connectHelp(QAbstractButton *button, int topic);
// From now on F1 opens the help at the topic of the window that has the focus, or of the
// nearest window below it that has one (a message box over a window); else the contents.
void installHelpKey();
