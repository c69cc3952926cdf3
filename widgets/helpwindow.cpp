#include "widgets/helpwindow.h"

#include "platform/appinfo.h"

#include <QTextBrowser>
#include <QVBoxLayout>

// The help file is compiled into a static library, whose resources must be registered by hand.
static void registerHelpResource()
{
    Q_INIT_RESOURCE(help);
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    registerHelpResource();
    setWindowTitle(AppInfo::Title + QStringLiteral(" Help"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/ombrel.html")));
    resize(640, 560);
}

void HelpWindow::showTopic(int topic)
{
    anchor = topic < 0 ? QStringLiteral("contents") : QStringLiteral("topic%1").arg(topic);
    m_browser->scrollToAnchor(anchor);
    show();
    raise();
    activateWindow();
}

HelpWindow *theHelpWindow()
{
    static HelpWindow *window = new HelpWindow;
    return window;
}

void showHelpWindow(int topic)
{
    theHelpWindow()->showTopic(topic);
}
