#include "wizard/designerhooks.h"

#include "wizard/frmSetGrid.h"
#include "wizard/frmSetStyle.h"
#include "wizard/frmSetup.h"

#include <QPointer>

namespace {
// The style dialogs belong to the designer that opened them and go with it; a designer opened
// later loads them anew.
QPointer<frmSetStyle> textStyle;
QPointer<frmSetGrid> gridStyle;

} // namespace

DesignerDialogs StyleDialogs()
{
    DesignerDialogs dialogs;
    dialogs.OpenTextStyle = [](frmSetup &designer, int text) {
        if (!textStyle || textStyle->parent() != &designer)
            textStyle = new frmSetStyle([&designer] { designer.UpdateEditor(); }, &designer);
        textStyle->SetUpFor(text);
        textStyle->show();
    };
    dialogs.OpenGridStyle = [](frmSetup &designer) {
        if (!gridStyle || gridStyle->parent() != &designer)
            gridStyle = new frmSetGrid([&designer] { designer.UpdateEditor(); }, &designer);
        gridStyle->Prepare();
        gridStyle->show();
    };
    dialogs.CloseStyleDialogs = [] {
        if (textStyle)
            textStyle->close();
        if (gridStyle)
            gridStyle->close();
    };
    return dialogs;
}

DesignerDialogs &DesignerHooks()
{
    static DesignerDialogs hooks = StyleDialogs();
    return hooks;
}
