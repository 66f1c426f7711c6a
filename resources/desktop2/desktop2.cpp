/*
 * Builds the second edition's resource sets. Desktop2 puts the Turkish strings over Desktop_tr(),
 * then lays the edition's own strings on top. Desktop2Over makes one set per language set, keyed
 * by that set's address, and guards the cache with a mutex.
 */
#include "resources/desktop2/desktop2.h"

#include "resources/languages/desktop_tr.h"

#include <map>
#include <memory>
#include <mutex>

namespace vm::res {

const ResourceSet& Desktop2()
{
    static const ResourceSet turkish{"desktop2-tr", Desktop2TurkishStrings(), {}, {}, nullptr, &Desktop_tr()};
    return Desktop2Over(turkish);
}

const ResourceSet& Desktop2Over(const ResourceSet& language)
{
    static std::mutex lock;
    static std::map<const ResourceSet*, std::unique_ptr<ResourceSet>> sets;
    const std::lock_guard guard(lock);
    // operator[] adds an empty pointer the first time it sees an address, so each language set
    // gets exactly one wrapper. The reference returned below stays valid because neither map nodes
    // nor the heap object ever move.
    std::unique_ptr<ResourceSet>& set = sets[&language];
    if (!set)
        set = std::make_unique<ResourceSet>(ResourceSet{"desktop2", Desktop2Strings(), {}, {}, nullptr, &language});
    return *set;
}

} // namespace vm::res
