// The updater's string table, in number order.
#include "resources/updater/updater.h"

namespace vm::res {
namespace {

// Kept in ascending number order. A %1 marks where one value goes, as in 135 to 137, 139, 140 and
// 151 to 153, so a translation has to keep it. \n\n puts an empty line between a message's parts,
// and 140 is split over two literals that the compiler joins.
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
    {135, "The program could not be started again:\n%1"},
    {136, "Updating failed: %1 could not be written.\n\nThe installed program was left as it was."},
    {137, "Updating failed: %1 in the package is damaged.\n\nThe installed program was left as it was."},
    {138, "Another update of this installation is already running.\n\nThis one ends; the running one goes on."},
    {139, "Downloading %1 was given up: the server sent too little for too long.\n\nTry updating later again."},
    {140, "A newer version of the program is ready, but this user cannot write to its installation:\n%1\n\nAsk "
          "whoever installed the program to update it."},
    {151, "%1 is not signed by the maker's key.\n\nNothing was installed."},
    {152, "The list of updates %1 could not be fetched.\n\nTry updating later again."},
    {153, "The new program is installed, but its date could not be recorded in %1.\n\nThe same update may be "
          "offered again at the next start."},
    {249, "en"}, // this build's language code
};

} // namespace

// Returns a view of the static table rather than a copy, valid for the whole run.
std::span<const StringEntry> UpdaterStrings() { return kStrings; }

} // namespace vm::res
