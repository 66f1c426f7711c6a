#pragma once
// The online updater's resources.

#include "framework/resource.h"

namespace vm::res {

const ResourceSet& Updater();

std::span<const StringEntry> UpdaterStrings();
std::span<const DialogTemplate> UpdaterDialogs();

} // namespace vm::res
