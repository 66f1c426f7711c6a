/*
 * Install atomically swaps in a services table and returns the previous one; Current returns it,
 * or a default table when none is installed.
 */
#include "services/desktopservices.h"

#include <atomic>

namespace vm {
namespace {

std::atomic<DesktopServices*> g_installed{nullptr};

} // namespace

DesktopServices& DesktopServices::Current()
{
    static DesktopServices own;
    DesktopServices* s = g_installed.load();
    return s ? *s : own;
}

DesktopServices* DesktopServices::Install(DesktopServices* services) { return g_installed.exchange(services); }

} // namespace vm
