// The handheld string table, in number order.
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {157, "The selected COM port is "},
    {158, "Is it right?"},
    {159, "COM Port Confirmation"},
    {160, "Select correct COM port at Menu."},
    {57344, "Tolvik5"},
};

} // namespace

std::span<const StringEntry> HandheldStrings() { return kStrings; }

} // namespace vm::res
