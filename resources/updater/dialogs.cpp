// The updater's dialog templates, in number order.
#include "resources/updater/updater.h"

namespace vm::res {
namespace {

using enum ControlKind;

// CAboutDlg
constexpr ControlTemplate k100[] = {
    {-1, Picture, "", 11, 17, 21, 20, CF_ICON, 128},
    {-1, Static, "Lorrow Version 1.0", 40, 10, 119, 8, CF_NOWRAP},
    {1, DefPushButton, "OK", 178, 7, 50, 16, CF_GROUP},
};

// CLorrowDlg
constexpr ControlTemplate k102[] = {
    {1002, Edit, "", 7, 7, 266, 60, CF_MULTILINE | CF_READONLY | CF_BORDER},
    {1000, ListView, "", 7, 72, 266, 90, CF_BORDER | CF_NOHEADER},
    {1222, Progress, "", 7, 168, 230, 9},
    {1223, Static, "0%", 240, 168, 33, 9, CF_RIGHT},
    {1, DefPushButton, "Start", 166, 183, 50, 14},
    {2, PushButton, "Close", 223, 183, 50, 14},
};

// Pairs each dialog number and caption with its control array, in ascending number order. In 102
// the default button with id 1 reads Start rather than OK.
constexpr DialogTemplate kDialogs[] = {
    {100, "About Lorrow", 235, 55, k100},
    {102, "Online Update", 280, 204, k102},
};

} // namespace

// Returns a view of that static table, valid for the whole run.
std::span<const DialogTemplate> UpdaterDialogs() { return kDialogs; }

} // namespace vm::res
