/*
 * Keeps the process-wide RecordsHost: a host installed through an atomic swap, or else a
 * default-constructed one. The default's empty mainWindow makes RecordsMainWindow return nullptr.
 */
#include "records/recordshost.h"

#include <atomic>

namespace vm {
namespace {

std::atomic<RecordsHost*> g_installed{nullptr};

} // namespace

RecordsHost& RecordsHost::Current()
{
    static RecordsHost own;
    RecordsHost* host = g_installed.load();
    return host ? *host : own;
}

RecordsHost* RecordsHost::Install(RecordsHost* host) { return g_installed.exchange(host); }

QWidget* RecordsMainWindow()
{
    const RecordsHost& host = RecordsHost::Current();
    return host.mainWindow ? host.mainWindow() : nullptr;
}

} // namespace vm
