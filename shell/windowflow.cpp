#include "shell/windowflow.h"

#include "print/ui/paperstep.h"
#include "print/ui/printstep.h"
#include "shell/homewindow.h"
#include "store/calendardocument.h"
#include "store/ui/managewindow.h"
#include "update/ui/updatecheck.h"
#include "wizard/designerwindow.h"
#include "wizard/namestep.h"
#include "wizard/picturestep.h"

WindowFlow::WindowFlow(CalendarDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{}

template<typename Window> Window *WindowFlow::create()
{
    auto *window = new Window(m_document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &Window::handOver, this, &WindowFlow::open);
    return window;
}

void WindowFlow::open(WindowRole role)
{
    switch (role) {
    case WindowRole::Activity: {
        auto *home = create<HomeWindow>();
        connect(home, &HomeWindow::updateCheckRequested, home, &checkForUpdate);
        home->setManagementOpener(
            [this](const QString &name) { return create<ManageWindow>()->openCalendar(name); });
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
