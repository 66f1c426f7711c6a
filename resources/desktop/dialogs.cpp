// The desktop dialog templates, in number order; positions and sizes in
// dialog units. A new dialog is one control table and one line in kDialogs.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

using enum ControlKind;

// CAboutDlg
constexpr ControlTemplate k100[] = {
    {-1, Picture, "", 10, 10, 21, 20, 0, 224},
    {-1, Static, "Velmor 5", 42, 10, 150, 10},
    {-1, Static, "Ver.: 5.56", 42, 22, 150, 10},
    {-1, Static, "Last update: November, 2012", 42, 34, 150, 10},
    {-1, Static, "Key-cutting software for automobile keys", 42, 50, 200, 10},
    {-1, Static, "Copyright (C) 2012 Velmor Co., Ltd. All rights reserved.", 42, 66, 200, 10},
    {1242, Static, "https://www.velmor.example/", 42, 82, 120, 10, CF_NOWRAP},
    {1, DefPushButton, "OK", 196, 98, 50, 14, CF_GROUP},
};

// CVelmor30View, the launcher form. Buttons with a caption of two lines
// break it with "\n"; the hidden ones are shown by nothing in this build.
constexpr ControlTemplate k101[] = {
    {1105, PushButton, "Velmor 5.5\n汽车钥匙", 11, 11, 167, 46},
    {1106, PushButton, "客户资料", 11, 64, 167, 29},
    {1113, PushButton, "视频", 11, 100, 167, 29},
    {1107, PushButton, "동일 키 블랭크\n호환표", 11, 136, 82, 24, CF_HIDDEN},
    {1108, PushButton, "이모빌라이저\n데이터 표", 96, 136, 82, 24, CF_HIDDEN},
    {1110, PushButton, "키 코드 참조\n국산 차종명", 11, 163, 82, 24, CF_HIDDEN},
    {1111, PushButton, "메모", 96, 163, 82, 24, CF_HIDDEN},
    {1109, PushButton, "Exit", 11, 190, 82, 18, CF_HIDDEN},
    {1115, PushButton, "更新便携式装置\nPDA 或智能手机 ", 200, 63, 189, 25},
    {1116, PushButton, "更新SD记忆卡内容", 200, 91, 189, 21},
    {1240, PushButton, "对PDA软件重新安装", 200, 115, 189, 21},
    {1241, PushButton, "清除SD记忆卡内容\n并且更新", 200, 139, 189, 25},
    {1242, PushButton, "Install", 200, 168, 189, 32},
    {1151, Static,
     "Copyright (C) 2012 Velmor Co., Ltd. All rights reserved.\n"
     "Velmor and the Velmor logo are trademarks of Velmor Co., Ltd.\n"
     "Unauthorised copying of this program is prohibited.",
     200, 210, 189, 30, CF_HIDDEN},
};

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
    {100, "关于 Velmor 5", 256, 118, k100},
    {101, "", 400, 257, k101, DF_CHILD | DF_RESIZABLE},
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {207, "Instruction", 300, 200, k207},
    {236, "", 200, 47, k236, DF_NOCAPTION},
};

} // namespace

std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
