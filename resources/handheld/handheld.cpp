/*
 * Builds the handheld resource set on first call and returns that same object thereafter.
 */
#include "resources/handheld/handheld.h"

namespace vm::res {

const ResourceSet& Handheld()
{
    static const ResourceSet set{"handheld", HandheldStrings(), HandheldDialogs(), HandheldMenus(),
                                 ":/pictures/handheld"};
    return set;
}

} // namespace vm::res
