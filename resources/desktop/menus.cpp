// The desktop menus, in number order. A menu is a table of entries in which
// popups run from MenuPopup to MenuEnd, e.g.
//   constexpr MenuEntry k128[] = {MenuPopup("菜单"), MenuItem(1105, "汽车钥匙"), MenuSeparator(), MenuEnd()};
// and one line {128, k128} in a kMenus table returned below.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

// The main window's menu.
constexpr MenuEntry k128[] = {
    MenuPopup("菜单"),
    MenuItem(1105, "汽车钥匙"),
    MenuItem(1106, "客户资料"),
    MenuSeparator(),
    MenuItem(32867, "设定..."),
    MenuItem(32900, "Favorite Blank Key Maker..."),
    MenuItem(32906, "语言(Language)..."),
    MenuSeparator(),
    MenuItem(32901, "Install ActiveSync (or Windows Mobile Device Center)"),
    MenuSeparator(),
    MenuItem(57664, "关于 Velmor 5..."),
    MenuSeparator(),
    MenuItem(32895, "Exit"),
    MenuEnd(),
};

constexpr MenuTemplate kMenus[] = {
    {128, k128},
};

} // namespace

std::span<const MenuTemplate> DesktopMenus() { return kMenus; }

} // namespace vm::res
