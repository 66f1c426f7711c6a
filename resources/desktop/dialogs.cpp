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

// CTransmitDlg: cut options for flat and laser keys, machine models 2 and 3
constexpr ControlTemplate k148[] = {
    {-1, GroupBox, "夹具", 7, 4, 150, 128},
    {1090, Picture, "", 12, 14, 88, 60, CF_BORDER, 209},
    {1091, RadioButton, "上夹具", 104, 16, 50, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "底层夹具", 104, 30, 50, 10, CF_AUTO},
    {1093, RadioButton, "Reverse", 104, 44, 50, 10, CF_AUTO},
    {1215, CheckBox, "Aux Clamp(V1)", 104, 58, 50, 10, CF_GROUP | CF_AUTO | CF_HIDDEN},
    {1234, Picture, "", 12, 78, 60, 50, CF_BORDER, 275},
    {1229, RadioButton, "", 76, 78, 10, 10, CF_GROUP | CF_AUTO},
    {1138, Static, "1", 87, 79, 8, 8},
    {1230, RadioButton, "", 76, 88, 10, 10, CF_AUTO},
    {1139, Static, "2", 87, 89, 8, 8},
    {1231, RadioButton, "", 76, 98, 10, 10, CF_AUTO},
    {1140, Static, "3", 87, 99, 8, 8},
    {1232, RadioButton, "", 76, 108, 10, 10, CF_AUTO},
    {1141, Static, "4", 87, 109, 8, 8},
    {1235, RadioButton, "", 76, 118, 10, 10, CF_AUTO},
    {1142, Static, "5", 87, 119, 8, 8},
    {1233, CheckBox, "修改", 104, 80, 50, 10, CF_GROUP | CF_AUTO},
    {-1, GroupBox, "切削选项", 162, 4, 150, 128},
    {1148, Static, "Preset:", 168, 17, 40, 8},
    {1146, DropList, "", 210, 15, 96, 90},
    {1149, Static, "Pitch:", 168, 33, 40, 8},
    {1099, ComboBox, "", 210, 31, 96, 80},
    {1150, Static, "Speed:", 168, 49, 40, 8},
    {1100, DropList, "", 210, 47, 96, 80},
    {-1, Static, "Cutter:", 168, 65, 40, 8},
    {1004, ComboBox, "", 210, 63, 96, 80},
    {1224, Static, "Depth:", 168, 81, 40, 8},
    {1191, Edit, "", 210, 79, 84, 12},
    {1192, Static, "", 294, 79, 12, 12},
    {1147, Static, "Z Pitch:", 168, 97, 40, 8},
    {1227, DropList, "", 210, 95, 96, 60},
    {1137, CheckBox, "刀具自动感试定位", 168, 113, 138, 10, CF_AUTO},
    {1245, Picture, "", 7, 138, 60, 24, CF_BORDER},
    {1193, Edit, "", 72, 144, 50, 12},
    {1194, Static, "", 122, 144, 12, 12},
    {1, DefPushButton, "确认", 208, 146, 50, 14},
    {2, PushButton, "取消", 262, 146, 50, 14},
};

// CViseOriginDlg: clamp reference points
constexpr ControlTemplate k156[] = {
    {-1, GroupBox, "夹具基准点设置", 7, 4, 250, 164},
    {1184, Picture, "", 12, 14, 240, 70, CF_BORDER, 157},
    {1229, RadioButton, "#1", 10, 88, 24, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "#2", 90, 88, 24, 10, CF_AUTO},
    {1231, RadioButton, "#3", 150, 88, 24, 10, CF_AUTO},
    {1232, RadioButton, "#4", 180, 88, 24, 10, CF_AUTO},
    {1235, RadioButton, "#5", 210, 88, 24, 10, CF_AUTO},
    {-1, Static, "X 轴基准点设置:", 12, 102, 100, 8, CF_GROUP},
    {1180, Static, "钥匙尖设定(#4)", 114, 112, 48, 18},
    {1181, Edit, "", 164, 114, 40, 12},
    {1182, Static, "", 205, 114, 16, 12},
    {-1, Static, "Y轴基准点设置:", 12, 136, 64, 8},
    {-1, Picture, "", 78, 132, 40, 16, 0, 286},
    {1041, Edit, "", 122, 134, 40, 12},
    {1039, Static, "", 163, 134, 10, 14},
    {1187, PushButton, "重置到出厂预设值", 12, 172, 90, 14},
    {1, DefPushButton, "存档", 153, 172, 50, 14},
    {2, PushButton, "取消", 207, 172, 50, 14},
};

// CViseChangeDlg: how to clamp the key
constexpr ControlTemplate k204[] = {
    {1115, Static, "将钥匙依下列方式固定", 7, 7, 226, 18},
    {1116, Picture, "", 7, 28, 226, 110, CF_BORDER | CF_CENTER},
    {1, DefPushButton, "确认", 129, 144, 50, 14},
    {2, PushButton, "取消", 183, 144, 50, 14},
};

// CWarnEndmillDlg: highest speed chosen
constexpr ControlTemplate k248[] = {
    {-1, Picture, "", 7, 7, 60, 60, CF_BORDER, 249},
    {-1, Static, "We recommend using the endmill which has more than 4 blades.", 74, 7, 150, 18},
    {-1, Static, "You selected \"Highest\" cutting speed. Fast moving can break the endmill. So, using the endmill "
                 "which has more than 4 blades is needed.\n\nDo you want to continue?",
     74, 28, 150, 50},
    {1, DefPushButton, "确认", 120, 84, 50, 14},
    {2, PushButton, "取消", 174, 84, 50, 14},
};

// CDepthCalibrationDlg: cutting depth correction
constexpr ControlTemplate k253[] = {
    {-1, Static, "输入上夹具的校正值\n该设定值只有立銑钥匙固定在上夹具时才使用", 7, 7, 200, 18},
    {-1, Picture, "", 7, 28, 200, 60, CF_BORDER, 254},
    {-1, Static, "输入立銑钥匙固定在上夹具时的修正值", 7, 92, 200, 8},
    {-1, Static, "切削深度修正值:", 7, 108, 70, 8},
    {1134, Edit, "", 80, 106, 50, 12},
    {1133, Static, "", 131, 105, 10, 14},
    {1, DefPushButton, "Save", 103, 126, 50, 14},
    {2, PushButton, "取消", 157, 126, 50, 14},
};

// CTransmitForK2Dlg: cut options, machine models 0 and 1
constexpr ControlTemplate k276[] = {
    {-1, Static, "Clamp Position:", 7, 7, 60, 8},
    {1090, Picture, "", 7, 18, 88, 60, CF_BORDER, 209},
    {1091, RadioButton, "Top", 100, 20, 50, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "Bottom", 100, 34, 50, 10, CF_AUTO},
    {-1, Static, "Align:", 7, 84, 60, 8, CF_GROUP},
    {1234, Picture, "", 7, 95, 88, 50, CF_BORDER, 149},
    {1229, RadioButton, "1", 100, 97, 20, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "2", 100, 109, 20, 10, CF_AUTO},
    {1231, RadioButton, "3", 100, 121, 20, 10, CF_AUTO},
    {1232, RadioButton, "4", 100, 133, 20, 10, CF_AUTO},
    {1233, CheckBox, "Change", 124, 97, 40, 10, CF_GROUP | CF_AUTO},
    {1027, GroupBox, "Option", 170, 4, 140, 140},
    {-1, Static, "Pitch:", 176, 17, 40, 8},
    {1099, ComboBox, "", 218, 15, 86, 90},
    {-1, Static, "Speed:", 176, 33, 40, 8},
    {1100, DropList, "", 218, 31, 86, 80},
    {-1, Static, "Cutter:", 176, 49, 40, 8},
    {1004, ComboBox, "", 218, 47, 86, 80},
    {1224, Static, "Depth:", 176, 65, 40, 8},
    {1191, Edit, "", 218, 63, 74, 12},
    {1192, Static, "", 292, 63, 12, 12},
    {1147, Static, "Z Pitch:", 176, 81, 40, 8},
    {1227, DropList, "", 218, 79, 86, 80},
    {1, DefPushButton, "确认", 206, 150, 50, 14},
    {2, PushButton, "取消", 260, 150, 50, 14},
};

// CSingleBitVisePropertyDlg: Y origin of the auxiliary clamp V1
constexpr ControlTemplate k320[] = {
    {-1, Static, "Input V1 clamp Y origin positon.", 7, 7, 180, 8},
    {-1, Picture, "", 7, 18, 180, 60, CF_BORDER, 317},
    {-1, Static, "Y Origin:", 7, 86, 40, 8},
    {1209, Edit, "", 50, 84, 50, 12},
    {1210, Static, "", 101, 83, 10, 14},
    {1, DefPushButton, "确认", 83, 102, 50, 14},
    {2, PushButton, "取消", 137, 102, 50, 14},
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

// CAdvancedKeyInfoPane: a child pane over the key tree; the pane places its
// controls itself when it is sized.
constexpr ControlTemplate k342[] = {
    {1261, Static, "Manufacturer:", 2, 2, 136, 8},
    {1254, ListView, "", 2, 10, 136, 120, CF_BORDER | CF_NOHEADER},
    {1260, Static, "Model:", 2, 134, 66, 8},
    {1255, ListView, "", 2, 142, 66, 120, CF_BORDER | CF_NOHEADER},
    {1259, Static, "Year:", 72, 134, 66, 8},
    {1256, ListView, "", 72, 142, 66, 50, CF_BORDER | CF_NOHEADER},
    {1262, DropList, "", 72, 196, 66, 100},
    {1257, ListView, "", 72, 212, 66, 50, CF_BORDER | CF_NOHEADER},
};

// CLanguageSelectDlg: the radios in the order of the stored index.
constexpr ControlTemplate k343[] = {
    {1254, RadioButton, "English", 15, 12, 110, 10, CF_GROUP | CF_AUTO},
    {1255, RadioButton, "Espanoll (Spanish)", 15, 26, 110, 10, CF_AUTO},
    {1257, RadioButton, "Italiano (Italian)", 15, 40, 110, 10, CF_AUTO},
    {1256, RadioButton, "Portugues (Portuguese)", 15, 54, 110, 10, CF_AUTO},
    {1261, RadioButton, "한국어 (Korean)", 15, 68, 110, 10, CF_AUTO | CF_HIDDEN},
    {1258, RadioButton, "Turkce (Turkish)", 15, 68, 110, 10, CF_AUTO},
    {1259, RadioButton, "简体中文 (Chinese)", 15, 82, 110, 10, CF_AUTO},
    {1260, RadioButton, "日本語 (Japanese)", 15, 96, 110, 10, CF_AUTO},
    {1262, RadioButton, "Deutsch (German)", 15, 110, 110, 10, CF_AUTO},
    {1, DefPushButton, "确认", 140, 12, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 140, 30, 50, 14},
};

// CLanguageCopyDlg: the languages copied to the handheld.
constexpr ControlTemplate k344[] = {
    {1262, CheckBox, "English", 15, 12, 120, 10, CF_AUTO},
    {1263, CheckBox, "Espanol (Spanish)", 15, 26, 120, 10, CF_AUTO},
    {1264, CheckBox, "Italiano (Italian)", 15, 40, 120, 10, CF_AUTO},
    {1265, CheckBox, "Portugues (Portuguese)", 15, 54, 120, 10, CF_AUTO},
    {1266, CheckBox, "Turkce (Turkish)", 15, 68, 120, 10, CF_AUTO},
    {1267, CheckBox, "简体中文 (Simplified Chinese)", 15, 82, 120, 10, CF_AUTO},
    {1268, CheckBox, "日本語(Japanese)", 15, 96, 120, 10, CF_AUTO},
    {1269, CheckBox, "Deutsch (German)", 15, 110, 120, 10, CF_AUTO},
    {1, DefPushButton, "确认", 145, 12, 50, 14},
    {2, PushButton, "取消", 145, 30, 50, 14},
};

constexpr DialogTemplate kDialogs[] = {
    {100, "关于 Velmor 5", 256, 118, k100},
    {101, "", 400, 257, k101, DF_CHILD | DF_RESIZABLE},
    {131, "Velmor 5", 507, 320, k131, 0, 231},
    {148, "切削选项", 320, 166, k148},
    {156, "夹具基准点设置", 264, 192, k156},
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {204, "钥匙固定方式", 240, 164, k204},
    {207, "Instruction", 300, 200, k207},
    {236, "", 200, 47, k236, DF_NOCAPTION},
    {246, "设定", 230, 187, k246},
    {248, "Tool Warning", 232, 104, k248},
    {253, "深度校正", 214, 146, k253},
    {276, "Dialog", 318, 170, k276},
    {320, "V1 Clamp Property", 194, 122, k320},
    {341, "Favorite Blank Key Maker", 200, 106, k341},
    {342, "", 140, 264, k342, DF_CHILD | DF_NOCAPTION | DF_RESIZABLE},
    {343, "语言(Language)", 200, 128, k343},
    {344, "语言(Language)", 205, 128, k344},
};

} // namespace

std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
