/*
 * Shows the HTML help built into the program in one window, created on first use and scrolled to a
 * topic's anchor, and routes help requests to topics. connectHelp tags a button's window with its
 * topic and makes a click show that topic. An application-wide key filter turns a plain F1 into a
 * showHelp call for the topic of the nearest tagged window.
 */
#include "widgets/helpwindow.h"

#include "platform/appinfo.h"
#include "platform/helptopics.h"
#include "platform/support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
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
    // Example: topic 200 scrolls to "topic200", and any negative topic scrolls to "contents".
    m_anchor = topic < 0 ? QStringLiteral("contents") : QStringLiteral("topic%1").arg(topic);
    m_browser->scrollToAnchor(m_anchor);
    show();
    raise();
    activateWindow();
}

HelpWindow *theHelpWindow()
{
    // Made on the first call with no parent and kept for the rest of the run; later calls return
    // the same window.
    static HelpWindow *window = new HelpWindow;
    return window;
}

void showHelpWindow(int topic)
{
    theHelpWindow()->showTopic(topic);
}

namespace {
const char *const TopicProperty = "helpTopic";

class HelpKey : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget)
            return false;
        QWidget *window = widget->window();
        // Climbs from the focused widget's window through the windows of its parents until one
        // carries a topic, so a message box over a tagged window uses that window's topic.
        while (window && !window->property(TopicProperty).isValid())
            window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        showHelp(window ? window->property(TopicProperty).toInt() : HelpTopic::Contents);
        // Handled F1 presses are consumed and reach no widget.
        return true;
    }
};
} // namespace

void connectHelp(QAbstractButton *button, int topic)
{
    button->window()->setProperty(TopicProperty, topic);
    QObject::connect(button, &QAbstractButton::clicked, button, [topic] { showHelp(topic); });
}

void installHelpKey()
{
    // Static so the filter outlives every window; installed on the application, it sees key
    // presses meant for any object.
    static HelpKey key;
    QCoreApplication::instance()->installEventFilter(&key);
}
