#include "wizard/designerhooks.h"

DesignerDialogs &DesignerHooks()
{
    static DesignerDialogs hooks;
    return hooks;
}
