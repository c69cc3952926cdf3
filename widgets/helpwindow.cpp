#include "widgets/helpwindow.h"

#include "platform/appinfo.h"

#include <QTextBrowser>
#include <QVBoxLayout>

// The help file is compiled into a static library, whose resources must be registered by hand.
static void RegisterHelpResource()
{
    Q_INIT_RESOURCE(help);
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , browser(new QTextBrowser(this))
{
    RegisterHelpResource();
    setWindowTitle(AppInfo::Title + QStringLiteral(" Help"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl(QStringLiteral("qrc:/help/ombrel.html")));
    resize(640, 560);
}

void HelpWindow::ShowTopic(int topic)
{
    anchor = topic < 0 ? QStringLiteral("contents") : QStringLiteral("topic%1").arg(topic);
    browser->scrollToAnchor(anchor);
    show();
    raise();
    activateWindow();
}

HelpWindow *TheHelpWindow()
{
    static HelpWindow *window = new HelpWindow;
    return window;
}

void ShowHelpWindow(int topic)
{
    TheHelpWindow()->ShowTopic(topic);
}
