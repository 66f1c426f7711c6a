// The desktop menus, in number order. A menu is a table of entries in which
// popups run from MenuPopup to MenuEnd, e.g.
//   constexpr MenuEntry k128[] = {MenuPopup("菜单"), MenuItem(1105, "汽车钥匙"), MenuSeparator(), MenuEnd()};
// and one line {128, k128} in a kMenus table returned below.
#include "resources/desktop/desktop.h"

namespace vm::res {

std::span<const MenuTemplate> DesktopMenus() { return {}; }

} // namespace vm::res
