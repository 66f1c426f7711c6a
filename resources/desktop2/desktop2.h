#pragma once
// The second desktop edition's resources (Turkish texts). It holds only what
// differs; every other number comes from the desktop resources.

#include "framework/resource.h"

namespace vm::res {

const ResourceSet& Desktop2();

std::span<const StringEntry> Desktop2Strings();

} // namespace vm::res
