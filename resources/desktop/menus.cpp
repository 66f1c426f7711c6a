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

// The customer book's context menu; its top-level item is not part of the popup.
constexpr MenuEntry k142[] = {
    MenuPopup("[MENU]"),
    MenuItem(32781, "增加..."),
    MenuItem(32782, "编辑..."),
    MenuSeparator(),
    MenuItem(32783, "删除"),
    MenuItem(32840, "删除所有记录"),
    MenuSeparator(),
    MenuItem(32848, "另存 Excel CSV 档案 (*.csv)"),
    MenuEnd(),
    MenuItem(32800, "[Cut a Key]"),
};

// The key database's context menu.
constexpr MenuEntry k177[] = {
    MenuPopup("Database Context Menu"),
    MenuItem(57634, "复制"),
    MenuItem(57637, "粘贴"),
    MenuItem(32842, "编辑..."),
    MenuItem(32843, "加入新自定义钥匙..."),
    MenuItem(32844, "增加档案夹..."),
    MenuItem(32845, "删除..."),
    MenuEnd(),
};

// The interchangeable-key groups' context menu.
constexpr MenuEntry k193[] = {
    MenuPopup("[메뉴]"),
    MenuItem(32828, "편집..."),
    MenuSeparator(),
    MenuItem(32831, "새 분류 추가..."),
    MenuEnd(),
};

// The key database's menu bar.
constexpr MenuEntry k231[] = {
    MenuPopup("选项"),
    MenuItem(32796, "夹具基准点设置..."),
    MenuItem(32872, "深度校正..."),
    MenuItem(32867, "设定..."),
    MenuItem(32900, "Favorite Blank Key Maker..."),
    MenuPopup("串列埠(COM)"),
    MenuPopup("COM"),
    MenuItem(32819, "COM1"),
    MenuItem(32820, "COM2"),
    MenuItem(32821, "COM3"),
    MenuItem(32822, "COM4"),
    MenuItem(32823, "COM5"),
    MenuItem(32824, "COM6"),
    MenuItem(32825, "COM7"),
    MenuItem(32826, "COM8"),
    MenuEnd(),
    MenuItem(32867, "串列埠(COM)设定..."),
    MenuEnd(),
    MenuItem(32885, "Exit"),
    MenuEnd(),
    MenuPopup("&Help"),
    MenuItem(1113, "视频..."),
    MenuItem(57664, "关于 Velmor 5..."),
    MenuEnd(),
};

// The reference tables' context menu.
constexpr MenuEntry k239[] = {
    MenuPopup("[메뉴]"),
    MenuItem(32862, "편집..."),
    MenuSeparator(),
    MenuItem(32863, "추가..."),
    MenuSeparator(),
    MenuItem(32864, "삭제"),
    MenuEnd(),
};

constexpr MenuTemplate kMenus[] = {
    {128, k128},
    {142, k142},
    {177, k177},
    {193, k193},
    {231, k231},
    {239, k239},
};

} // namespace

std::span<const MenuTemplate> DesktopMenus() { return kMenus; }

} // namespace vm::res
