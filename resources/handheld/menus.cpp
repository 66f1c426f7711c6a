// The handheld menus, in number order (see resources/desktop/menus.cpp for
// the form of a table).
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

// The main menu screen's menu under the right soft key.
constexpr MenuEntry k128[] = {
    MenuPopup("[&Menu]"),
    MenuItem(1106, "Customer Management"),
    MenuSeparator(),
    MenuPopup("Recovery"),
    MenuItem(32855, "Recover Key Profile"),
    MenuEnd(),
    MenuSeparator(),
    MenuItem(32916, "Language..."),
    MenuSeparator(),
    MenuItem(57664, "About Tolvik5..."),
    MenuSeparator(),
    MenuItem(1109, "Exit"),
    MenuEnd(),
};

constexpr MenuTemplate kMenus[] = {
    {128, k128},
};

} // namespace

std::span<const MenuTemplate> HandheldMenus() { return kMenus; }

} // namespace vm::res
