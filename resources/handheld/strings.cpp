// The handheld string table, in number order.
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {186, "Machine model is not selected."},
    {57344, "Tolvik5"},
};

} // namespace

std::span<const StringEntry> HandheldStrings() { return kStrings; }

} // namespace vm::res
