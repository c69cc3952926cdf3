#include "shell/windowflow.h"

#include "print/ui/paperstep.h"
#include "print/ui/printstep.h"
#include "shell/homewindow.h"
#include "store/calendardocument.h"
#include "store/ui/managewindow.h"
#include "wizard/designerwindow.h"
#include "wizard/namestep.h"
#include "wizard/picturestep.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <type_traits>

namespace {
constexpr int RetryInterval = 250; // milliseconds between looks at a busy program
} // namespace

WindowFlow::WindowFlow(CalendarDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{}

template<typename Window> Window *WindowFlow::create()
{
    Window *window = nullptr;
    if constexpr (std::is_constructible_v<Window, CalendarDocument &, SharedWindows &>)
        window = new Window(m_document, m_shared);
    else
        window = new Window(m_document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &Window::handOver, this, &WindowFlow::open);
    m_windows.removeIf([](const QPointer<QWidget> &closed) { return closed.isNull(); });
    m_windows.append(window);
    return window;
}

void WindowFlow::open(WindowRole role)
{
    switch (role) {
    case WindowRole::Activity: {
        auto *home = create<HomeWindow>();
        m_home = home;
        // Button and shift are those of the request: 0 and 0 for a plain click, 2 (right
        // button) and 4 (Alt) to ask the test host. The home window hides meanwhile.
        connect(home, &HomeWindow::updateCheckRequested, home, [this](int button, int shift) {
            m_updateCheck.run(updateServerFor(button, shift));
        });
        connect(&m_updateCheck, &UpdateCheck::finished, home, &HomeWindow::updateCheckEnded);
        home->setManagementOpener([this](const CatalogueEntry *entry) {
            return create<ManageWindow>()->openCalendar(entry);
        });
        home->prepareAndShow();
        break;
    }
    case WindowRole::Naming:
        create<NameStep>()->load();
        break;
    case WindowRole::PaperSize:
        create<PaperStep>()->load();
        break;
    case WindowRole::Designer:
        create<DesignerWindow>()->prepare();
        break;
    case WindowRole::Association:
        create<PictureStep>()->openStep();
        break;
    case WindowRole::PrintStep:
        create<PrintStep>()->openStep();
        break;
    }
}

void WindowFlow::openFile(const QString &path)
{
    if (path.isEmpty()) {
        QWidget *front = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : currentWindow();
        if (front) {
            front->raise();
            front->activateWindow();
        }
        return;
    }
    m_pendingFile = path; // a later file replaces one still waiting
    openPendingFile();
}

QWidget *WindowFlow::currentWindow() const
{
    for (auto window = m_windows.crbegin(); window != m_windows.crend(); ++window) {
        if (*window && (*window)->isVisible())
            return *window;
    }
    return nullptr;
}

bool WindowFlow::isOccupied() const
{
    // A dialog or message box is open, long work shows the busy pointer, a window runs its own
    // event loop, or home is hidden (the update check, or closed and not yet gone): closing
    // windows under them is not safe.
    return QApplication::activeModalWidget() || QGuiApplication::overrideCursor()
           || QThread::currentThread()->loopLevel() > 1 || (m_home && !m_home->isVisible());
}

void WindowFlow::openPendingFile()
{
    if (m_pendingFile.isNull())
        return;
    if (isOccupied()) {
        QTimer::singleShot(RetryInterval, this, &WindowFlow::openPendingFile);
        return;
    }
    QWidget *current = currentWindow();
    if (!current) {
        open(WindowRole::Activity);
        current = currentWindow();
    }
    if (current && current == m_home) {
        const QString path = std::exchange(m_pendingFile, QString());
        m_home->openFile(path);
        return;
    }
    // Every window goes home when it closes; there the file opens.
    if (!current || !current->close()) {
        m_pendingFile.clear();
        return;
    }
    openPendingFile();
}
