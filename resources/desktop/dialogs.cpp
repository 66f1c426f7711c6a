// The desktop dialog templates, in number order; positions and sizes in
// dialog units. A new dialog is one control table and one line in kDialogs.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

using enum ControlKind;

// CInputDialog
constexpr ControlTemplate k185[] = {
    {1111, Static, "", 7, 7, 186, 16},
    {1083, Edit, "", 7, 25, 186, 14},
    {1, DefPushButton, "确认", 89, 45, 50, 14},
    {2, PushButton, "取消", 143, 45, 50, 14},
};

// CGreetingDlg
constexpr ControlTemplate k192[] = {
    {1012, Static, "", 7, 4, 246, 12, CF_CENTER},
    {1166, Static, "", 9, 17, 242, 119, CF_BORDER},
    {1, DefPushButton, "Close", 105, 140, 50, 14},
};

// CImageViewerDlg
constexpr ControlTemplate k207[] = {
    {1, DefPushButton, "Close", 243, 179, 50, 14},
};

// CProgressDlg
constexpr ControlTemplate k236[] = {
    {1115, Static, "", 7, 7, 186, 20},
    {1114, Progress, "", 7, 31, 186, 9},
};

constexpr DialogTemplate kDialogs[] = {
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {207, "Instruction", 300, 200, k207},
    {236, "", 200, 47, k236, DF_NOCAPTION},
};

} // namespace

std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
