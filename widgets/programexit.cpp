#include "widgets/programexit.h"

#include <QApplication>
#include <QWidget>

namespace {
bool exiting = false;
} // namespace

bool isExiting()
{
    return exiting;
}

void exitProgram()
{
    if (exiting)
        return;
    exiting = true;
    // Most recently opened first: top-level widgets are listed in creation order.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->isVisible())
            (*it)->close();
    }
    QCoreApplication::exit(0);
}
