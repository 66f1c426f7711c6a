/*
 * Holds the process's edition in one atomic, Desktop until SetEdition changes it.
 */
#include "platform/edition.h"

#include <atomic>

namespace vm {
namespace {
std::atomic<Edition> g_edition{Edition::Desktop};
}

Edition CurrentEdition() { return g_edition.load(std::memory_order_relaxed); }
void SetEdition(Edition edition) { g_edition.store(edition, std::memory_order_relaxed); }

} // namespace vm
