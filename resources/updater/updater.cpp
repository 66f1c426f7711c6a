/*
 * Builds the updater's resource set once, with strings and dialogs but no menus.
 */
#include "resources/updater/updater.h"

namespace vm::res {

const ResourceSet& Updater()
{
    static const ResourceSet set{"updater", UpdaterStrings(), UpdaterDialogs(), {}, ":/pictures/updater"};
    return set;
}

} // namespace vm::res
