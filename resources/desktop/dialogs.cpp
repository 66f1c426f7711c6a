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

// CDatabaseDlg
constexpr ControlTemplate k131[] = {
    {1039, Edit, "", 7, 5, 142, 14},
    {1142, CheckBox, "显示全部", 7, 23, 61, 10},
    {1125, DefPushButton, "搜寻", 109, 21, 38, 14},
    {1143, CheckBox, "Matching Keys", 7, 33, 61, 10},
    {1144, CheckBox, "Check1", 91, 35, 39, 10, CF_AUTO | CF_HIDDEN},
    {1008, TreeView, "", 7, 45, 142, 268, CF_BORDER},
    {1009, TreeView, "", 7, 45, 142, 268, CF_BORDER},
    {1131, Frame, "", 174, 7, 326, 174},
    {1045, Static, "Static", 175, 190, 160, 17, CF_CENTER | CF_VCENTER},
    {1013, Edit, "", 175, 211, 160, 16, CF_DISABLED},
    {1036, PushButton, "备注", 175, 232, 42, 18, CF_DISABLED},
    {1038, PushButton, "Save to\nSD Memory", 175, 251, 42, 20, CF_DISABLED | CF_MULTILINE},
    {1040, PushButton, "Save to\nMachine", 175, 272, 42, 20, CF_HIDDEN | CF_MULTILINE},
    {1041, PushButton, "Bitting\nfrom Code", 293, 232, 42, 20, CF_HIDDEN | CF_MULTILINE},
    {1037, PushButton, "钥匙判读", 279, 285, 56, 29, CF_DISABLED},
    {1020, PushButton, "1", 348, 189, 31, 29, CF_DISABLED},
    {1021, PushButton, "2", 381, 189, 31, 29, CF_DISABLED},
    {1022, PushButton, "3", 414, 189, 31, 29, CF_DISABLED},
    {1023, PushButton, "4", 348, 221, 31, 29, CF_DISABLED},
    {1024, PushButton, "5", 381, 221, 31, 29, CF_DISABLED},
    {1025, PushButton, "6", 414, 221, 31, 29, CF_DISABLED},
    {1026, PushButton, "7", 348, 253, 31, 29, CF_DISABLED},
    {1027, PushButton, "8", 381, 253, 31, 29, CF_DISABLED},
    {1028, PushButton, "9", 414, 253, 31, 29, CF_DISABLED},
    {1029, PushButton, "<-", 348, 285, 31, 29, CF_DISABLED},
    {1030, PushButton, "->", 381, 285, 31, 29, CF_DISABLED},
    {1032, PushButton, "重置", 414, 285, 31, 29, CF_DISABLED},
    {1018, PushButton, "齿号调整", 454, 189, 46, 23, CF_DISABLED | CF_MULTILINE},
    {1034, PushButton, "钥匙图形预览", 454, 213, 46, 23, CF_DISABLED | CF_MULTILINE},
    {1035, PushButton, "存档", 454, 237, 46, 23, CF_DISABLED},
    {1033, PushButton, "开始切削", 454, 265, 46, 49, CF_DISABLED},
    {1151, Static, "Velmor key cutting", 173, 296, 105, 25, CF_HIDDEN},
    {1031, PushButton, "新钥匙", 153, 366, 46, 25, CF_HIDDEN | CF_DISABLED},
    {1106, PushButton, "현대", 7, 330, 40, 14, CF_HIDDEN},
    {1107, PushButton, "기아", 49, 330, 40, 14, CF_HIDDEN},
    {1108, PushButton, "대우", 91, 330, 40, 14, CF_HIDDEN},
    {1109, PushButton, "쌍용", 133, 330, 40, 14, CF_HIDDEN},
    {1110, PushButton, "삼성", 175, 330, 40, 14, CF_HIDDEN},
    {1111, PushButton, "수입", 217, 330, 40, 14, CF_HIDDEN},
    {1112, PushButton, "全部收起", 259, 330, 40, 14, CF_HIDDEN},
    {1247, PushButton, "钥匙档案", 301, 330, 40, 14, CF_HIDDEN},
    {1248, PushButton, "菜单", 343, 330, 40, 14, CF_HIDDEN},
    {1, PushButton, "Kapat", 69, 373, 39, 10, CF_HIDDEN},
    {1255, Static, "", 385, 330, 40, 10, CF_HIDDEN},
    {-1, Picture, "", 430, 330, 21, 20, CF_HIDDEN, 224},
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
    {131, "Velmor 5", 507, 320, k131, 0, 231},
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {207, "Instruction", 300, 200, k207},
    {236, "", 200, 47, k236, DF_NOCAPTION},
};

} // namespace

std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
