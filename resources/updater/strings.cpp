// The updater's string table, in number order.
#include "resources/updater/updater.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {101, "&About Lorrow..."},
    {102, "Downloading..."},
    {103, "Completed"},
    {105, "Updating is canceled."},
    {106, "Updating is completed."},
    {107, "Failed"},
    {108, "Internet access is not available."},
    {109, "You can download update now.\n\nDo you want to start updating your s/w to the latest ?"},
    {129, "Stop Updating"},
    {130, "Start Updating"},
    {131, "Downloading Completed."},
    {132, "Now, upgrading will be started."},
    {133, "Downloading is failed.\n\nTry updating later again."},
    {134, "Deleting old files and folders..."},
};

} // namespace

std::span<const StringEntry> UpdaterStrings() { return kStrings; }

} // namespace vm::res
