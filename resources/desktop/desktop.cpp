/*
 * Builds the desktop resource set on the first call from the strings, dialogs and menus tables and
 * the picture prefix, then returns that same set each time.
 */
#include "resources/desktop/desktop.h"

namespace vm::res {

const ResourceSet& Desktop()
{
    static const ResourceSet set{"desktop", DesktopStrings(), DesktopDialogs(), DesktopMenus(), ":/pictures/desktop"};
    return set;
}

} // namespace vm::res
