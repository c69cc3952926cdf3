#include "wizard/designerhooks.h"

#include "wizard/gridstyledialog.h"
#include "wizard/textstyledialog.h"
#include "wizard/designerwindow.h"

#include <QPointer>

namespace {
// The style dialogs belong to the designer that opened them and go with it; a designer opened
// later loads them anew.
QPointer<TextStyleDialog> textStyle;
QPointer<GridStyleDialog> gridStyle;

} // namespace

DesignerDialogs StyleDialogs()
{
    DesignerDialogs dialogs;
    dialogs.OpenTextStyle = [](DesignerWindow &designer, int text) {
        if (!textStyle || textStyle->parent() != &designer)
            textStyle = new TextStyleDialog([&designer] { designer.UpdateEditor(); }, &designer);
        textStyle->SetUpFor(text);
        textStyle->show();
    };
    dialogs.OpenGridStyle = [](DesignerWindow &designer) {
        if (!gridStyle || gridStyle->parent() != &designer)
            gridStyle = new GridStyleDialog([&designer] { designer.UpdateEditor(); }, &designer);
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
