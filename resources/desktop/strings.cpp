// The desktop string table, in number order.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {128, "Velmor 5\n\nVelmor 5\nVelmor 5 Files (*.vif)\n.vif\nVelmor5.Document\nVelmor5.Document"},
    {199, "输入"}, // input
    {207, "https://www.velmor.example/"},
    {213, "程序正在启动, 请稍候..."}, // starting, please wait
    {231, "现在将PDA 透过连接线连接到电脑\n\nPDA就绪时 按 “OK“键\n\n“小心“  通讯未就绪时 软件将无法操作一直到通讯就绪"},
    {239, "- SD记忆卡更新数据存在!!!"},
    {240, "- 便携装置更新数据存在!!!"},
    {241, "这将会清除SD记忆卡内的数据\n你要继续吗？"},
    {242, "尚未安装“ActiveSync”点击下面按键以 安装软件到便携式装置\n像是 PDA,智能手机等"},
    {243, "还没安装“Windows Mobile Device Center”"},
    {57344, "Velmor 5"},
    {57345, "Ready"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
};

} // namespace

std::span<const StringEntry> DesktopStrings() { return kStrings; }

} // namespace vm::res
