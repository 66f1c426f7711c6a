// The desktop string table, in number order.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {144, "定位位置自动改变"}, // the stop position was changed automatically
    {145, "定位位置改变"}, // stop position changed
    {176, "钥匙肩"}, // key shoulder
    {177, "钥匙头尖部"}, // key tip
    {183, "将钥匙固定在下夹具"}, // clamp the key in the bottom clamp
    {184, "将钥匙如下图示固定"}, // clamp the key as shown
    {199, "输入"}, // input
    {204, "当前刀具直径太大无法切削此齿号\n请确定齿号是否正确或是置换小直径刀具"}, // cutter too large for this bitting
    {210, "判读即将开始.\n将钥匙如下图固定"}, // decoding starts; clamp the key as shown
    {211, "判读即将开始.\n将钥匙固定于下夹具位置"}, // decoding starts; clamp the key in the bottom clamp
    {57344, "Velmor 5"},
};

} // namespace

std::span<const StringEntry> DesktopStrings() { return kStrings; }

} // namespace vm::res
