#pragma once
// The desktop program's resources (Chinese texts).

#include "framework/resource.h"

namespace vm::res {

const ResourceSet& Desktop();

// The tables, one file each (strings.cpp, dialogs.cpp, menus.cpp).
std::span<const StringEntry> DesktopStrings();
std::span<const DialogTemplate> DesktopDialogs();
std::span<const MenuTemplate> DesktopMenus();

} // namespace vm::res
