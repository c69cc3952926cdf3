#pragma once

#include <QWidget>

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
    QString currentAnchor() const { return anchor; }
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
    QString anchor;
};

// The help viewer installed at start-up: one help window for the run.
void showHelpWindow(int topic);
HelpWindow *theHelpWindow();
