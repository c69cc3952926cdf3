/*
 * Supplies the real style dialogs to the designer's hook slots. Each dialog is kept in a QPointer,
 * which becomes null once the dialog is deleted with its designer. An open call then makes a new
 * one. designerHooks builds the slots once and hands out the same object, so replacing a slot
 * lasts for the rest of the run.
 */
#include "wizard/designerhooks.h"

#include "wizard/designerwindow.h"
#include "wizard/gridstyledialog.h"
#include "wizard/textstyledialog.h"

#include <QPointer>

namespace {
// The style dialogs belong to the designer that opened them and go with it; a designer opened
// later loads them anew.
QPointer<TextStyleDialog> textStyle;
QPointer<GridStyleDialog> gridStyle;

} // namespace

DesignerDialogs styleDialogs()
{
    DesignerDialogs dialogs;
    dialogs.openTextStyle = [](DesignerWindow &designer, int text) {
        // A dialog still alive but made for another designer is replaced, so each designer gets
        // its own dialog and update callback.
        if (!textStyle || textStyle->parent() != &designer)
            textStyle = new TextStyleDialog([&designer] { designer.updateEditor(); }, &designer);
        textStyle->setUpFor(text);
        textStyle->show();
    };
    dialogs.openGridStyle = [](DesignerWindow &designer) {
        if (!gridStyle || gridStyle->parent() != &designer)
            gridStyle = new GridStyleDialog([&designer] { designer.updateEditor(); }, &designer);
        gridStyle->prepare();
        gridStyle->show();
    };
    dialogs.closeStyleDialogs = [] {
        if (textStyle)
            textStyle->close();
        if (gridStyle)
            gridStyle->close();
    };
    return dialogs;
}

DesignerDialogs &designerHooks()
{
    // A function-local static, so it is built on the first call and reused.
    static DesignerDialogs hooks = styleDialogs();
    return hooks;
}
