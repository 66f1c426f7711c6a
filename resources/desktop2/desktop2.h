#pragma once
// The second desktop edition's resources: its own document type, and Turkish
// texts. Its own strings lie over the desktop set's Turkish translation,
// which gives every other number; its builds in other languages keep only
// the edition's own strings over that language's set.

#include "framework/resource.h"

namespace vm::res {

// The edition as it ships: Turkish.
const ResourceSet& Desktop2();
// The edition over another language's desktop set (which must live as long
// as the program).
const ResourceSet& Desktop2Over(const ResourceSet& language);

// What the edition holds in every language (the document type), and its
// Turkish strings that differ from the desktop's Turkish texts.
std::span<const StringEntry> Desktop2Strings();
std::span<const StringEntry> Desktop2TurkishStrings();

} // namespace vm::res
