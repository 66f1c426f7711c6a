// The handheld menus, in number order (see resources/desktop/menus.cpp for
// the form of a table).
#include "resources/handheld/handheld.h"

namespace vm::res {

std::span<const MenuTemplate> HandheldMenus() { return {}; }

} // namespace vm::res
