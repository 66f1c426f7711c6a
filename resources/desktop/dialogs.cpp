// The desktop dialog templates, in number order; positions and sizes in
// dialog units. A new dialog is one control table and one line in kDialogs.
#include "resources/desktop/desktop.h"
#include "resources/databaseids.h"

namespace vm::res {
namespace {

using enum ControlKind;

// CAboutDlg
constexpr ControlTemplate k100[] = {
    {-1, Picture, "", 10, 10, 21, 20, CF_ICON, 224},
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
     200, 210, 189, 32, CF_HIDDEN},
};

// CDatabaseDlg
constexpr ControlTemplate k131[] = {
    {1039, Edit, "", 7, 5, 142, 14},
    {1142, CheckBox, "显示全部", 7, 23, 70, 10},
    {1125, DefPushButton, "搜寻", 109, 21, 38, 14},
    {1143, CheckBox, "Matching Keys", 7, 33, 70, 10},
    {1144, CheckBox, "Check1", 91, 35, 40, 10, CF_AUTO | CF_HIDDEN},
    {database::kKeyTree, TreeView, "", 7, 45, 142, 268, CF_BORDER},
    {database::kSearchTree, TreeView, "", 7, 45, 142, 268, CF_BORDER},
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
    {1034, PushButton, "钥匙图形\n预览", 454, 213, 46, 23, CF_DISABLED | CF_MULTILINE},
    {1035, PushButton, "存档", 454, 237, 46, 23, CF_DISABLED},
    {1033, PushButton, "开始切削", 454, 265, 46, 49, CF_DISABLED},
    {1151, Static, "Velmor key cutting", 173, 296, 105, 25, CF_HIDDEN},
    {1031, PushButton, "新钥匙", 153, 366, 46, 25, CF_HIDDEN | CF_DISABLED},
    {database::kJump1, PushButton, "현대", 7, 330, 40, 14, CF_HIDDEN},
    {database::kJump2, PushButton, "기아", 49, 330, 40, 14, CF_HIDDEN},
    {database::kJump3, PushButton, "대우", 91, 330, 40, 14, CF_HIDDEN},
    {database::kJump4, PushButton, "쌍용", 133, 330, 40, 14, CF_HIDDEN},
    {database::kJump5, PushButton, "삼성", 175, 330, 40, 14, CF_HIDDEN},
    {database::kJump6, PushButton, "수입", 217, 330, 40, 14, CF_HIDDEN},
    {database::kJumpAll, PushButton, "全部收起", 259, 330, 40, 14, CF_HIDDEN},
    {1247, PushButton, "钥匙档案", 301, 330, 40, 14, CF_HIDDEN},
    {1248, PushButton, "菜单", 343, 330, 40, 14, CF_HIDDEN},
    {1, PushButton, "Kapat", 69, 373, 39, 10, CF_HIDDEN},
    {1255, Static, "", 385, 330, 40, 10, CF_HIDDEN},
    {-1, Picture, "", 430, 330, 21, 20, CF_HIDDEN | CF_ICON, 224},
};

// CKeyDescriptionPage1, step 1 of the key description: the key type. The
// radios and their pictures form one group, in type order.
constexpr ControlTemplate k159[] = {
    {-1, Static, "[步骤1] 钥匙型号", 7, 4, 200, 10},
    {1046, RadioButton, "平齿双边", 72, 20, 80, 10, CF_AUTO | CF_GROUP},
    {1051, Picture, "", 7, 16, 60, 18, 0, 179},
    {1047, RadioButton, "平齿单边", 72, 44, 80, 10, CF_AUTO},
    {1052, Picture, "", 7, 40, 60, 18, 0, 180},
    {1048, RadioButton, "立銑内沟双边", 72, 68, 80, 10, CF_AUTO},
    {1053, Picture, "", 7, 64, 60, 18, 0, 181},
    {1049, RadioButton, "立銑内沟单边", 72, 92, 80, 10, CF_AUTO},
    {1054, Picture, "", 7, 88, 60, 18, 0, 182},
    {1050, RadioButton, "立銑外沟双边", 72, 116, 80, 10, CF_AUTO},
    {1055, Picture, "", 7, 112, 60, 18, 0, 183},
    {1057, RadioButton, "立銑内沟单边-2", 222, 20, 80, 10, CF_AUTO},
    {1056, Picture, "", 157, 16, 60, 18, 0, 184},
    {1063, RadioButton, "Dimple", 222, 44, 80, 10, CF_AUTO},
    {1062, Picture, "", 157, 40, 60, 18, 0, 185},
    {1065, RadioButton, "TIBBE", 222, 68, 80, 10, CF_AUTO},
    {1064, Picture, "", 157, 64, 60, 18, 0, 186},
    {1067, RadioButton, "Tubular", 222, 92, 80, 10, CF_AUTO},
    {1066, Picture, "", 157, 88, 60, 18, 0, 187},
    {1069, RadioButton, "LDV", 222, 116, 80, 10, CF_AUTO},
    {1068, Picture, "", 157, 112, 60, 18, 0, 188},
    {2, PushButton, "取消", 250, 170, 50, 14, CF_GROUP},
};

// CKeyDescriptionPage2, step 2: cut count, alignment, side, and per side the
// cut positions or widths, edited in place in the lists.
constexpr ControlTemplate k160[] = {
    {-1, Static, "[步骤2] 齿位置", 7, 4, 200, 10},
    {-1, Static, "齿:", 7, 20, 30, 10},
    {1130, Edit, "", 40, 18, 30, 14},
    {1129, Static, "", 70, 18, 10, 14},
    {-1, Static, "定位方式:", 7, 38, 40, 10},
    {1067, DropList, "", 50, 36, 70, 60},
    {1152, Static, "钥匙边:", 7, 56, 40, 10},
    {1057, DropList, "", 50, 54, 70, 60},
    {1099, CheckBox, "齿寛", 7, 74, 50, 10, CF_AUTO},
    {1068, Picture, "", 7, 90, 115, 80, 0, 169},
    {1066, Static, "齿数", 135, 4, 120, 10, CF_CENTER},
    {1127, Static, "A 面", 135, 16, 55, 10, CF_CENTER},
    {1128, Static, "B 面", 200, 16, 55, 10, CF_CENTER},
    {1041, ListView, "", 135, 28, 55, 150, CF_BORDER | CF_NOHEADER},
    {1042, ListView, "", 200, 28, 55, 150, CF_BORDER | CF_NOHEADER},
    {1013, Edit, "", 150, 28, 28, 10, CF_HIDDEN},
    {2, PushButton, "取消", 250, 170, 50, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionPage3, step 3: depth count, blade width and the depth table
// with its labels, edited in place.
constexpr ControlTemplate k161[] = {
    {-1, Static, "[步骤3] 齿深", 7, 4, 200, 10},
    {-1, Static, "步骤:", 7, 20, 30, 10},
    {1134, Edit, "", 40, 18, 30, 14},
    {1135, Static, "", 70, 18, 10, 14},
    {1044, GroupBox, "Width", 7, 40, 130, 110},
    {1043, Picture, "", 14, 52, 115, 60, 0, 215},
    {1157, Edit, "", 14, 116, 50, 14},
    {1144, Static, "*** 钥匙宽度不可为0", 14, 134, 115, 10},
    {1065, ListView, "", 160, 18, 65, 150, CF_BORDER | CF_NOHEADER},
    {1192, Edit, "", 162, 20, 12, 10, CF_HIDDEN},
    {1191, Edit, "", 176, 20, 38, 10, CF_HIDDEN},
    {2, PushButton, "取消", 250, 170, 50, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionSaveDlg: the name, notice and password of a described key.
constexpr ControlTemplate k178[] = {
    {1098, Static, "钥匙代号新名:", 7, 9, 60, 10},
    {1165, Edit, "", 70, 7, 160, 14},
    {-1, Static, "备注:", 7, 27, 60, 10},
    {1044, Edit, "", 70, 25, 160, 40, CF_MULTILINE | CF_WANTRETURN},
    {-1, Static, "* The above description is shown whenever a user try to use this key file.", 70, 67, 160, 18},
    {1097, CheckBox, "密码", 7, 92, 50, 10, CF_AUTO},
    {1163, GroupBox, "密码", 7, 104, 223, 44},
    {1161, Static, "输入:", 14, 117, 50, 10},
    {1041, Edit, "", 70, 115, 150, 14, CF_PASSWORD},
    {1162, Static, "重新输入:", 14, 133, 50, 10},
    {1042, Edit, "", 70, 131, 150, 14, CF_PASSWORD},
    {1, DefPushButton, "存档", 126, 156, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 180, 156, 50, 14},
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

// CLaserSingleDlg: the single-sided laser value in 0.01 mm.
constexpr ControlTemplate k217[] = {
    {-1, Picture, "", 7, 7, 120, 60, 0, 216},
    {1191, Edit, "", 135, 20, 60, 14},
    {-1, Static, "( *** 1mm = 100 )", 135, 38, 70, 10},
    {1, DefPushButton, "OK", 100, 74, 50, 14, CF_GROUP},
    {2, PushButton, "Cancel", 155, 74, 50, 14},
};

// CProgressDlg
constexpr ControlTemplate k236[] = {
    {1115, Static, "", 7, 7, 186, 30}, // three lines: a decode's wait says how long it may last
    {1114, Progress, "", 7, 41, 186, 9},
};

// CCodeAdjustDlg: fine adjustment of the depth numbers, ten cuts a side
constexpr ControlTemplate k146[] = {
    {1102, Static, "1", 40, 7, 24, 9, CF_CENTER},
    {1103, Static, "2", 66, 7, 24, 9, CF_CENTER},
    {1104, Static, "3", 92, 7, 24, 9, CF_CENTER},
    {1105, Static, "4", 118, 7, 24, 9, CF_CENTER},
    {1106, Static, "5", 144, 7, 24, 9, CF_CENTER},
    {1107, Static, "6", 170, 7, 24, 9, CF_CENTER},
    {1108, Static, "7", 196, 7, 24, 9, CF_CENTER},
    {1109, Static, "8", 222, 7, 24, 9, CF_CENTER},
    {1110, Static, "9", 248, 7, 24, 9, CF_CENTER},
    {1111, Static, "10", 274, 7, 24, 9, CF_CENTER},
    {1195, Static, "A 面", 7, 21, 30, 10},
    {1071, Edit, "", 40, 18, 24, 15, CF_CENTER},
    {1072, Edit, "", 66, 18, 24, 15, CF_CENTER},
    {1073, Edit, "", 92, 18, 24, 15, CF_CENTER},
    {1074, Edit, "", 118, 18, 24, 15, CF_CENTER},
    {1075, Edit, "", 144, 18, 24, 15, CF_CENTER},
    {1076, Edit, "", 170, 18, 24, 15, CF_CENTER},
    {1077, Edit, "", 196, 18, 24, 15, CF_CENTER},
    {1078, Edit, "", 222, 18, 24, 15, CF_CENTER},
    {1079, Edit, "", 248, 18, 24, 15, CF_CENTER},
    {1080, Edit, "", 274, 18, 24, 15, CF_CENTER},
    {1093, Static, "", 302, 18, 12, 15},
    {1208, Static, "B 面", 7, 40, 30, 10},
    {1091, Edit, "", 40, 37, 24, 15, CF_CENTER},
    {1092, Edit, "", 66, 37, 24, 15, CF_CENTER},
    {1094, Edit, "", 92, 37, 24, 15, CF_CENTER},
    {1095, Edit, "", 118, 37, 24, 15, CF_CENTER},
    {1096, Edit, "", 144, 37, 24, 15, CF_CENTER},
    {1097, Edit, "", 170, 37, 24, 15, CF_CENTER},
    {1098, Edit, "", 196, 37, 24, 15, CF_CENTER},
    {1099, Edit, "", 222, 37, 24, 15, CF_CENTER},
    {1100, Edit, "", 248, 37, 24, 15, CF_CENTER},
    {1101, Edit, "", 274, 37, 24, 15, CF_CENTER},
    {1112, Static, "", 302, 37, 12, 15},
    {1022, CheckBox, "全改", 40, 58, 40, 10, CF_AUTO},
    {1121, CheckBox, "0.5", 90, 58, 40, 10, CF_AUTO},
    {-1, Static,
     "利用微调功能你可以将钥匙切削到1.5, 2.5或是3.2 等等的深度，可一次调0.5 或是手动微调。这功能可以改善磨损钥匙并找到原来出厂的齿号",
     7, 74, 306, 20},
    {1, DefPushButton, "确认", 200, 100, 50, 14},
    {2, PushButton, "取消", 260, 100, 50, 14},
};

// CKeyPreviewDlg: the key drawn large; the option check lies below the
// visible area and the port combo is never shown.
constexpr ControlTemplate k147[] = {
    {1, DefPushButton, "传送", 290, 232, 50, 14},
    {2, PushButton, "取消", 345, 232, 50, 14},
    {1104, CheckBox, "Nose", 7, 252, 60, 10, CF_AUTO},
    {1128, Static, "Port", 7, 266, 30, 10, CF_HIDDEN},
    {1127, DropList, "", 40, 264, 60, 60, CF_HIDDEN},
};

// CTransmitDlg: cut options for flat and laser keys, machine models 2 and 3
constexpr ControlTemplate k148[] = {
    {-1, GroupBox, "夹具", 7, 4, 150, 128},
    {1090, Picture, "", 12, 14, 88, 60, CF_BORDER, 209},
    {1091, RadioButton, "上夹具", 104, 16, 50, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "底层夹具", 104, 30, 50, 10, CF_AUTO},
    {1093, RadioButton, "Reverse", 104, 44, 50, 10, CF_AUTO},
    {1215, CheckBox, "Aux Clamp\n(V1)", 104, 56, 52, 20, CF_GROUP | CF_AUTO | CF_HIDDEN},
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
    {1148, Static, "Preset:", 168, 17, 40, 9},
    {1146, DropList, "", 210, 15, 96, 90},
    {1149, Static, "Pitch:", 168, 33, 40, 9},
    {1099, ComboBox, "", 210, 31, 96, 80},
    {1150, Static, "Speed:", 168, 49, 40, 9},
    {1100, DropList, "", 210, 47, 96, 80},
    {-1, Static, "Cutter:", 168, 65, 40, 9},
    {1004, ComboBox, "", 210, 63, 96, 80},
    {1224, Static, "Depth:", 168, 81, 40, 9},
    {1191, Edit, "", 210, 79, 84, 12},
    {1192, Static, "", 294, 79, 12, 12},
    {1147, Static, "Z Pitch:", 168, 97, 40, 9},
    {1227, DropList, "", 210, 95, 96, 60},
    {1137, CheckBox, "刀具自动感试定位", 168, 113, 138, 10, CF_AUTO},
    {1245, Picture, "", 7, 138, 60, 24, CF_BORDER, 213},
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
    {-1, Static, "X 轴基准点设置:", 12, 102, 100, 9, CF_GROUP},
    {1180, Static, "钥匙尖设定(#4)", 114, 112, 48, 18},
    {1181, Edit, "", 164, 114, 40, 12},
    {1182, Static, "", 205, 114, 16, 12},
    {-1, Static, "Y轴基准点设置:", 12, 136, 64, 9},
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
    {1116, Picture, "", 7, 28, 226, 110, CF_BORDER | CF_CENTER, 274},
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

// CStopperDepthDlg: the stopper depth in 0.01 mm.
constexpr ControlTemplate k252[] = {
    {-1, Picture, "", 7, 7, 120, 60, 0, 250},
    {-1, Static, "输入定位位置", 135, 7, 70, 10},
    {1191, Edit, "", 135, 20, 60, 14},
    {-1, Static, "( *** 1mm = 100 )", 135, 38, 70, 10},
    {1, DefPushButton, "OK", 100, 74, 50, 14, CF_GROUP},
    {2, PushButton, "Cancel", 155, 74, 50, 14},
};

// CDepthCalibrationDlg: cutting depth correction
constexpr ControlTemplate k253[] = {
    {-1, Static, "输入上夹具的校正值\n该设定值只有立銑钥匙固定在上夹具时才使用", 7, 7, 200, 18},
    {-1, Picture, "", 7, 28, 200, 60, CF_BORDER, 254},
    {-1, Static, "输入立銑钥匙固定在上夹具时的修正值", 7, 92, 200, 9},
    {-1, Static, "切削深度修正值:", 7, 108, 70, 9},
    {1134, Edit, "", 80, 106, 50, 12},
    {1133, Static, "", 131, 105, 10, 14},
    {1, DefPushButton, "Save", 103, 126, 50, 14},
    {2, PushButton, "取消", 157, 126, 50, 14},
};

// CExtraCutDlg: the extra cut, the groove width and two more thicknesses,
// all in 0.01 mm.
constexpr ControlTemplate k255[] = {
    {1135, CheckBox, "Extra Cut", 7, 7, 60, 10, CF_AUTO},
    {1136, Picture, "", 7, 20, 110, 70, 0, 128},
    {1138, Static, "Length(1):", 125, 22, 45, 10},
    {1137, Edit, "", 172, 20, 45, 14},
    {1139, Static, "Depth(2):", 125, 40, 45, 10},
    {1191, Edit, "", 172, 38, 45, 14},
    {1140, Static, "( *** 1mm = 100 )", 125, 56, 92, 10},
    {-1, Static, "Groove(1):", 125, 74, 45, 10},
    {1142, Edit, "", 172, 72, 45, 14},
    {-1, Static, "Thick(2):", 125, 92, 45, 10},
    {1147, Edit, "", 172, 90, 45, 14},
    {-1, Static, "Thick(3):", 125, 110, 45, 10},
    {255, Edit, "", 172, 108, 45, 14},
    {1, DefPushButton, "OK", 112, 132, 50, 14, CF_GROUP},
    {2, PushButton, "Cancel", 167, 132, 50, 14},
};

// CDecodeDlg: where the source key is held for decoding
constexpr ControlTemplate k264[] = {
    {1012, Static, "", 7, 7, 216, 26},
    {1234, Picture, "", 7, 36, 150, 80, CF_BORDER, 275},
    {-1, Static, "定位挡板位置:", 162, 36, 61, 9},
    {1229, RadioButton, "", 162, 48, 10, 10, CF_GROUP | CF_AUTO},
    {1138, Static, "1", 173, 49, 8, 8},
    {1230, RadioButton, "", 162, 58, 10, 10, CF_AUTO},
    {1139, Static, "2", 173, 59, 8, 8},
    {1231, RadioButton, "", 162, 68, 10, 10, CF_AUTO},
    {1140, Static, "3", 173, 69, 8, 8},
    {1232, RadioButton, "", 162, 78, 10, 10, CF_AUTO},
    {1141, Static, "4", 173, 79, 8, 8},
    {1235, RadioButton, "", 162, 88, 10, 10, CF_AUTO},
    {1142, Static, "5", 173, 89, 8, 8},
    {1233, CheckBox, "修正", 185, 48, 38, 10, CF_GROUP | CF_AUTO},
    {1220, CheckBox, "Reverse", 162, 104, 61, 10, CF_GROUP | CF_AUTO},
    {1, DefPushButton, "开始判读", 119, 124, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 173, 124, 50, 14},
};

// CTransmitForK2Dlg: cut options, machine models 0 and 1
constexpr ControlTemplate k276[] = {
    {-1, Static, "Clamp Position:", 7, 7, 60, 9},
    {1090, Picture, "", 7, 18, 88, 60, CF_BORDER, 209},
    {1091, RadioButton, "Top", 100, 20, 50, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "Bottom", 100, 34, 50, 10, CF_AUTO},
    {-1, Static, "Align:", 7, 84, 60, 9, CF_GROUP},
    {1234, Picture, "", 7, 95, 88, 50, CF_BORDER, 149},
    {1229, RadioButton, "1", 100, 97, 20, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "2", 100, 109, 20, 10, CF_AUTO},
    {1231, RadioButton, "3", 100, 121, 20, 10, CF_AUTO},
    {1232, RadioButton, "4", 100, 133, 20, 10, CF_AUTO},
    {1233, CheckBox, "Change", 124, 97, 42, 10, CF_GROUP | CF_AUTO},
    {1027, GroupBox, "Option", 170, 4, 140, 140},
    {-1, Static, "Pitch:", 176, 17, 40, 9},
    {1099, ComboBox, "", 218, 15, 86, 90},
    {-1, Static, "Speed:", 176, 33, 40, 9},
    {1100, DropList, "", 218, 31, 86, 80},
    {-1, Static, "Cutter:", 176, 49, 40, 9},
    {1004, ComboBox, "", 218, 47, 86, 80},
    {1224, Static, "Depth:", 176, 65, 40, 9},
    {1191, Edit, "", 218, 63, 74, 12},
    {1192, Static, "", 292, 63, 12, 12},
    {1147, Static, "Z Pitch:", 176, 81, 40, 9},
    {1227, DropList, "", 218, 79, 86, 80},
    {1, DefPushButton, "确认", 206, 150, 50, 14},
    {2, PushButton, "取消", 260, 150, 50, 14},
};

// CCutTibbeDlg: static 1156 is the drawing area of the levels and the key.
constexpr ControlTemplate k292[] = {
    {1156, Static, "", 7, 7, 230, 200, CF_BORDER},
    {1090, Picture, "", 245, 7, 90, 50, CF_BORDER, 291},
    {-1, Static, "Cutter:", 245, 66, 40, 9},
    {1004, ComboBox, "", 285, 64, 50, 80},
    {-1, Static, "Material:", 245, 82, 40, 9},
    {1100, DropList, "", 285, 80, 50, 60},
    {1158, PushButton, "上一步", 245, 104, 43, 16},
    {1157, PushButton, "下一步", 292, 104, 43, 16},
    {1, DefPushButton, "开始切削", 245, 130, 90, 24},
    {2, PushButton, "关闭", 245, 160, 90, 16},
    {1161, PushButton, "TIBBE Vise Dimension\nSetting...", 245, 188, 90, 22, CF_HIDDEN},
};

// CTibbeAnglePosChangeDlg: the level number is painted in hidden static 1158.
constexpr ControlTemplate k297[] = {
    {-1, Static, "请把钥匙转到以下齿号的角度, 然后按\"开始\".", 7, 7, 166, 20},
    {1158, Static, "", 7, 30, 166, 40, CF_HIDDEN},
    {1, DefPushButton, "开始", 66, 78, 50, 14},
    {2, PushButton, "取消", 123, 78, 50, 14},
};

// CTibbeViseDimensionDlg
constexpr ControlTemplate k304[] = {
    {-1, Static, "Clamp height:", 7, 9, 50, 9},
    {1159, Edit, "", 60, 7, 60, 12},
    {1160, Static, "", 121, 6, 10, 14},
    {1187, PushButton, "还原", 136, 6, 40, 14},
    {1, DefPushButton, "储存", 69, 30, 50, 14},
    {2, PushButton, "取消", 126, 30, 50, 14},
};

// CTransmitTibbeDlg: cut options of a Tibbe key
constexpr ControlTemplate k277[] = {
    {-1, GroupBox, "夹具", 7, 4, 226, 132},
    {-1, Static, "将福特钥匙夹具如下图固定在夹具上", 12, 15, 216, 9},
    {-1, Picture, "", 12, 26, 104, 80, CF_BORDER, 294},
    {1090, Picture, "", 124, 26, 104, 80, CF_BORDER, 291},
    {1137, CheckBox, "钥匙高度自动感应", 12, 116, 150, 10, CF_AUTO},
    {1, DefPushButton, "确认", 129, 142, 50, 14},
    {2, PushButton, "取消", 183, 142, 50, 14},
};

// CTransmitDimpleDlg: cut options of dimple and tubular keys. The
// auto-sense check and the stop controls lie right of the visible area.
constexpr ControlTemplate k305[] = {
    {-1, GroupBox, "Clamp", 7, 4, 110, 120},
    {1090, Picture, "", 12, 14, 100, 104, CF_BORDER, 285},
    {-1, GroupBox, "Material", 122, 4, 130, 30},
    {1148, Static, "Preset:", 128, 17, 36, 9},
    {1146, DropList, "", 166, 15, 80, 90},
    {-1, GroupBox, "Cut Option", 122, 38, 130, 70},
    {1149, Static, "Pitch:", 128, 53, 36, 9},
    {1099, ComboBox, "", 166, 51, 80, 80},
    {1150, Static, "Speed:", 128, 69, 36, 9},
    {1100, DropList, "", 166, 67, 80, 80},
    {-1, Static, "Cutter:", 128, 85, 36, 9},
    {1004, ComboBox, "", 166, 83, 80, 80},
    {1137, CheckBox, "Key Auto Sense", 270, 20, 80, 10, CF_AUTO},
    {1229, RadioButton, "1", 270, 40, 20, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "2", 270, 52, 20, 10, CF_AUTO},
    {1, DefPushButton, "确认", 148, 130, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 202, 130, 50, 14},
};

// CSingleBitVisePropertyDlg: Y origin of the auxiliary clamp V1
constexpr ControlTemplate k320[] = {
    {-1, Static, "Input V1 clamp Y origin positon.", 7, 7, 180, 9},
    {-1, Picture, "", 7, 18, 180, 60, CF_BORDER, 317},
    {-1, Static, "Y Origin:", 7, 86, 40, 9},
    {1209, Edit, "", 50, 84, 50, 12},
    {1210, Static, "", 101, 83, 10, 14},
    {1, DefPushButton, "确认", 83, 102, 50, 14},
    {2, PushButton, "取消", 137, 102, 50, 14},
};

// CLDVKeyCutPage1 and CLDVKeyCutPage2: hidden 1131 is the drawing area.
constexpr ControlTemplate k324[] = {
    {1131, Frame, "Preview", 7, 7, 300, 120, CF_HIDDEN},
    {1152, Static, "Side A\n(Side Cuts)", 7, 134, 90, 30},
    {-1, Static, "*** Instruction ***\n\nHold a key with LDV key clamp, then press \"Transmit\" button to start cutting.",
     102, 134, 150, 44},
    {1033, PushButton, "Transmit", 257, 134, 50, 24},
};

// Step 2 uses the same ids as step 1 for the preview frame, the side caption and the Transmit
// button, so those ids reach the matching controls on both pages. Only check 1225 is new.
constexpr ControlTemplate k325[] = {
    {1131, Frame, "Preview", 7, 7, 300, 120, CF_HIDDEN},
    {1152, Static, "Side B\n(Top Cuts)", 7, 134, 90, 30},
    {-1, Static, "*** Instruction ***\n\nReverse key to the other side, then press \"Transmit\" button to start cutting.",
     102, 134, 150, 44},
    {1225, CheckBox, "Sense key again", 102, 180, 100, 10, CF_AUTO},
    {1033, PushButton, "Transmit", 257, 134, 50, 24},
};

// CMachinePropertyDlg: the machine's stored parameters; the rows and their
// labels show once the machine has answered.
constexpr ControlTemplate k330[] = {
    {201, GroupBox, "Cutter Diameter", 7, 4, 216, 56, CF_HIDDEN},
    {1401, Static, "Automobile Key Cut:", 13, 17, 90, 9, CF_HIDDEN},
    {1228, Edit, "", 106, 15, 80, 12, CF_HIDDEN},
    {1402, Static, "Dimple Key Cut:", 13, 31, 90, 9, CF_HIDDEN},
    {1230, Edit, "", 106, 29, 80, 12, CF_HIDDEN},
    {1403, Static, "Tubular Key Cut:", 13, 45, 90, 9, CF_HIDDEN},
    {1231, Edit, "", 106, 43, 80, 12, CF_HIDDEN},
    {202, GroupBox, "Probe Diameter", 7, 62, 216, 24, CF_HIDDEN},
    {1229, Edit, "", 106, 71, 80, 12, CF_HIDDEN | CF_DISABLED},
    {1404, Static, "Nose Length:", 13, 94, 90, 9, CF_HIDDEN},
    {1232, Edit, "", 106, 92, 80, 12, CF_HIDDEN},
    {1405, Static, "V1 clamp Y org.:", 13, 108, 90, 9, CF_HIDDEN},
    {1129, Edit, "", 106, 106, 80, 12, CF_HIDDEN},
    {1406, Static, "V2 clamp Y org.:", 13, 122, 90, 9, CF_HIDDEN},
    {1131, Edit, "", 106, 120, 80, 12, CF_HIDDEN},
    {1407, Static, "TIBBE clamp X org.:", 13, 136, 90, 9, CF_HIDDEN},
    {1132, Edit, "", 106, 134, 80, 12, CF_HIDDEN},
    {1408, Static, "TIBBE clamp Z org.:", 13, 150, 90, 9, CF_HIDDEN},
    {1133, Edit, "", 106, 148, 80, 12, CF_HIDDEN},
    {1409, Static, "LDV clamp X org.:", 13, 164, 90, 9, CF_HIDDEN},
    {1134, Edit, "", 106, 162, 80, 12, CF_HIDDEN},
    {1410, Static, "LDV clamp Z org.:", 13, 178, 90, 9, CF_HIDDEN},
    {1135, Edit, "", 106, 176, 80, 12, CF_HIDDEN},
    {1227, Static, "Receiving information from machine...", 7, 80, 216, 10, CF_CENTER},
    {1114, Progress, "", 7, 94, 216, 9},
    {1239, PushButton, "Recover to\nfactory default", 7, 196, 70, 20, CF_HIDDEN | CF_MULTILINE},
    {1, DefPushButton, "Save", 119, 200, 50, 14, CF_HIDDEN},
    {2, PushButton, "Close", 173, 200, 50, 14, CF_HIDDEN},
};

// CInitialSetupDlg: radio 1129 lies below the visible area.
constexpr ControlTemplate k246[] = {
    {-1, Static, "1.  设定机器连接到PC的串列口", 7, 7, 216, 10},
    {-1, Static, "COM Port:", 15, 23, 40, 10},
    {1127, DropList, "", 58, 21, 165, 120},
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

// CTransmitLDVDlg: cut options of LDV keys
constexpr ControlTemplate k326[] = {
    {-1, GroupBox, "Clamp", 7, 4, 110, 120},
    {1090, Picture, "", 12, 14, 100, 80, CF_BORDER, 325},
    {-1, Static, "Clamp Selection:\nV-3", 12, 98, 100, 18},
    {-1, GroupBox, "Material", 122, 4, 130, 30},
    {1148, Static, "Preset:", 128, 17, 36, 9},
    {1146, DropList, "", 166, 15, 80, 90},
    {-1, GroupBox, "Cut Option", 122, 38, 130, 70},
    {1149, Static, "Pitch:", 128, 53, 36, 9},
    {1099, ComboBox, "", 166, 51, 80, 80},
    {1150, Static, "Speed:", 128, 69, 36, 9},
    {1100, DropList, "", 166, 67, 80, 80},
    {-1, Static, "Cutter:", 128, 85, 36, 9},
    {1004, ComboBox, "", 166, 83, 80, 80},
    {1137, CheckBox, "Key Auto Sense", 128, 112, 118, 10, CF_AUTO},
    {1, DefPushButton, "确认", 148, 130, 50, 14, CF_GROUP},
    {2, PushButton, "取消", 202, 130, 50, 14},
};

// CSDMemoryUpgradeDlg
constexpr ControlTemplate k321[] = {
    {-1, Picture, "", 7, 7, 21, 20, 0, 326},
    {-1, Static,
     "此步骤会将SD记忆卡数据更新到最新版本\n\n将数控机上的SD记忆卡插入电脑\n记忆卡就绪后按“开始“ 开始更新",
     34, 7, 200, 40},
    {-1, Static, "Destination:", 7, 52, 150, 9},
    {1219, ListView, "", 7, 62, 160, 70, CF_BORDER},
    {-1, Static, "更新:", 175, 52, 150, 9},
    {1221, Edit, "", 175, 62, 150, 70, CF_MULTILINE | CF_READONLY | CF_BORDER},
    {1216, ListView, "", 7, 138, 318, 90, CF_BORDER},
    {1224, Static, "更新状态:", 7, 232, 318, 9}, // wide enough to say what failed
    {1222, Progress, "", 7, 244, 280, 9},
    {1223, Static, "100%", 290, 244, 35, 9, CF_RIGHT},
    {1, DefPushButton, "开始", 218, 258, 50, 14},
    {2, PushButton, "关闭", 275, 258, 50, 14},
};

// CMobileDeviceUpgradeDlg
constexpr ControlTemplate k322[] = {
    {-1, Picture, "", 7, 7, 21, 20, 0, 327},
    {-1, Static, "这个步骤会更新PDA内的数据到\n连接到电脑\n\n一旦PDA就绪 按 “开始“ 后开始更新", 34, 7, 200, 40},
    {-1, Static, "目的装置:", 7, 52, 150, 9},
    {1219, ListView, "", 7, 62, 160, 70, CF_BORDER},
    {-1, Static, "更新:", 175, 52, 150, 9},
    {1221, Edit, "", 175, 62, 150, 70, CF_MULTILINE | CF_READONLY | CF_BORDER},
    {1216, ListView, "", 7, 138, 318, 90, CF_BORDER},
    {1224, Static, "更新状态:", 7, 232, 318, 9}, // wide enough to say what failed
    {1222, Progress, "", 7, 244, 280, 9},
    {1223, Static, "100%", 290, 244, 35, 9, CF_RIGHT},
    {1, DefPushButton, "开始", 218, 258, 50, 14},
    {2, PushButton, "关闭", 275, 258, 50, 14},
};

// CInstallToMobileDeviceDlg
constexpr ControlTemplate k332[] = {
    {-1, Picture, "", 7, 7, 21, 20, CF_ICON, 331},
    {1225, Static, "将软件安装到微软智能手机作业系统的便携装置， 如PDA等", 34, 7, 180, 20},
    {1224, Static, "“小心“ 此步骤会清除目前便携式装置的数据（包括自定义的钥匙数据）", 34, 32, 180, 20},
    {1226, Static, "你确定要继续？", 34, 58, 180, 9},
    {1, DefPushButton, "开始", 107, 75, 50, 14},
    {2, PushButton, "关闭", 164, 75, 50, 14},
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
    {1261, Static, "Manufacturer:", 2, 2, 136, 9},
    {1254, ListView, "", 2, 11, 136, 119, CF_BORDER | CF_NOHEADER},
    {1260, Static, "Model:", 2, 134, 66, 9},
    {1255, ListView, "", 2, 143, 66, 119, CF_BORDER | CF_NOHEADER},
    {1259, Static, "Year:", 72, 134, 66, 9},
    {1256, ListView, "", 72, 143, 66, 49, CF_BORDER | CF_NOHEADER},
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

// CKeyDescriptionPage4, step 4: the key's shape, the fixed depths and the
// preset code, the valet key.
constexpr ControlTemplate k162[] = {
    {-1, Static, "[步骤4] 钥匙形状", 7, 4, 200, 10},
    {1154, Picture, "", 7, 18, 40, 24, 0, 239},
    {1150, Static, "- 钥匙厚度", 50, 22, 60, 10},
    {1158, Edit, "", 112, 20, 40, 14},
    {1094, Picture, "", 7, 46, 40, 24, 0, 211},
    {1151, Static, "- 到齿尖距离", 50, 50, 60, 10},
    {1159, Edit, "", 112, 48, 40, 14},
    {1097, Picture, "", 7, 74, 40, 24, 0, 240},
    {1152, Static, "- 切削深度", 50, 78, 60, 10},
    {1161, Edit, "", 112, 76, 40, 14},
    {1096, Picture, "", 7, 102, 40, 24, 0, 213},
    {1153, Static, "- 齿尖开口", 50, 106, 60, 10},
    {1160, Edit, "", 112, 104, 40, 14},
    {-1, Static, "固定齿深值:", 165, 20, 80, 10},
    {1020, Edit, "", 165, 32, 140, 16},
    {-1, Static, "电脑预设值:", 165, 54, 80, 10},
    {1022, Edit, "", 165, 66, 140, 16},
    {1246, CheckBox, "Valet Key", 165, 92, 60, 10, CF_AUTO},
    {1248, Static, "No.:", 230, 92, 20, 10},
    {1247, Edit, "", 252, 90, 40, 14},
    {1002, PushButton, "Others...", 165, 112, 50, 14, CF_HIDDEN},
    {2, PushButton, "取消", 250, 170, 50, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionPage5, step 5: code ranges, remark and the system-file
// mark. The rotation and the picture lie beyond the page's visible area, the
// code list, the memo picture and the dimension button are hidden.
constexpr ControlTemplate k196[] = {
    {-1, Static, "[步骤5] 其他项目", 7, 4, 200, 10},
    {-1, Static, "点火锁:", 7, 22, 40, 10},
    {1051, Edit, "", 50, 20, 40, 14},
    {-1, Static, "~", 93, 22, 8, 10},
    {1052, Edit, "", 102, 20, 40, 14},
    {-1, Static, "门锁:", 7, 40, 40, 10},
    {1053, Edit, "", 50, 38, 40, 14},
    {-1, Static, "~", 93, 40, 8, 10},
    {1054, Edit, "", 102, 38, 40, 14},
    {-1, Static, "后箱锁:", 7, 58, 40, 10},
    {1055, Edit, "", 50, 56, 40, 14},
    {-1, Static, "~", 93, 58, 8, 10},
    {1056, Edit, "", 102, 56, 40, 14},
    {-1, Static, "备注:", 7, 78, 40, 10},
    {1160, Edit, "", 50, 76, 250, 60, CF_MULTILINE | CF_WANTRETURN},
    {1143, CheckBox, "作为系统档案", 50, 142, 100, 10, CF_AUTO},
    {1086, Edit, "", 160, 20, 140, 14, CF_HIDDEN},
    {1088, ComboBox, "", 160, 38, 140, 60, CF_HIDDEN},
    {1057, PushButton, "Dimensions...", 160, 56, 60, 14, CF_HIDDEN},
    {1235, Static, "Key Rotation:", 330, 20, 60, 10},
    {1264, RadioButton, "Clockwise", 330, 32, 70, 10, CF_AUTO | CF_GROUP},
    {1265, RadioButton, "Counter-Clockwise", 330, 44, 80, 10, CF_AUTO},
    {1275, Picture, "", 330, 60, 80, 60, CF_HIDDEN | CF_GROUP},
    {1273, PushButton, "Add Picture...", 330, 124, 50, 14, CF_HIDDEN},
    {1274, PushButton, "Remove", 385, 124, 32, 14, CF_HIDDEN},
    {2, PushButton, "取消", 250, 170, 50, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDimensionDlg: the key-dimension table in 0.01 mm, edited in place.
constexpr ControlTemplate k197[] = {
    {1061, Edit, "", 7, 7, 60, 14},
    {1060, ListView, "", 7, 25, 90, 150, CF_BORDER | CF_NOHEADER},
    {1, DefPushButton, "OK", 105, 7, 50, 14, CF_GROUP},
    {2, PushButton, "Cancel", 105, 25, 50, 14},
};

// CKeyExtraShapeDlg: five extra-shape values in 0.01 mm.
constexpr ControlTemplate k242[] = {
    {-1, Picture, "", 7, 7, 100, 80, 0, 243},
    {-1, Static, "1:", 115, 9, 12, 10},
    {1124, Edit, "", 130, 7, 45, 14},
    {-1, Static, "2:", 115, 27, 12, 10},
    {1125, Edit, "", 130, 25, 45, 14},
    {-1, Static, "3:", 115, 45, 12, 10},
    {1126, Edit, "", 130, 43, 45, 14},
    {-1, Static, "4:", 115, 63, 12, 10},
    {1127, Edit, "", 130, 61, 45, 14},
    {-1, Static, "5:", 115, 81, 12, 10},
    {1128, Edit, "", 130, 79, 45, 14},
    {1, DefPushButton, "OK", 70, 100, 50, 14, CF_GROUP},
    {2, PushButton, "Cancel", 125, 100, 50, 14},
};

// CKeyRefPictureDlg: the key's stored picture.
constexpr ControlTemplate k348[] = {
    {1275, Picture, "", 7, 7, 240, 150, CF_BORDER},
    {1, DefPushButton, "Close", 197, 163, 50, 14, CF_GROUP},
};

// CDimpleKeyDescription1: a dimple key's rows, dimples and depths, in 0.01 mm.
constexpr ControlTemplate k299[] = {
    {-1, Static, "Align:", 7, 9, 40, 10},
    {1067, DropList, "", 50, 7, 60, 60},
    {-1, Static, "Rows:", 120, 9, 30, 10},
    {1068, DropList, "", 150, 7, 40, 80},
    {1176, RadioButton, "1", 7, 26, 22, 10, CF_AUTO | CF_GROUP},
    {1178, RadioButton, "2", 31, 26, 22, 10, CF_AUTO},
    {1181, RadioButton, "3", 55, 26, 22, 10, CF_AUTO},
    {1182, RadioButton, "4", 79, 26, 22, 10, CF_AUTO},
    {1185, RadioButton, "5", 103, 26, 22, 10, CF_AUTO},
    {-1, Static, "Y Pos.:", 7, 44, 40, 10, CF_GROUP},
    {1165, Edit, "", 50, 42, 40, 14},
    {-1, Static, "Spaces:", 7, 62, 40, 10},
    {1148, Edit, "", 50, 60, 30, 14},
    {1149, Static, "", 80, 60, 10, 14},
    {1151, Static, "1", 7, 80, 10, 10},
    {1152, Edit, "", 18, 78, 32, 14},
    {1168, Static, "2", 55, 80, 10, 10},
    {1153, Edit, "", 66, 78, 32, 14},
    {1169, Static, "3", 103, 80, 10, 10},
    {1154, Edit, "", 114, 78, 32, 14},
    {1170, Static, "4", 151, 80, 10, 10},
    {1155, Edit, "", 162, 78, 32, 14},
    {1171, Static, "5", 7, 96, 10, 10},
    {1156, Edit, "", 18, 94, 32, 14},
    {1172, Static, "6", 55, 96, 10, 10},
    {1133, Edit, "", 66, 94, 32, 14},
    {1183, Static, "7", 103, 96, 10, 10},
    {1135, Edit, "", 114, 94, 32, 14},
    {1184, Static, "8", 151, 96, 10, 10},
    {1136, Edit, "", 162, 94, 32, 14},
    {-1, Static, "Depths:", 7, 116, 40, 10},
    {1201, Edit, "", 50, 114, 30, 14},
    {1180, Static, "", 80, 114, 10, 14},
    {1202, Static, "1", 7, 134, 10, 10},
    {1196, Edit, "", 18, 132, 32, 14},
    {1203, Static, "2", 55, 134, 10, 10},
    {1197, Edit, "", 66, 132, 32, 14},
    {1027, Static, "3", 103, 134, 10, 10},
    {1173, Edit, "", 114, 132, 32, 14},
    {1028, Static, "4", 151, 134, 10, 10},
    {1174, Edit, "", 162, 132, 32, 14},
    {1204, Static, "5", 7, 150, 10, 10},
    {1175, Edit, "", 18, 148, 32, 14},
    {1205, Static, "6", 55, 150, 10, 10},
    {1198, Edit, "", 66, 148, 32, 14},
    {1206, Static, "7", 103, 150, 10, 10},
    {1199, Edit, "", 114, 148, 32, 14},
    {1207, Static, "8", 151, 150, 10, 10},
    {1200, Edit, "", 162, 148, 32, 14},
    {1167, Picture, "", 210, 7, 100, 60, 0, 305},
    {-1, Picture, "", 210, 70, 50, 40, 0, 302},
    {-1, Picture, "", 262, 70, 50, 40, 0, 303},
    {-1, Static, "Key Width:", 210, 116, 55, 10},
    {1194, Edit, "", 268, 114, 40, 14},
    {-1, Static, "Key Thickness:", 210, 134, 55, 10},
    {1195, Edit, "", 268, 132, 40, 14},
    {-1, Picture, "", 315, 7, 40, 40, 0, 175},
    {-1, Static, "Dimple Type:", 315, 54, 65, 10},
    {1208, DropList, "", 382, 52, 36, 60},
    {-1, Static, "Dimple Diameter:", 315, 72, 65, 10},
    {1210, Edit, "", 382, 70, 36, 14},
    {1212, Static, "Dimple Length:", 315, 90, 65, 10},
    {1211, Edit, "", 382, 88, 36, 14},
};

// CTubularKeyDescription: a tubular key's pins (angles in 0.1 degree),
// depths and sizes (0.01 mm), with drawings of the face and the depths.
constexpr ControlTemplate k312[] = {
    {-1, Static, "Angles:", 7, 9, 40, 10},
    {1148, Edit, "", 50, 7, 30, 14},
    {1149, Static, "", 80, 7, 10, 14},
    {1151, Static, "1", 7, 27, 10, 10},
    {1152, Edit, "", 18, 25, 32, 14},
    {1168, Static, "2", 55, 27, 10, 10},
    {1153, Edit, "", 66, 25, 32, 14},
    {1169, Static, "3", 103, 27, 10, 10},
    {1154, Edit, "", 114, 25, 32, 14},
    {1170, Static, "4", 151, 27, 10, 10},
    {1155, Edit, "", 162, 25, 32, 14},
    {1171, Static, "5", 7, 43, 10, 10},
    {1156, Edit, "", 18, 41, 32, 14},
    {1172, Static, "6", 55, 43, 10, 10},
    {1133, Edit, "", 66, 41, 32, 14},
    {1183, Static, "7", 103, 43, 10, 10},
    {1135, Edit, "", 114, 41, 32, 14},
    {1184, Static, "8", 151, 43, 10, 10},
    {1136, Edit, "", 162, 41, 32, 14},
    {-1, Static, "Depths:", 7, 63, 40, 10},
    {1201, Edit, "", 50, 61, 30, 14},
    {1180, Static, "", 80, 61, 10, 14},
    {1202, Static, "1", 7, 81, 10, 10},
    {1196, Edit, "", 18, 79, 32, 14},
    {1203, Static, "2", 55, 81, 10, 10},
    {1197, Edit, "", 66, 79, 32, 14},
    {1027, Static, "3", 103, 81, 10, 10},
    {1173, Edit, "", 114, 79, 32, 14},
    {1028, Static, "4", 151, 81, 10, 10},
    {1174, Edit, "", 162, 79, 32, 14},
    {1204, Static, "5", 7, 97, 10, 10},
    {1175, Edit, "", 18, 95, 32, 14},
    {1205, Static, "6", 55, 97, 10, 10},
    {1198, Edit, "", 66, 95, 32, 14},
    {1206, Static, "7", 103, 97, 10, 10},
    {1199, Edit, "", 114, 95, 32, 14},
    {1207, Static, "8", 151, 97, 10, 10},
    {1200, Edit, "", 162, 95, 32, 14},
    {-1, Picture, "", 7, 118, 30, 20, 0, 313},
    {-1, Static, "Diameter:", 40, 122, 45, 10},
    {1150, Edit, "", 88, 120, 40, 14},
    {1157, Static, "", 128, 120, 10, 14},
    {-1, Picture, "", 7, 140, 30, 20, 0, 314},
    {-1, Static, "Thickness:", 40, 144, 45, 10},
    {1158, Edit, "", 88, 142, 40, 14},
    {1159, Static, "", 128, 142, 10, 14},
    {-1, Picture, "", 7, 162, 30, 20, 0, 315},
    {-1, Static, "Cut Depth:", 40, 166, 45, 10},
    {1191, Edit, "", 88, 164, 40, 14},
    {1192, Static, "", 128, 164, 10, 14},
    {1213, Static, "", 205, 7, 82, 80, CF_HIDDEN},
    {1214, Static, "", 205, 95, 82, 80, CF_HIDDEN},
};

// CCRMDlg: the customer book. Spin 1041 is an up-down control in its place.
constexpr ControlTemplate k137[] = {
    {-1, Static, "搜寻:", 7, 9, 24, 10},
    {1039, Edit, "", 33, 7, 112, 14},
    {1041, Static, "", 148, 7, 24, 14},
    {1010, TreeView, "", 7, 25, 226, 214, CF_BORDER},
    {1247, PushButton, "[菜单]", 7, 245, 50, 18},
    {1125, PushButton, "开始切削", 183, 245, 50, 18, CF_DISABLED},
};

// CCompatibilityDlg
constexpr ControlTemplate k139[] = {
    {-1, Picture, "", 7, 7, 20, 20, 0, 135},
    {1006, DropList, "", 33, 9, 160, 120, CF_SORT},
    {1010, TreeView, "", 7, 30, 186, 190, CF_BORDER},
    {1247, PushButton, "[메뉴]", 7, 226, 50, 14},
    {1, PushButton, "Close", 143, 226, 50, 14},
};

// CCRMDetailDlg: the record editor. The date picker 1038 takes the place of its edit.
constexpr ControlTemplate k143[] = {
    {-1, Static, "日期:", 7, 9, 70, 10},
    {1038, Edit, "", 80, 7, 100, 14},
    {-1, Static, "*姓名:", 7, 27, 70, 10},
    {1170, Edit, "", 80, 25, 150, 14},
    {-1, Static, "车款名称:", 7, 45, 70, 10},
    {1042, Edit, "", 80, 43, 150, 14},
    {-1, Static, "车牌号码:", 7, 63, 70, 10},
    {1046, Edit, "", 80, 61, 150, 14},
    {-1, Static, "电话:", 7, 81, 70, 10},
    {1045, Edit, "", 80, 79, 150, 14},
    {-1, Static, "齿号:", 7, 99, 70, 10},
    {1009, Edit, "", 80, 97, 150, 14},
    {-1, Static, "车牌号或是车身号:", 7, 117, 70, 10},
    {1041, Edit, "", 80, 115, 150, 14},
    {-1, Static, "描述或备注:", 7, 135, 70, 10},
    {1044, Edit, "", 80, 133, 150, 40, CF_MULTILINE | CF_WANTRETURN},
    {1, DefPushButton, "确认", 126, 181, 50, 14},
    {2, PushButton, "取消", 180, 181, 50, 14},
};

// CCompatibilityEditDlg
constexpr ControlTemplate k194[] = {
    {-1, Static, "여기에서 동일키 목록을 편집합니다.", 7, 7, 186, 10},
    {-1, Static, "목록의 내용을 모두 지우면 자동으로 삭제됩니다.", 7, 19, 186, 10},
    {1050, Edit, "", 7, 33, 186, 80, CF_MULTILINE | CF_WANTRETURN},
    {1248, PushButton, "지우기", 7, 119, 50, 14},
    {1, DefPushButton, "确认", 89, 119, 50, 14},
    {2, PushButton, "取消", 143, 119, 50, 14},
};

// CContentsViewerDlg: the title static 1066 lies outside the visible area.
constexpr ControlTemplate k232[] = {
    {-1, Static, "검색어", 7, 9, 30, 10},
    {1039, Edit, "", 40, 7, 110, 14},
    {1041, Static, "", 153, 7, 24, 14},
    {1010, TreeView, "", 7, 25, 226, 210, CF_BORDER},
    {1247, PushButton, "[메뉴]", 7, 241, 50, 14},
    {1, PushButton, "Close", 183, 241, 50, 14},
    {1066, Static, "", 7, 280, 226, 10},
};

// CContentsViewerEditorDlg: the edit 1123 is placed over a value when one is chosen.
constexpr ControlTemplate k238[] = {
    {1122, ListView, "", 7, 7, 200, 120, CF_BORDER | CF_NOHEADER},
    {1123, Edit, "", 60, 7, 100, 12, CF_HIDDEN},
    {1, DefPushButton, "确认", 103, 133, 50, 14},
    {2, PushButton, "取消", 157, 133, 50, 14},
};

// Each entry gives the template number, the caption, the width and height in dialog units, and the
// control table, followed by optional flags. The key description steps, the dimple, tubular and
// LDV pages, the launcher form and pane 342 carry DF_CHILD. Dialog 131 alone also gives a seventh
// value. In the control rows, -1 marks controls without a number; then come the kind, text, x, y,
// width and height, optional style flags and a picture resource number.
constexpr DialogTemplate kDialogs[] = {
    {100, "关于 Velmor 5", 256, 118, k100},
    {101, "", 400, 257, k101, DF_CHILD | DF_RESIZABLE},
    {131, "Velmor 5", 507, 320, k131, 0, 231},
    {137, "工作记录", 240, 270, k137},
    {139, "동일키 블랭크 호환표", 200, 247, k139},
    {143, "客户讯息", 237, 202, k143},
    {146, "齿号调整", 320, 120, k146},
    {147, "Preview", 400, 250, k147},
    {148, "切削选项", 320, 166, k148},
    {156, "夹具基准点设置", 264, 192, k156},
    {159, "步骤1", 310, 190, k159, DF_CHILD},
    {160, "步骤2", 310, 190, k160, DF_CHILD},
    {161, "步骤3", 310, 190, k161, DF_CHILD},
    {162, "步骤4", 310, 190, k162, DF_CHILD},
    {178, "另存新档", 237, 177, k178},
    {185, "输入", 200, 66, k185},
    {192, "备注", 260, 160, k192, DF_RESIZABLE},
    {194, "동일키 목록 편집", 200, 140, k194},
    {196, "步骤5", 310, 190, k196, DF_CHILD},
    {197, "Key Dimensions", 162, 182, k197},
    {204, "钥匙固定方式", 240, 164, k204},
    {207, "Instruction", 300, 200, k207},
    {217, "Laser (Sgl)", 212, 95, k217},
    {232, "내용 보기", 240, 262, k232},
    {236, "", 200, 57, k236, DF_NOCAPTION},
    {238, "Contents Viewer Editor", 214, 154, k238},
    {242, "Extra Shape", 185, 121, k242},
    {246, "设定", 230, 187, k246},
    {248, "Tool Warning", 232, 104, k248},
    {252, "定位位置深度", 212, 95, k252},
    {253, "深度校正", 214, 146, k253},
    {255, "Exra Cut", 224, 153, k255},
    {264, "钥匙判读", 230, 145, k264},
    {276, "Dialog", 318, 170, k276},
    {277, "切削六角形{福特}钥匙", 240, 162, k277},
    {292, "生产福特钥匙", 342, 214, k292},
    {297, "改变角度(齿号)", 180, 98, k297},
    {299, "Dimple Key Spaces", 420, 170, k299, DF_CHILD},
    {304, "福特夹具设定", 183, 51, k304},
    {305, "Cut Option", 260, 150, k305},
    {312, "Tubular Key Description", 295, 185, k312, DF_CHILD},
    {320, "V1 Clamp Property", 194, 122, k320},
    {321, "SD记忆卡更新", 332, 279, k321},
    {322, "PDA更新", 332, 279, k322},
    {324, "LDV Key Cut - Step 1/2", 314, 194, k324, DF_CHILD},
    {325, "LDV Key Cut - Step 2/2", 314, 194, k325, DF_CHILD},
    {326, "LDV Key Cut Option", 260, 150, k326},
    {330, "Machine Property", 230, 222, k330},
    {332, "安装到便携装置", 221, 96, k332},
    {341, "Favorite Blank Key Maker", 200, 106, k341},
    {342, "", 140, 264, k342, DF_CHILD | DF_NOCAPTION | DF_RESIZABLE},
    {343, "语言(Language)", 200, 128, k343},
    {344, "语言(Language)", 205, 128, k344},
    {348, "Picture", 254, 184, k348},
};

} // namespace

// The span views the static array, so it stays valid for the life of the program and callers hold
// no copy.
std::span<const DialogTemplate> DesktopDialogs() { return kDialogs; }

} // namespace vm::res
