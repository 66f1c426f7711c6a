// The handheld string table, in number order.
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {128, "Tolvik5\n\nTolvik5\nTolvik5 Files (*.vif)\n.vif\nTolvik5.Document\nTolvik5.Document"},
    {186, "Machine model is not selected."},
    {301, "[Automobile Key Cut]"},
    {302, "[Menu]"},
    {57344, "Tolvik5"},
};

} // namespace

std::span<const StringEntry> HandheldStrings() { return kStrings; }

} // namespace vm::res
