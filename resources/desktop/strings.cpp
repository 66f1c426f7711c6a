// The desktop string table, in number order.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {199, "输入"}, // input
    {57344, "Velmor 5"},
};

} // namespace

std::span<const StringEntry> DesktopStrings() { return kStrings; }

} // namespace vm::res
