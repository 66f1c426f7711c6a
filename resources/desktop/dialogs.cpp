// The desktop dialog templates, in number order; positions and sizes in
// dialog units. A new dialog is one control table and one line in kDialogs.
#include "resources/desktop/desktop.h"

namespace vm::res {
namespace {

using enum ControlKind;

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

// CInitialSetupDlg: radio 1129 lies below the visible area.
constexpr ControlTemplate k246[] = {
    {-1, Static, "1.  设定机器连接到PC的串列口", 7, 7, 216, 10},
    {-1, Static, "COM Port:", 15, 23, 40, 10},
    {1127, DropList, "", 58, 21, 80, 120},
    {-1, Static, "*** 选到正确串列口时你会听到“哔“声", 15, 39, 208, 10},
    {-1, GroupBox, "是否连接成功？", 15, 51, 208, 40},
    {1046, RadioButton, "由蓝牙连线", 23, 63, 190, 10, CF_GROUP | CF_AUTO},
    {1133, RadioButton, "由串列口或USB连线", 23, 76, 190, 10, CF_AUTO},
    {-1, Static, "2.  选择使用中的机器", 7, 99, 216, 10, CF_GROUP},
    {1129, RadioButton, "Quintar-K5", 15, 250, 90, 10, CF_GROUP | CF_AUTO | CF_DISABLED},
    {1130, RadioButton, "Quintar-K2", 15, 139, 90, 10, CF_AUTO | CF_HIDDEN},
    {1131, RadioButton, "Quintar-K3", 15, 113, 90, 10, CF_AUTO},
    {1132, RadioButton, "Quintar-K4/K6", 15, 126, 90, 10, CF_AUTO},
    {1243, CheckBox, "Encrypt SD Data", 120, 113, 95, 10, CF_GROUP | CF_AUTO | CF_HIDDEN},
    {1226, PushButton, "Machine Property...", 120, 126, 95, 14, CF_HIDDEN},
    {1, DefPushButton, "确认", 116, 166, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 173, 166, 50, 14},
};

// CFavoriteBlankMaker
constexpr ControlTemplate k341[] = {
    {-1, Static,
     "Select your favorite blank key maker.\n\nYou can change selection at \"Menu->Favorite Blank Key Maker...\".",
     7, 7, 186, 34},
    {1249, CheckBox, "Silca", 15, 46, 80, 10, CF_AUTO},
    {1250, CheckBox, "Ilco", 15, 59, 80, 10, CF_AUTO},
    {1251, CheckBox, "JMA", 105, 46, 80, 10, CF_AUTO},
    {1252, CheckBox, "KeyLine", 105, 59, 80, 10, CF_AUTO},
    {1, DefPushButton, "确认", 86, 85, 50, 14},
    {2, PushButton, "取消", 143, 85, 50, 14},
};

constexpr DialogTemplate kDialogs[] = {
    {131, "Velmor 5", 507, 320, k131, 0, 231},
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {207, "Instruction", 300, 200, k207},
    {236, "", 200, 47, k236, DF_NOCAPTION},
    {246, "设定", 230, 187, k246},
    {341, "Favorite Blank Key Maker", 200, 106, k341},
};

} // namespace

std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
