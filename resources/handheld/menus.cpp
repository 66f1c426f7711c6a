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

// The customer book's soft keys.
constexpr MenuEntry k142[] = {
    MenuPopup("[MENU]"),
    MenuItem(32781, "Add..."),
    MenuItem(32782, "Edit..."),
    MenuSeparator(),
    MenuItem(32783, "Delete"),
    MenuItem(32840, "Delete All Records"),
    MenuSeparator(),
    MenuItem(32848, "Save as Excel CSV File (*.csv)"),
    MenuEnd(),
    MenuItem(32800, "[Key Cut]"),
};

// The key database's context menu (a tap held on the key list).
constexpr MenuEntry k177[] = {
    MenuPopup("Database Context Menu"),
    MenuItem(57634, "Copy"),
    MenuItem(57637, "Paste"),
    MenuItem(32842, "Edit..."),
    MenuItem(32843, "Add New Custom Key..."),
    MenuItem(32844, "Add New Folder..."),
    MenuItem(32845, "Delete..."),
    MenuEnd(),
};

// The interchangeable-key groups' soft keys.
constexpr MenuEntry k193[] = {
    MenuPopup("[Menu]"),
    MenuItem(32828, "Edit..."),
    MenuSeparator(),
    MenuItem(32831, "Add New Category..."),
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

// The reference tables' soft keys.
constexpr MenuEntry k239[] = {
    MenuPopup("[Menu]"),
    MenuItem(32862, "Edit..."),
    MenuSeparator(),
    MenuItem(32863, "Add..."),
    MenuSeparator(),
    MenuItem(32864, "Delete"),
    MenuEnd(),
};

// Pairs each menu number with its entry array, listed in ascending number order, so 239 sits
// before 242 and 243 here although its array is defined after them. In every array each MenuPopup
// is matched by a later MenuEnd, with the COM Port popup nested inside [MENU]. Entries after the
// outer MenuEnd stand beside the popup at the top, as [Key Cut] does in 142. A command number can
// repeat within one menu: 32867 names both Setup... and COM Port Setup... in 231, so by the
// catalogue's rule the second is 32867#2.
constexpr MenuTemplate kMenus[] = {
    {128, k128},
    {142, k142},
    {177, k177},
    {193, k193},
    {231, k231},
    {239, k239},
    {242, k242},
    {243, k243},
};

} // namespace

// Hands out a view of the table rather than a copy. The array is a namespace-scope constant with
// static storage, so the eight-entry span stays valid for the whole run and every caller sees the
// same entries in the same order. Adding a menu means defining its array and adding one pair to
// kMenus in its number's place.
std::span<const MenuTemplate> HandheldMenus() { return kMenus; }

} // namespace vm::res
