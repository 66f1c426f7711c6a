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

// The key database's soft keys: the key list,
constexpr MenuEntry k231[] = {
    MenuPopup("[MENU]"),
    MenuItem(32796, "Clamp Origin Setting..."),
    MenuItem(32870, "Depth Calibartion..."),
    MenuSeparator(),
    MenuItem(32867, "Setup..."),
    MenuItem(32914, "Favorite Blank Key Maker..."),
    MenuPopup("COM Port"),
    MenuItem(32819, "COM1"),
    MenuItem(32820, "COM2"),
    MenuItem(32821, "COM3"),
    MenuItem(32822, "COM4"),
    MenuItem(32823, "COM5"),
    MenuItem(32824, "COM6"),
    MenuItem(32825, "COM7"),
    MenuItem(32826, "COM8"),
    MenuSeparator(),
    MenuItem(32867, "COM Port Setup..."),
    MenuEnd(),
    MenuSeparator(),
    MenuItem(57664, "About Tolvik5..."),
    MenuEnd(),
    MenuPopup("   [Filter]   "),
    MenuItem(32912, "Search..."),
    MenuSeparator(),
    MenuItem(32883, "A B C D"),
    MenuItem(32884, "E F G H"),
    MenuItem(32885, "I J K L"),
    MenuItem(32886, "M N O P"),
    MenuItem(32887, "Q R S T"),
    MenuItem(32888, "U V W X Y Z"),
    MenuSeparator(),
    MenuItem(32889, "Show All"),
    MenuEnd(),
    MenuItem(32846, "[Input Bitting]"),
};

// the key picture,
constexpr MenuEntry k242[] = {
    MenuPopup("[MENU]"),
    MenuItem(32796, "Clamp Origin Setting..."),
    MenuItem(32870, "Depth Calibartion..."),
    MenuSeparator(),
    MenuItem(32867, "Setup..."),
    MenuItem(32914, "Favorite Blank Key Maker..."),
    MenuPopup("COM Port"),
    MenuItem(32819, "COM1"),
    MenuItem(32820, "COM2"),
    MenuItem(32821, "COM3"),
    MenuItem(32822, "COM4"),
    MenuItem(32823, "COM5"),
    MenuItem(32824, "COM6"),
    MenuItem(32825, "COM7"),
    MenuItem(32826, "COM8"),
    MenuSeparator(),
    MenuItem(32867, "COM Port Setup..."),
    MenuEnd(),
    MenuSeparator(),
    MenuItem(57664, "About Tolvik5..."),
    MenuEnd(),
    MenuItem(32893, "[Input]"),
    MenuItem(32895, "[New Key]"),
    MenuItem(32900, "[Reset]"),
};

// and the key details.
constexpr MenuEntry k243[] = {
    MenuPopup("[MENU]"),
    MenuItem(32796, "Clamp Origin Setting..."),
    MenuItem(32870, "Depth Calibration..."),
    MenuSeparator(),
    MenuItem(32867, "Setup..."),
    MenuItem(32914, "Favorite Blank Key Maker..."),
    MenuPopup("COM Port"),
    MenuItem(32819, "COM1"),
    MenuItem(32820, "COM2"),
    MenuItem(32821, "COM3"),
    MenuItem(32822, "COM4"),
    MenuItem(32823, "COM5"),
    MenuItem(32824, "COM6"),
    MenuItem(32825, "COM7"),
    MenuItem(32826, "COM8"),
    MenuSeparator(),
    MenuItem(32867, "COM Port Setup..."),
    MenuEnd(),
    MenuSeparator(),
    MenuItem(57664, "About Tolvik5..."),
    MenuEnd(),
    MenuItem(32892, "[Preview]"),
    MenuItem(32895, "[New Key]"),
};

constexpr MenuTemplate kMenus[] = {
    {128, k128},
    {231, k231},
    {242, k242},
    {243, k243},
};

} // namespace

std::span<const MenuTemplate> HandheldMenus() { return kMenus; }

} // namespace vm::res
