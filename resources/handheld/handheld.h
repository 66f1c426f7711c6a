#pragma once
// The handheld program's resources (English texts, its own numbering).

#include "framework/resource.h"

namespace vm::res {

const ResourceSet& Handheld();

std::span<const StringEntry> HandheldStrings();
std::span<const DialogTemplate> HandheldDialogs();
std::span<const MenuTemplate> HandheldMenus();

} // namespace vm::res
