#include "resources/desktop2/desktop2.h"

#include "resources/desktop/desktop.h"

namespace vm::res {

const ResourceSet& Desktop2()
{
    static const ResourceSet set{"desktop2", Desktop2Strings(), {}, {}, nullptr, &Desktop()};
    return set;
}

} // namespace vm::res
