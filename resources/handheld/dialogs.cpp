// The handheld dialog templates, in number order; positions and sizes in
// dialog units, sized for a 240 x 320 screen.
#include "resources/handheld/handheld.h"
#include "resources/databaseids.h"

namespace vm::res {
namespace {

using enum ControlKind;

// CAboutDlg
constexpr ControlTemplate k100[] = {
    {-1, Static, "Automobile Key Cutting System", 4, 6, 127, 10, CF_CENTER},
    {-1, Static, "Pocket Velmor 5.51", 4, 18, 127, 10, CF_CENTER},
    {-1, Picture, "", 56, 32, 21, 20, CF_ICON, 128},
    {1187, Static, "", 34, 56, 66, 20, CF_HIDDEN},
    {-1, Static, "Quintar Machines\nwww.velmor.example", 4, 80, 127, 20, CF_CENTER},
    {-1, Static, "S/W Update:  July, 2012", 4, 104, 127, 10, CF_CENTER},
    {2, DefPushButton, "Close", 47, 122, 40, 14},
};

// The main menu screen
constexpr ControlTemplate k101[] = {
    {1105, PushButton, "Pocket Velmor 5.5\n(Tolvik5)\nAutomobile Key Cut", 16, 12, 102, 34, CF_MULTILINE},
    {1187, Static, "", 39, 50, 60, 21, CF_HIDDEN},
    {1106, PushButton, "Customer Management", 26, 76, 83, 24},
    {1134, PushButton, "Video", 26, 103, 83, 24, CF_HIDDEN},
    {1133, Static, "Quintar Machines\nwww.velmor.example", 17, 132, 101, 18, CF_CENTER | CF_HIDDEN},
    {1107, PushButton, "Compatible\nKeys", 151, 209, 64, 23, CF_MULTILINE},
    {1108, PushButton, "Immobilizer\nTable", 151, 233, 64, 23, CF_MULTILINE},
    {1110, PushButton, "Key Code\nTable", 151, 257, 64, 23, CF_MULTILINE},
    {1111, PushButton, "Notes", 151, 287, 64, 22},
    {1109, PushButton, "", 269, 113, 83, 21},
};

// CDatabaseDlg: the key list, key picture and key details share it.
constexpr ControlTemplate k131[] = {
    {database::kKeyTree, TreeView, "", 19, 173, 136, 156, CF_BORDER},
    {1045, Static, "", 0, 0, 136, 20, CF_HIDDEN},
    {1013, Edit, "", 0, 21, 136, 19, CF_HIDDEN},
    {1029, PushButton, "<", 4, 43, 23, 20, CF_HIDDEN},
    {1030, PushButton, ">", 28, 43, 23, 20, CF_HIDDEN},
    {1032, PushButton, "Reset", 52, 43, 23, 20, CF_HIDDEN},
    {1018, PushButton, "Bitting\nAdjust", 93, 43, 42, 20, CF_MULTILINE | CF_HIDDEN},
    {1031, PushButton, "New Key", 4, 64, 47, 17, CF_HIDDEN},
    {1036, PushButton, "Note", 52, 64, 23, 17, CF_HIDDEN},
    {1034, PushButton, "Preview", 93, 64, 42, 17},
    {1035, PushButton, "Save", 93, 83, 42, 13},
    {1038, PushButton, "Code", 93, 97, 42, 13},
    {1037, PushButton, "Decode", 93, 111, 42, 18},
    {1033, PushButton, "Start Key\nCutting", 93, 130, 42, 23, CF_MULTILINE},
    {1020, PushButton, "1", 4, 85, 23, 22, CF_HIDDEN},
    {1021, PushButton, "2", 28, 85, 23, 22, CF_HIDDEN},
    {1022, PushButton, "3", 52, 85, 23, 22, CF_HIDDEN},
    {1023, PushButton, "4", 4, 108, 23, 22, CF_HIDDEN},
    {1024, PushButton, "5", 28, 108, 23, 22, CF_HIDDEN},
    {1025, PushButton, "6", 52, 108, 23, 22, CF_HIDDEN},
    {1026, PushButton, "7", 4, 131, 23, 22, CF_HIDDEN},
    {1027, PushButton, "8", 28, 131, 23, 22, CF_HIDDEN},
    {1028, PushButton, "9", 52, 131, 23, 22, CF_HIDDEN},
    {1133, Static, "Quintar Machines\nwww.velmor.example", 15, 166, 110, 30, CF_CENTER | CF_HIDDEN},
    {database::kJump1, PushButton, "A", 250, 11, 12, 17},
    {database::kJump2, PushButton, "E", 250, 28, 12, 17},
    {database::kJump3, PushButton, "I", 250, 45, 12, 17},
    {database::kJump4, PushButton, "M", 250, 62, 12, 17},
    {database::kJump5, PushButton, "Q", 250, 79, 12, 17},
    {database::kJump6, PushButton, "U", 250, 96, 12, 17},
    {database::kJumpAll, PushButton, "All", 250, 113, 12, 52},
};

// CCRMDlg, the customer book on the whole screen: the search edit and its
// spin above the tree, which its own code stretches to the bottom.
constexpr ControlTemplate k137[] = {
    {1039, Edit, "", 2, 3, 108, 14},
    {1041, Static, "", 112, 3, 23, 14},
    {1010, TreeView, "", 0, 22, 137, 140, CF_BORDER},
};

// CCompatibilityDlg, without caption or buttons: its soft keys hold the commands.
constexpr ControlTemplate k139[] = {
    {-1, Picture, "", 2, 2, 16, 15, 0, 135},
    {1006, DropList, "", 20, 3, 115, 120, CF_SORT},
    {1010, TreeView, "", 0, 20, 137, 140, CF_BORDER},
};

// CCRMDetailDlg: the record editor. The date picker 1038 takes the place of its edit.
constexpr ControlTemplate k143[] = {
    {-1, Static, "Date:", 2, 5, 48, 10},
    {1038, Edit, "", 50, 3, 85, 14},
    {-1, Static, "*Name:", 2, 21, 48, 10},
    {1170, Edit, "", 50, 19, 85, 14},
    {-1, Static, "Model:", 2, 37, 48, 10},
    {1042, Edit, "", 50, 35, 85, 14},
    {-1, Static, "Vehicle No.:", 2, 53, 48, 10},
    {1046, Edit, "", 50, 51, 85, 14},
    {-1, Static, "Phone:", 2, 69, 48, 10},
    {1045, Edit, "", 50, 67, 85, 14},
    {-1, Static, "Bitting:", 2, 85, 48, 10},
    {1009, Edit, "", 50, 83, 85, 14},
    {-1, Static, "Serial No.:", 2, 101, 48, 10},
    {1041, Edit, "", 50, 99, 85, 14},
    {-1, Static, "Memo:", 2, 117, 48, 10},
    {1044, Edit, "", 50, 115, 85, 32, CF_MULTILINE | CF_WANTRETURN},
    {1, DefPushButton, "OK", 51, 152, 40, 14},
    {2, PushButton, "Cancel", 95, 152, 40, 14},
};

// CCodeAdjustDlg: ten cuts a side in two rows of five, side A above side B.
constexpr ControlTemplate k146[] = {
    {1102, Static, "1", 16, 2, 22, 9, CF_CENTER},
    {1103, Static, "2", 39, 2, 22, 9, CF_CENTER},
    {1104, Static, "3", 62, 2, 22, 9, CF_CENTER},
    {1105, Static, "4", 85, 2, 22, 9, CF_CENTER},
    {1106, Static, "5", 108, 2, 22, 9, CF_CENTER},
    {1195, Static, "A", 2, 15, 12, 10},
    {1071, Edit, "", 16, 12, 22, 15, CF_CENTER},
    {1072, Edit, "", 39, 12, 22, 15, CF_CENTER},
    {1073, Edit, "", 62, 12, 22, 15, CF_CENTER},
    {1074, Edit, "", 85, 12, 22, 15, CF_CENTER},
    {1075, Edit, "", 108, 12, 22, 15, CF_CENTER},
    {1093, Static, "", 131, 12, 6, 15},
    {1196, Static, "B", 2, 31, 12, 10},
    {1091, Edit, "", 16, 28, 22, 15, CF_CENTER},
    {1092, Edit, "", 39, 28, 22, 15, CF_CENTER},
    {1094, Edit, "", 62, 28, 22, 15, CF_CENTER},
    {1095, Edit, "", 85, 28, 22, 15, CF_CENTER},
    {1096, Edit, "", 108, 28, 22, 15, CF_CENTER},
    {1112, Static, "", 131, 28, 6, 15},
    {1107, Static, "6", 16, 46, 22, 9, CF_CENTER},
    {1108, Static, "7", 39, 46, 22, 9, CF_CENTER},
    {1109, Static, "8", 62, 46, 22, 9, CF_CENTER},
    {1110, Static, "9", 85, 46, 22, 9, CF_CENTER},
    {1111, Static, "10", 108, 46, 22, 9, CF_CENTER},
    {1076, Edit, "", 16, 56, 22, 15, CF_CENTER},
    {1077, Edit, "", 39, 56, 22, 15, CF_CENTER},
    {1078, Edit, "", 62, 56, 22, 15, CF_CENTER},
    {1079, Edit, "", 85, 56, 22, 15, CF_CENTER},
    {1080, Edit, "", 108, 56, 22, 15, CF_CENTER},
    {1097, Edit, "", 16, 72, 22, 15, CF_CENTER},
    {1098, Edit, "", 39, 72, 22, 15, CF_CENTER},
    {1099, Edit, "", 62, 72, 22, 15, CF_CENTER},
    {1100, Edit, "", 85, 72, 22, 15, CF_CENTER},
    {1101, Edit, "", 108, 72, 22, 15, CF_CENTER},
    {1022, CheckBox, "Change All", 2, 92, 60, 10, CF_AUTO},
    {1121, CheckBox, "0.5", 70, 92, 40, 10, CF_AUTO},
    {-1, Static,
     "Fine adjustment cuts depths such as 1.5, 2.5 or 3.2, by 0.5 at a time or by hand. It helps to cut a worn "
     "key back to its factory bitting.",
     2, 105, 133, 42},
    {1, DefPushButton, "OK", 51, 150, 40, 14},
    {2, PushButton, "Cancel", 95, 150, 40, 14},
};

// CKeyPreviewDlg: the key drawn over the whole dialog, the buttons below it.
// The handheld has no port choice.
constexpr ControlTemplate k147[] = {
    {1104, CheckBox, "Nose", 2, 150, 44, 10, CF_AUTO},
    {1, DefPushButton, "Transmit", 51, 148, 40, 14},
    {2, PushButton, "Cancel", 95, 148, 40, 14},
};

// CTransmitDlg: cut options for flat and laser keys. The clamp and stop
// pictures are painted by the dialog; pitch and speed take the material
// preset's place when "Show Option" is chosen.
constexpr ControlTemplate k148[] = {
    {1090, Picture, "", 2, 2, 60, 38, CF_BORDER, 209},
    {1091, RadioButton, "Top", 66, 2, 69, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "Bottom", 66, 13, 69, 10, CF_AUTO},
    {1093, RadioButton, "Reverse", 66, 24, 69, 10, CF_AUTO},
    {1183, CheckBox, "Aux Clamp(V1)", 66, 35, 69, 10, CF_GROUP | CF_AUTO | CF_HIDDEN},
    {1137, CheckBox, "Key Auto Sense", 66, 35, 69, 10, CF_GROUP | CF_AUTO},
    {1234, Picture, "", 2, 43, 60, 38, CF_BORDER, 275},
    {1229, RadioButton, "", 66, 46, 10, 10, CF_GROUP | CF_AUTO},
    {1138, Static, "1", 77, 47, 8, 8},
    {1230, RadioButton, "", 90, 46, 10, 10, CF_AUTO},
    {1139, Static, "2", 101, 47, 8, 8},
    {1231, RadioButton, "", 114, 46, 10, 10, CF_AUTO},
    {1140, Static, "3", 125, 47, 8, 8},
    {1232, RadioButton, "", 66, 57, 10, 10, CF_AUTO},
    {1141, Static, "4", 77, 58, 8, 8},
    {1235, RadioButton, "", 90, 57, 10, 10, CF_AUTO},
    {1142, Static, "5", 101, 58, 8, 8},
    {1233, CheckBox, "Change", 66, 69, 69, 10, CF_GROUP | CF_AUTO},
    {1199, Static, "Preset:", 2, 84, 133, 9},
    {1198, DropList, "", 2, 93, 133, 90},
    {1149, Static, "Pitch:", 2, 84, 65, 9, CF_HIDDEN},
    {1099, ComboBox, "", 2, 93, 65, 80, CF_HIDDEN},
    {1150, Static, "Speed:", 70, 84, 65, 9, CF_HIDDEN},
    {1100, DropList, "", 70, 93, 65, 80, CF_HIDDEN},
    {-1, Static, "Cutter:", 2, 109, 65, 9},
    {1004, ComboBox, "", 2, 118, 65, 80},
    {1224, Static, "Depth:", 70, 109, 65, 9},
    {1191, Edit, "", 70, 118, 55, 14},
    {1192, Static, "", 125, 118, 10, 14},
    {1147, Static, "Z Pitch:", 2, 134, 65, 9},
    {1227, DropList, "", 2, 143, 65, 60},
    {1245, Static, "Tip Opening:", 70, 134, 65, 9},
    {1193, Edit, "", 70, 143, 55, 14},
    {1200, Static, "", 125, 143, 10, 14},
    {1, DefPushButton, "OK", 51, 160, 40, 14},
    {2, PushButton, "Cancel", 95, 160, 40, 14},
};

// CViseOriginDlg: the label, edit and spin of the X correction move under
// the chosen stop; stop 2 moves right for machine models 0 and 1.
constexpr ControlTemplate k156[] = {
    {1184, Picture, "", 2, 2, 133, 56, CF_BORDER, 157},
    {1229, RadioButton, "#1", 2, 61, 24, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "#2", 29, 61, 24, 10, CF_AUTO},
    {1231, RadioButton, "#3", 61, 73, 24, 10, CF_AUTO},
    {1232, RadioButton, "#4", 87, 73, 24, 10, CF_AUTO},
    {1235, RadioButton, "#5", 112, 73, 24, 10, CF_AUTO},
    {-1, Static, "X Origin:", 2, 87, 60, 9, CF_GROUP},
    {1180, Static, "Tip(#4)", 59, 97, 28, 18},
    {1181, Edit, "", 88, 99, 36, 13},
    {1182, Static, "", 124, 99, 10, 13},
    {-1, Static, "Y Origin:", 2, 122, 40, 9},
    {-1, Picture, "", 44, 119, 36, 14, 0, 286},
    {1041, Edit, "", 82, 120, 42, 13},
    {1039, Static, "", 124, 120, 10, 13},
    {1187, PushButton, "Factory\nDefault", 2, 139, 50, 20, CF_MULTILINE},
    {1, DefPushButton, "Save", 55, 142, 39, 14},
    {2, PushButton, "Cancel", 97, 142, 39, 14},
};

// CKeyDescriptionPage1, step 1: the key type. The radios and their pictures
// form one group, in type order; the dimple and tubular rows are hidden.
constexpr ControlTemplate k159[] = {
    {-1, Static, "[Step 1] Key Type", 2, 1, 133, 10},
    {1046, RadioButton, "Flat (Dbl)", 40, 12, 95, 10, CF_AUTO | CF_GROUP},
    {1051, Picture, "", 2, 12, 36, 11, 0, 179},
    {1047, RadioButton, "Flat (Sgl)", 40, 24, 95, 10, CF_AUTO},
    {1052, Picture, "", 2, 24, 36, 11, 0, 180},
    {1048, RadioButton, "Laser Inside (Dbl)", 40, 36, 95, 10, CF_AUTO},
    {1053, Picture, "", 2, 36, 36, 11, 0, 181},
    {1049, RadioButton, "Laser Inside (Sgl)", 40, 48, 95, 10, CF_AUTO},
    {1054, Picture, "", 2, 48, 36, 11, 0, 182},
    {1050, RadioButton, "Laser Outside (Dbl)", 40, 60, 95, 10, CF_AUTO},
    {1055, Picture, "", 2, 60, 36, 11, 0, 183},
    {1057, RadioButton, "Laser Inside (Sgl)-2", 40, 72, 95, 10, CF_AUTO},
    {1056, Picture, "", 2, 72, 36, 11, 0, 184},
    {1063, RadioButton, "Dimple", 40, 84, 95, 10, CF_AUTO},
    {1062, Picture, "", 2, 84, 36, 11, 0, 185},
    {1065, RadioButton, "TIBBE", 40, 96, 95, 10, CF_AUTO},
    {1064, Picture, "", 2, 96, 36, 11, 0, 186},
    {1067, RadioButton, "Tubular", 40, 108, 95, 10, CF_AUTO},
    {1066, Picture, "", 2, 108, 36, 11, 0, 187},
    {1069, RadioButton, "LDV", 40, 120, 95, 10, CF_AUTO},
    {1068, Picture, "", 2, 120, 36, 11, 0, 188},
    {2, PushButton, "Cancel", 2, 134, 40, 14, CF_GROUP},
};

// CKeyDescriptionPage2, step 2: cut count, alignment, side, and per side the
// cut positions or widths, edited in place in the lists.
constexpr ControlTemplate k160[] = {
    {-1, Static, "[Step 2] Cuts", 2, 1, 58, 10},
    {-1, Static, "Cuts:", 2, 16, 24, 10},
    {1130, Edit, "", 27, 14, 24, 14},
    {1129, Static, "", 51, 14, 9, 14},
    {-1, Static, "Align:", 2, 31, 58, 9},
    {1067, DropList, "", 2, 40, 58, 60},
    {1152, Static, "Side:", 2, 56, 58, 9},
    {1057, DropList, "", 2, 65, 58, 60},
    {1099, CheckBox, "Cut Width", 2, 82, 58, 10, CF_AUTO},
    {1068, Picture, "", 2, 94, 58, 36, 0, 169},
    {1066, Static, "Positions", 61, 1, 76, 10, CF_CENTER},
    {1127, Static, "Side A", 61, 13, 38, 10, CF_CENTER},
    {1128, Static, "Side B", 99, 13, 38, 10, CF_CENTER},
    {1041, ListView, "", 61, 24, 38, 106, CF_BORDER | CF_NOHEADER},
    {1042, ListView, "", 99, 24, 38, 106, CF_BORDER | CF_NOHEADER},
    {1013, Edit, "", 63, 26, 34, 10, CF_HIDDEN},
    {2, PushButton, "Cancel", 2, 134, 40, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionPage3, step 3: depth count, blade width and the depth table
// with its labels, edited in place.
constexpr ControlTemplate k161[] = {
    {-1, Static, "[Step 3] Depths", 2, 1, 80, 10},
    {-1, Static, "Steps:", 2, 16, 28, 10},
    {1134, Edit, "", 31, 14, 26, 14},
    {1135, Static, "", 57, 14, 9, 14},
    {1044, GroupBox, "Width", 2, 32, 78, 98},
    {1043, Picture, "", 5, 43, 72, 40, 0, 215},
    {1157, Edit, "", 5, 86, 40, 14},
    {1144, Static, "*** The key width may not be 0", 5, 103, 72, 20},
    {1065, ListView, "", 84, 2, 51, 128, CF_BORDER | CF_NOHEADER},
    {1192, Edit, "", 86, 4, 10, 10, CF_HIDDEN},
    {1191, Edit, "", 97, 4, 34, 10, CF_HIDDEN},
    {2, PushButton, "Cancel", 2, 134, 40, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionPage4, step 4: the key's shape, the fixed depths and the
// preset code, the valet key.
constexpr ControlTemplate k162[] = {
    {-1, Static, "[Step 4] Key Shape", 2, 1, 133, 10},
    {1154, Picture, "", 2, 13, 28, 15, 0, 210},
    {1150, Static, "- Thickness", 32, 16, 58, 10},
    {1158, Edit, "", 92, 14, 43, 14},
    {1094, Picture, "", 2, 30, 28, 15, 0, 211},
    {1151, Static, "- To Tip", 32, 33, 58, 10},
    {1159, Edit, "", 92, 31, 43, 14},
    {1097, Picture, "", 2, 47, 28, 15, 0, 240},
    {1152, Static, "- Cut Depth", 32, 50, 58, 10},
    {1161, Edit, "", 92, 48, 43, 14},
    {1096, Picture, "", 2, 64, 28, 15, 0, 213},
    {1153, Static, "- Tip Opening", 32, 67, 58, 10},
    {1160, Edit, "", 92, 65, 43, 14},
    {-1, Static, "Fixed Depths:", 2, 86, 58, 10},
    {1020, Edit, "", 62, 84, 73, 14},
    {-1, Static, "Preset:", 2, 102, 58, 10},
    {1022, Edit, "", 62, 100, 73, 14},
    {1246, CheckBox, "Valet Key", 2, 119, 58, 10, CF_AUTO},
    {1248, Static, "No.:", 62, 119, 18, 10},
    {1247, Edit, "", 82, 117, 40, 14},
    {1002, PushButton, "Others...", 95, 134, 40, 14, CF_HIDDEN},
    {2, PushButton, "Cancel", 2, 134, 40, 14, CF_GROUP | CF_HIDDEN},
};

// CKeyDescriptionSaveDlg: the name, notice and password of a described key.
constexpr ControlTemplate k178[] = {
    {1098, Static, "Key Name:", 2, 5, 46, 10},
    {1165, Edit, "", 50, 3, 85, 14},
    {-1, Static, "Note:", 2, 21, 46, 10},
    {1044, Edit, "", 50, 19, 85, 32, CF_MULTILINE | CF_WANTRETURN},
    {-1, Static, "* The above description is shown whenever a user try to use this key file.", 2, 53, 133, 26},
    {1097, CheckBox, "Password", 2, 81, 60, 10, CF_AUTO},
    {1163, GroupBox, "Password", 2, 93, 133, 44},
    {1161, Static, "Enter:", 6, 106, 40, 10},
    {1041, Edit, "", 48, 104, 84, 14, CF_PASSWORD},
    {1162, Static, "Again:", 6, 122, 40, 10},
    {1042, Edit, "", 48, 120, 84, 14, CF_PASSWORD},
    {1, DefPushButton, "Save", 51, 142, 40, 14, CF_GROUP},
    {2, PushButton, "Cancel", 95, 142, 40, 14},
};

// CInputDialog
constexpr ControlTemplate k185[] = {
    {1111, Static, "", 5, 5, 125, 24},
    {1083, Edit, "", 5, 32, 125, 14},
    {1, DefPushButton, "OK", 22, 52, 50, 16},
    {2, PushButton, "Cancel", 78, 52, 50, 16},
};

// CGreetingDlg
constexpr ControlTemplate k192[] = {
    {1012, Static, "", 5, 4, 125, 12, CF_CENTER},
    {1166, Static, "", 9, 17, 117, 96, CF_BORDER},
    {1, DefPushButton, "Close", 42, 122, 50, 16},
};

// CCompatibilityEditDlg: its clear button is 3 on the handheld.
constexpr ControlTemplate k194[] = {
    {-1, Static, "Edit the list of interchangeable keys here.", 2, 2, 133, 18},
    {-1, Static, "A list emptied completely is deleted.", 2, 21, 133, 18},
    {1050, Edit, "", 2, 41, 133, 80, CF_MULTILINE | CF_WANTRETURN},
    {3, PushButton, "Clear", 2, 126, 40, 14},
    {1, DefPushButton, "OK", 51, 126, 40, 14},
    {2, PushButton, "Cancel", 95, 126, 40, 14},
};

// CKeyDescriptionPage5, step 5: code ranges, remark and the system-file
// mark. The handheld has no code list, memo picture or dimension commands,
// and its key files keep no rotation; those controls stay hidden.
constexpr ControlTemplate k196[] = {
    {-1, Static, "[Step 5] Others", 2, 1, 133, 10},
    {-1, Static, "Ignition:", 2, 16, 36, 10},
    {1051, Edit, "", 40, 14, 40, 14},
    {-1, Static, "~", 83, 16, 8, 10},
    {1052, Edit, "", 93, 14, 40, 14},
    {-1, Static, "Door:", 2, 32, 36, 10},
    {1053, Edit, "", 40, 30, 40, 14},
    {-1, Static, "~", 83, 32, 8, 10},
    {1054, Edit, "", 93, 30, 40, 14},
    {-1, Static, "Trunk:", 2, 48, 36, 10},
    {1055, Edit, "", 40, 46, 40, 14},
    {-1, Static, "~", 83, 48, 8, 10},
    {1056, Edit, "", 93, 46, 40, 14},
    {-1, Static, "Remark:", 2, 64, 36, 10},
    {1160, Edit, "", 40, 62, 95, 34, CF_MULTILINE | CF_WANTRETURN},
    {1143, CheckBox, "System File", 40, 99, 95, 10, CF_AUTO},
    {1086, Edit, "", 40, 14, 95, 14, CF_HIDDEN},
    {1088, ComboBox, "", 40, 30, 95, 60, CF_HIDDEN},
    {1057, PushButton, "Dimensions...", 40, 46, 60, 14, CF_HIDDEN},
    {1235, Static, "Key Rotation:", 2, 111, 133, 10, CF_HIDDEN},
    {1264, RadioButton, "Clockwise", 2, 122, 55, 10, CF_AUTO | CF_GROUP | CF_HIDDEN},
    {1265, RadioButton, "Counter-Clockwise", 58, 122, 77, 10, CF_AUTO | CF_HIDDEN},
    {1275, Picture, "", 40, 62, 95, 34, CF_HIDDEN | CF_GROUP},
    {1273, PushButton, "Add Picture...", 40, 99, 50, 14, CF_HIDDEN},
    {1274, PushButton, "Remove", 95, 99, 40, 14, CF_HIDDEN},
    {2, PushButton, "Cancel", 2, 134, 40, 14, CF_GROUP | CF_HIDDEN},
};

// The about box on a landscape screen
constexpr ControlTemplate k200[] = {
    {201, Picture, "", 8, 8, 21, 20, CF_ICON, 128},
    {202, Static, "Pocket Velmor 5.51", 40, 8, 130, 10},
    {203, Static, "Automobile Key Cutting System", 40, 22, 130, 10},
};

// CViseChangeDlg: which clamp holds the key above, the clamp from above with
// the stop the key rests against below.
constexpr ControlTemplate k204[] = {
    {1115, Static, "Clamp the key as shown below.", 4, 4, 129, 18},
    {1117, Picture, "", 4, 24, 129, 36, 0, 209},
    {1116, Picture, "", 4, 62, 129, 72, 0, 274},
    {1, DefPushButton, "OK", 14, 138, 48, 14},
    {2, PushButton, "Cancel", 73, 138, 48, 14},
};

// CImageViewerDlg
constexpr ControlTemplate k207[] = {
    {1, DefPushButton, "Close", 80, 140, 50, 14},
};

// CContentsViewerDlg: the title static along the top, the search, and the
// tree, which its own code stretches to the bottom.
constexpr ControlTemplate k232[] = {
    {1066, Static, "", 2, 1, 133, 10},
    {-1, Static, "Search:", 2, 16, 32, 10},
    {1039, Edit, "", 35, 14, 75, 14},
    {1041, Static, "", 112, 14, 23, 14},
    {1010, TreeView, "", 0, 31, 137, 130, CF_BORDER},
};

// CProgressDlg
constexpr ControlTemplate k236[] = {
    {1115, Static, "", 5, 5, 120, 30}, // room for the count of a transmission in blocks
    {1114, Progress, "", 5, 38, 120, 8},
    {1186, Static, "Keep PDA awake while data transmission.", 5, 50, 120, 20},
};

// CContentsViewerEditorDlg: the edit 1123 is placed over a value when one is chosen.
constexpr ControlTemplate k238[] = {
    {1122, ListView, "", 2, 2, 133, 120, CF_BORDER},
    {1123, Edit, "", 40, 2, 80, 12, CF_HIDDEN},
    {1, DefPushButton, "OK", 51, 126, 40, 14},
    {2, PushButton, "Cancel", 95, 126, 40, 14},
};

// CInitialSetupDlg
constexpr ControlTemplate k244[] = {
    {-1, Static, "1.  Select COM port that machine is connected through.", 4, 4, 130, 18},
    {-1, Static, "COM Port:", 12, 32, 46, 10},
    {1131, DropList, "COM1:", 61, 30, 73, 98, CF_SORT},
    {-1, Static, "*** If you hear beep after select COM port, it is the port to use.", 4, 48, 130, 18},
    {-1, Static, "2. Select Product.", 4, 76, 130, 10},
    {1128, RadioButton, "Quintar-K5", 206, 120, 57, 10, CF_GROUP | CF_AUTO},
    {1129, RadioButton, "QUINTAR-K2", 40, 101, 54, 10, CF_AUTO},
    {1133, RadioButton, "QUINTAR-K3", 40, 91, 54, 10, CF_AUTO},
    {1183, CheckBox, "Sound On", 7, 119, 50, 10, CF_GROUP | CF_AUTO},
    {1132, PushButton, "Check", 205, 98, 33, 14, CF_HIDDEN},
    {1211, PushButton, "Property...", 2, 136, 42, 14},
    {1, DefPushButton, "OK", 60, 136, 40, 14},
    {2, PushButton, "Cancel", 102, 136, 35, 14},
};

// CWarnEndmillDlg: highest speed chosen
constexpr ControlTemplate k247[] = {
    {-1, Picture, "", 2, 2, 40, 40, CF_BORDER, 249},
    {-1, Static, "We recommend using the endmill which has more than 4 blades.", 45, 2, 90, 40},
    {-1, Static, "You selected \"Highest\" cutting speed. Fast moving can break the endmill. So, using the endmill "
                 "which has more than 4 blades is needed.\n\nDo you want to continue?",
     2, 45, 133, 66},
    {1, DefPushButton, "OK", 51, 114, 40, 14},
    {2, PushButton, "Cancel", 95, 114, 40, 14},
};

// CDepthCalibrationDlg: cutting depth correction
constexpr ControlTemplate k253[] = {
    {-1, Static, "Correction for the top clamp: used only when a laser key is clamped in the top clamp.", 2, 2, 133,
     28},
    {-1, Picture, "", 2, 31, 133, 56, CF_BORDER, 254},
    {-1, Static, "Enter the correction for a laser key in the top clamp.", 2, 90, 133, 18},
    {-1, Static, "Depth Correction:", 2, 113, 70, 10},
    {1134, Edit, "", 74, 111, 50, 13},
    {1133, Static, "", 124, 111, 10, 13},
    {1, DefPushButton, "Save", 51, 130, 40, 14},
    {2, PushButton, "Cancel", 95, 130, 40, 14},
};

// CDecodeDlg: where the source key is held for decoding
constexpr ControlTemplate k264[] = {
    {1012, Static, "", 2, 2, 133, 42},
    {1234, Picture, "", 2, 46, 88, 64, CF_BORDER, 275},
    {-1, Static, "Stop:", 93, 46, 42, 9},
    {1229, RadioButton, "", 93, 57, 10, 10, CF_GROUP | CF_AUTO},
    {1138, Static, "1", 104, 58, 8, 8},
    {1230, RadioButton, "", 93, 68, 10, 10, CF_AUTO},
    {1139, Static, "2", 104, 69, 8, 8},
    {1231, RadioButton, "", 93, 79, 10, 10, CF_AUTO},
    {1140, Static, "3", 104, 80, 8, 8},
    {1232, RadioButton, "", 93, 90, 10, 10, CF_AUTO},
    {1141, Static, "4", 104, 91, 8, 8},
    {1235, RadioButton, "", 93, 101, 10, 10, CF_AUTO},
    {1142, Static, "5", 104, 102, 8, 8},
    {1233, CheckBox, "Change", 93, 112, 42, 10, CF_GROUP | CF_AUTO},
    {1183, CheckBox, "Reverse", 2, 114, 60, 10, CF_GROUP | CF_AUTO},
    {1, DefPushButton, "Decode", 51, 128, 40, 14, CF_GROUP},
    {2, PushButton, "Cancel", 95, 128, 40, 14},
};

// CTransmitForK2Dlg: cut options, machine models 0 and 1
constexpr ControlTemplate k276[] = {
    {-1, Static, "Clamp Position:", 2, 1, 62, 9},
    {1090, Picture, "", 2, 11, 60, 30, CF_BORDER, 209},
    {1091, RadioButton, "Top", 66, 13, 69, 10, CF_GROUP | CF_AUTO},
    {1092, RadioButton, "Bottom", 66, 25, 69, 10, CF_AUTO},
    {-1, Static, "Align:", 2, 43, 62, 9, CF_GROUP},
    {1234, Picture, "", 2, 53, 60, 30, CF_BORDER, 149},
    {1229, RadioButton, "1", 66, 53, 32, 10, CF_GROUP | CF_AUTO},
    {1230, RadioButton, "2", 101, 53, 32, 10, CF_AUTO},
    {1231, RadioButton, "3", 66, 64, 32, 10, CF_AUTO},
    {1232, RadioButton, "4", 101, 64, 32, 10, CF_AUTO},
    {1233, CheckBox, "Change", 66, 75, 69, 10, CF_GROUP | CF_AUTO},
    {1027, GroupBox, "Option", 1, 86, 135, 72},
    {-1, Static, "Pitch:", 4, 96, 63, 9},
    {1099, ComboBox, "", 4, 105, 63, 90},
    {-1, Static, "Speed:", 70, 96, 63, 9},
    {1100, DropList, "", 70, 105, 63, 80},
    {-1, Static, "Cutter:", 4, 120, 63, 9},
    {1004, ComboBox, "", 4, 129, 63, 80},
    {1224, Static, "Depth:", 70, 120, 63, 9},
    {1191, Edit, "", 70, 129, 53, 14},
    {1192, Static, "", 123, 129, 10, 14},
    {1147, Static, "Z Pitch:", 4, 145, 30, 10},
    {1227, DropList, "", 35, 143, 32, 80},
    {1, DefPushButton, "OK", 51, 161, 40, 14},
    {2, PushButton, "Cancel", 95, 161, 40, 14},
};

// CTransmitTibbeDlg: cut options of a Tibbe key
constexpr ControlTemplate k277[] = {
    {-1, Static, "Mount the TIBBE key fixture on the clamp as shown below.", 2, 2, 133, 18},
    {-1, Picture, "", 2, 22, 65, 70, CF_BORDER, 294},
    {1090, Picture, "", 70, 22, 65, 70, CF_BORDER, 291},
    {1137, CheckBox, "Sense the key height", 2, 96, 133, 10, CF_AUTO},
    {1, DefPushButton, "OK", 51, 112, 40, 14},
    {2, PushButton, "Cancel", 95, 112, 40, 14},
};

// CDimpleKeyDescription1 on the handheld: step 1 of two, the rows.
constexpr ControlTemplate k283[] = {
    {-1, Static, "Align:", 2, 4, 25, 10},
    {1067, DropList, "", 28, 2, 46, 60},
    {-1, Static, "Rows:", 78, 4, 24, 10},
    {1068, DropList, "", 103, 2, 32, 80},
    {1176, RadioButton, "1", 2, 18, 24, 10, CF_AUTO | CF_GROUP},
    {1178, RadioButton, "2", 29, 18, 24, 10, CF_AUTO},
    {1181, RadioButton, "3", 56, 18, 24, 10, CF_AUTO},
    {1182, RadioButton, "4", 83, 18, 24, 10, CF_AUTO},
    {1185, RadioButton, "5", 110, 18, 24, 10, CF_AUTO},
    {-1, Static, "Y Pos.:", 2, 32, 30, 10, CF_GROUP},
    {1165, Edit, "", 33, 30, 35, 14},
    {-1, Static, "Width:", 72, 32, 28, 10},
    {1194, Edit, "", 101, 30, 34, 14},
    {-1, Static, "Spaces:", 2, 47, 30, 10},
    {1148, Edit, "", 33, 45, 24, 14},
    {1149, Static, "", 57, 45, 9, 14},
    {1151, Static, "1", 2, 62, 7, 10},
    {1152, Edit, "", 9, 60, 25, 14},
    {1168, Static, "2", 36, 62, 7, 10},
    {1153, Edit, "", 43, 60, 25, 14},
    {1169, Static, "3", 70, 62, 7, 10},
    {1154, Edit, "", 77, 60, 25, 14},
    {1170, Static, "4", 104, 62, 7, 10},
    {1155, Edit, "", 111, 60, 24, 14},
    {1171, Static, "5", 2, 77, 7, 10},
    {1156, Edit, "", 9, 75, 25, 14},
    {1172, Static, "6", 36, 77, 7, 10},
    {1133, Edit, "", 43, 75, 25, 14},
    {1183, Static, "7", 70, 77, 7, 10},
    {1135, Edit, "", 77, 75, 25, 14},
    {1184, Static, "8", 104, 77, 7, 10},
    {1136, Edit, "", 111, 75, 24, 14},
    {-1, Static, "Depths:", 2, 92, 30, 10},
    {1201, Edit, "", 33, 90, 24, 14},
    {1180, Static, "", 57, 90, 9, 14},
    {1202, Static, "1", 2, 107, 7, 10},
    {1196, Edit, "", 9, 105, 25, 14},
    {1203, Static, "2", 36, 107, 7, 10},
    {1197, Edit, "", 43, 105, 25, 14},
    {1027, Static, "3", 70, 107, 7, 10},
    {1173, Edit, "", 77, 105, 25, 14},
    {1028, Static, "4", 104, 107, 7, 10},
    {1174, Edit, "", 111, 105, 24, 14},
    {1204, Static, "5", 2, 122, 7, 10},
    {1175, Edit, "", 9, 120, 25, 14},
    {1205, Static, "6", 36, 122, 7, 10},
    {1198, Edit, "", 43, 120, 25, 14},
    {1206, Static, "7", 70, 122, 7, 10},
    {1199, Edit, "", 77, 120, 25, 14},
    {1207, Static, "8", 104, 122, 7, 10},
    {1200, Edit, "", 111, 120, 24, 14},
    {2, PushButton, "Cancel", 2, 136, 40, 14},
};

// CDimpleKeyDescription2: step 2 of two, thickness and the dimples' shape.
constexpr ControlTemplate k284[] = {
    {-1, Static, "Key Thickness:", 7, 5, 60, 9},
    {-1, Picture, "", 7, 16, 44, 22, 0, 175},
    {1195, Edit, "", 53, 15, 35, 12},
    {-1, GroupBox, "Dimple Type", 11, 41, 53, 60},
    {1207, Picture, "", 21, 59, 13, 12, 0, 315},
    {1204, RadioButton, "", 40, 61, 10, 10, CF_GROUP | CF_AUTO},
    {1208, Picture, "", 21, 77, 13, 12, 0, 333},
    {1205, RadioButton, "", 40, 78, 10, 10, CF_AUTO},
    {-1, Static, "Dimple Diameter:", 71, 40, 64, 9, CF_GROUP},
    {-1, Picture, "", 70, 50, 26, 12, 0, 326},
    {1210, Edit, "", 98, 50, 30, 12},
    {1212, Static, "Dimple Length:", 71, 72, 64, 9},
    {1206, Picture, "", 71, 82, 18, 18, 0, 325},
    {1211, Edit, "", 98, 82, 30, 12},
    {2, PushButton, "Cancel", 1, 125, 34, 14},
};

// CCutTibbeDlg: static 1156 is the drawing area of the levels and the key;
// repeated taps on the text 1066 reveal the clamp setting.
constexpr ControlTemplate k292[] = {
    {1156, Static, "", 2, 2, 133, 92, CF_BORDER},
    {1090, Picture, "", 2, 97, 50, 30, CF_BORDER, 291},
    {-1, Static, "Cutter:", 55, 99, 34, 10},
    {1004, ComboBox, "", 90, 97, 45, 80},
    {-1, Static, "Material:", 55, 115, 34, 10},
    {1100, DropList, "", 90, 113, 45, 60},
    {1066, Static, "Turn the key to the level shown, then start.", 2, 129, 133, 18},
    {1158, PushButton, "Back", 2, 149, 30, 16},
    {1157, PushButton, "Next", 34, 149, 30, 16},
    {1, DefPushButton, "Start", 66, 149, 36, 16},
    {2, PushButton, "Close", 104, 149, 31, 16},
    {1161, PushButton, "TIBBE Clamp Setting...", 2, 167, 133, 14, CF_HIDDEN},
};

// CTibbeAnglePosChangeDlg: the level number is painted in hidden static 1158.
constexpr ControlTemplate k297[] = {
    {-1, Static, "Turn the key to the angle of this level, then press \"Start\".", 2, 2, 133, 20},
    {1158, Static, "", 2, 24, 133, 40, CF_HIDDEN},
    {1, DefPushButton, "Start", 51, 68, 40, 14},
    {2, PushButton, "Cancel", 95, 68, 40, 14},
};

// CTibbeViseDimensionDlg
constexpr ControlTemplate k304[] = {
    {-1, Static, "Clamp height:", 2, 5, 56, 10},
    {1159, Edit, "", 59, 3, 40, 13},
    {1160, Static, "", 99, 3, 9, 13},
    {1187, PushButton, "Restore", 2, 22, 45, 14},
    {1, DefPushButton, "Save", 51, 22, 40, 14},
    {2, PushButton, "Cancel", 95, 22, 40, 14},
};

// CTransmitDimpleDlg: cut options of dimple keys. The auto-sense check and
// the stop controls lie right of the visible area.
constexpr ControlTemplate k305[] = {
    {1090, Picture, "", 2, 2, 60, 62, CF_BORDER, 285},
    {-1, GroupBox, "Material", 65, 0, 70, 31},
    {1148, Static, "Preset:", 68, 9, 64, 9, CF_HIDDEN},
    {1146, DropList, "", 68, 12, 64, 90},
    {1137, CheckBox, "Key Auto Sense", 65, 36, 70, 10, CF_AUTO | CF_HIDDEN},
    {1229, RadioButton, "1", 65, 48, 20, 10, CF_GROUP | CF_AUTO | CF_HIDDEN},
    {1230, RadioButton, "2", 90, 48, 20, 10, CF_AUTO | CF_HIDDEN},
    {-1, GroupBox, "Cut Option", 1, 66, 135, 50, CF_GROUP},
    {1149, Static, "Pitch:", 4, 76, 63, 9},
    {1099, ComboBox, "", 4, 85, 63, 80},
    {1150, Static, "Speed:", 70, 76, 63, 9},
    {1100, DropList, "", 70, 85, 63, 80},
    {-1, Static, "Cutter:", 4, 101, 30, 10},
    {1004, ComboBox, "", 35, 100, 45, 80},
    {1, DefPushButton, "OK", 51, 120, 40, 14, CF_GROUP},
    {2, PushButton, "Cancel", 95, 120, 40, 14},
};

// CTubularKeyDescription: a tubular key's pins (angles in 0.1 degree),
// depths and sizes (0.01 mm); the face and depth drawings along the bottom.
constexpr ControlTemplate k312[] = {
    {-1, Static, "Angles:", 2, 2, 30, 10},
    {1148, Edit, "", 33, 0, 24, 14},
    {1149, Static, "", 57, 0, 9, 14},
    {-1, Static, "Depths:", 70, 2, 30, 10},
    {1201, Edit, "", 101, 0, 24, 14},
    {1180, Static, "", 125, 0, 9, 14},
    {1151, Static, "1", 2, 17, 7, 10},
    {1152, Edit, "", 9, 15, 25, 14},
    {1168, Static, "2", 36, 17, 7, 10},
    {1153, Edit, "", 43, 15, 25, 14},
    {1169, Static, "3", 70, 17, 7, 10},
    {1154, Edit, "", 77, 15, 25, 14},
    {1170, Static, "4", 104, 17, 7, 10},
    {1155, Edit, "", 111, 15, 24, 14},
    {1171, Static, "5", 2, 32, 7, 10},
    {1156, Edit, "", 9, 30, 25, 14},
    {1172, Static, "6", 36, 32, 7, 10},
    {1133, Edit, "", 43, 30, 25, 14},
    {1183, Static, "7", 70, 32, 7, 10},
    {1135, Edit, "", 77, 30, 25, 14},
    {1184, Static, "8", 104, 32, 7, 10},
    {1136, Edit, "", 111, 30, 24, 14},
    {1202, Static, "1", 2, 48, 7, 10},
    {1196, Edit, "", 9, 46, 25, 14},
    {1203, Static, "2", 36, 48, 7, 10},
    {1197, Edit, "", 43, 46, 25, 14},
    {1027, Static, "3", 70, 48, 7, 10},
    {1173, Edit, "", 77, 46, 25, 14},
    {1028, Static, "4", 104, 48, 7, 10},
    {1174, Edit, "", 111, 46, 24, 14},
    {1204, Static, "5", 2, 63, 7, 10},
    {1175, Edit, "", 9, 61, 25, 14},
    {1205, Static, "6", 36, 63, 7, 10},
    {1198, Edit, "", 43, 61, 25, 14},
    {1206, Static, "7", 70, 63, 7, 10},
    {1199, Edit, "", 77, 61, 25, 14},
    {1207, Static, "8", 104, 63, 7, 10},
    {1200, Edit, "", 111, 61, 24, 14},
    {-1, Static, "Diameter:", 2, 78, 44, 9},
    {1150, Edit, "", 2, 88, 34, 14},
    {1157, Static, "", 36, 88, 9, 14},
    {-1, Static, "Thickness:", 47, 78, 44, 9},
    {1158, Edit, "", 47, 88, 34, 14},
    {1159, Static, "", 81, 88, 9, 14},
    {-1, Static, "Cut Depth:", 92, 78, 43, 9},
    {1191, Edit, "", 92, 88, 34, 14},
    {1192, Static, "", 126, 88, 9, 14},
    {1213, Static, "", 2, 104, 66, 30, CF_HIDDEN},
    {1214, Static, "", 70, 104, 65, 30, CF_HIDDEN},
    {2, PushButton, "Cancel", 2, 136, 40, 14},
};

// CLDVKeyCutPage1 and CLDVKeyCutPage2: hidden 1131 is the drawing area; each
// page steps to the other by its own button.
constexpr ControlTemplate k324[] = {
    {1131, Frame, "Preview", 2, 2, 133, 70, CF_HIDDEN},
    {1152, Static, "Side A\n(Side Cuts)", 2, 74, 70, 27},
    {-1, Static, "*** Instruction ***\n\nHold a key with LDV key clamp, then press \"Transmit\" button to start cutting.",
     2, 102, 133, 43},
    {1033, PushButton, "Transmit", 75, 75, 60, 20},
    {1157, PushButton, "Next >", 95, 146, 40, 14},
};

// Step 2 of the LDV cut, the page reached from k324's "Next >" (1157). Its "< Back" (1158) steps
// back to it. The two pages share ids 1131 (drawing frame), 1152 (side label) and 1033 (Transmit),
// so the same ids reach the controls whichever page is showing. Only this page has check 1225,
// which asks for the key to be sensed again after it has been reversed.
constexpr ControlTemplate k325[] = {
    {1131, Frame, "Preview", 2, 2, 133, 70, CF_HIDDEN},
    {1152, Static, "Side B\n(Top Cuts)", 2, 74, 70, 27},
    {-1, Static, "*** Instruction ***\n\nReverse key to the other side, then press \"Transmit\" button to start cutting.",
     2, 102, 133, 43},
    {1225, CheckBox, "Sense key again", 2, 148, 88, 10, CF_AUTO},
    {1033, PushButton, "Transmit", 75, 75, 60, 20},
    {1158, PushButton, "< Back", 95, 146, 40, 14},
};

// CTransmitLDVDlg: cut options of LDV keys. The V-3 clamp has a number of
// its own here: 325 is the dimple page's length picture.
constexpr ControlTemplate k326[] = {
    {1090, Picture, "", 2, 2, 60, 50, CF_BORDER, 334},
    {-1, Static, "Clamp Selection:\nV-3", 2, 54, 70, 20},
    {-1, GroupBox, "Material", 65, 0, 70, 31},
    {1148, Static, "Preset:", 68, 9, 64, 9, CF_HIDDEN},
    {1146, DropList, "", 68, 12, 64, 90},
    {1137, CheckBox, "Key Auto Sense", 65, 38, 70, 10, CF_AUTO},
    {-1, GroupBox, "Cut Option", 1, 76, 135, 50},
    {1149, Static, "Pitch:", 4, 86, 63, 9},
    {1099, ComboBox, "", 4, 95, 63, 80},
    {1150, Static, "Speed:", 70, 86, 63, 9},
    {1100, DropList, "", 70, 95, 63, 80},
    {-1, Static, "Cutter:", 4, 111, 30, 10},
    {1004, ComboBox, "", 35, 110, 45, 80},
    {1, DefPushButton, "OK", 51, 130, 40, 14, CF_GROUP},
    {2, PushButton, "Cancel", 95, 130, 40, 14},
};

// CTransmitTubularDlg
constexpr ControlTemplate k330[] = {
    {-1, Static, "Clamp:", 7, 7, 40, 9},
    {1090, Picture, "", 17, 20, 63, 26, 0, 323},
    {-1, Static, "Clamp Selection:\nV-2", 85, 20, 52, 26},
    {1189, Picture, "", 0, 57, 137, 1, 0, 282},
    {-1, Static, "Cutter:", 4, 64, 40, 9},
    {1004, ComboBox, "", 4, 74, 42, 92},
    {1199, Static, "Preset:", 64, 64, 40, 9},
    {1198, DropList, "", 65, 74, 68, 111},
    {1196, Static, "Pitch:", 60, 92, 26, 9},
    {1099, ComboBox, "", 88, 90, 49, 88},
    {1197, Static, "Speed:", 51, 107, 34, 9},
    {1100, DropList, "", 88, 105, 49, 88},
    {1, DefPushButton, "OK", 14, 138, 48, 14},
    {2, PushButton, "Cancel", 73, 138, 48, 14},
};

// CSingleBitVisePropertyDlg: Y origin of the auxiliary clamp V1
constexpr ControlTemplate k336[] = {
    {-1, Static, "Input V1 clamp Y origin positon.", 2, 2, 133, 10},
    {-1, Picture, "", 2, 14, 133, 56, CF_BORDER, 317},
    {-1, Static, "Y Origin:", 2, 76, 40, 10},
    {1209, Edit, "", 44, 74, 50, 13},
    {1210, Static, "", 94, 74, 10, 13},
    {1, DefPushButton, "OK", 51, 92, 40, 14},
    {2, PushButton, "Cancel", 95, 92, 40, 14},
};

// CFavoriteBlankMaker
constexpr ControlTemplate k341[] = {
    {-1, Static, "Select your favorite blank key maker.", 4, 4, 128, 20},
    {1249, CheckBox, "Silca", 12, 28, 60, 10, CF_AUTO},
    {1250, CheckBox, "Ilco", 12, 42, 60, 10, CF_AUTO},
    {1251, CheckBox, "JMA", 72, 28, 60, 10, CF_AUTO},
    {1252, CheckBox, "KeyLine", 72, 42, 60, 10, CF_AUTO},
    {1, DefPushButton, "OK", 22, 62, 44, 14},
    {2, PushButton, "Cancel", 72, 62, 44, 14},
};

// CLanguageSelectDlg: the radios in the order of the stored index.
constexpr ControlTemplate k349[] = {
    {1212, RadioButton, "English", 8, 4, 125, 10, CF_GROUP | CF_AUTO},
    {1213, RadioButton, "Espanol (Spanish)", 8, 16, 125, 10, CF_AUTO},
    {1215, RadioButton, "Italiano (Italian)", 8, 28, 125, 10, CF_AUTO},
    {1214, RadioButton, "Portugues (Portuguese)", 8, 40, 125, 10, CF_AUTO},
    {1219, RadioButton, "한국어 (Korean)", 8, 52, 125, 10, CF_AUTO | CF_HIDDEN},
    {1216, RadioButton, "Turkce (Turkish)", 8, 52, 125, 10, CF_AUTO},
    {1217, RadioButton, "简体中文 (Chinese)", 8, 64, 125, 10, CF_AUTO},
    {1218, RadioButton, "日本語 (Japanese)", 8, 76, 125, 10, CF_AUTO},
    {1220, RadioButton, "Deutsch (German)", 8, 88, 125, 10, CF_AUTO},
    {1, DefPushButton, "OK", 51, 104, 40, 14, CF_GROUP},
    {2, PushButton, "Cancelar", 95, 104, 40, 14},
};

// CMachinePropertyDlg
constexpr ControlTemplate k1330[] = {
    {201, GroupBox, "Cutter Diameter", 1, 0, 135, 46, CF_HIDDEN},
    {1401, Static, "Automobile Key Cut:", 4, 10, 74, 9, CF_HIDDEN},
    {1228, Edit, "", 80, 9, 52, 12, CF_HIDDEN},
    {1402, Static, "Dimple Key Cut:", 4, 23, 74, 9, CF_HIDDEN},
    {1230, Edit, "", 80, 22, 52, 12, CF_HIDDEN},
    {1403, Static, "Tubular Key Cut:", 4, 36, 74, 9, CF_HIDDEN},
    {1231, Edit, "", 80, 35, 52, 12, CF_HIDDEN},
    {202, GroupBox, "Probe Diameter", 1, 47, 135, 22, CF_HIDDEN},
    {1229, Edit, "", 80, 56, 52, 12, CF_HIDDEN | CF_DISABLED},
    {1404, Static, "Nose Length:", 4, 72, 74, 9, CF_HIDDEN},
    {1232, Edit, "", 80, 71, 52, 12, CF_HIDDEN},
    {1405, Static, "V1 clamp Y org.:", 4, 85, 74, 9, CF_HIDDEN},
    {1129, Edit, "", 80, 84, 52, 12, CF_HIDDEN},
    {1406, Static, "V2 clamp Y org.:", 4, 98, 74, 9, CF_HIDDEN},
    {1131, Edit, "", 80, 97, 52, 12, CF_HIDDEN},
    {1407, Static, "TIBBE clamp X org.:", 4, 111, 74, 9, CF_HIDDEN},
    {1132, Edit, "", 80, 110, 52, 12, CF_HIDDEN},
    {1408, Static, "TIBBE clamp Z org.:", 4, 124, 74, 9, CF_HIDDEN},
    {1133, Edit, "", 80, 123, 52, 12, CF_HIDDEN},
    {1409, Static, "LDV clamp X org.:", 4, 137, 74, 9, CF_HIDDEN},
    {1134, Edit, "", 80, 136, 52, 12, CF_HIDDEN},
    {1410, Static, "LDV clamp Z org.:", 4, 150, 74, 9, CF_HIDDEN},
    {1135, Edit, "", 80, 149, 52, 12, CF_HIDDEN},
    {1227, Static, "Receiving information from machine...", 2, 70, 133, 18, CF_CENTER},
    {1114, Progress, "", 2, 92, 133, 9},
    {1239, PushButton, "Recover to\nfactory default", 1, 163, 56, 19, CF_HIDDEN | CF_MULTILINE},
    {1, DefPushButton, "Save", 59, 166, 37, 14, CF_HIDDEN},
    {2, PushButton, "Close", 99, 166, 37, 14, CF_HIDDEN},
};

// Each row gives the dialog number, caption, width and height in dialog units, the control list,
// and optionally flags and a trailing number. The rows are in ascending number order and each uses
// the kNNN array of the same number. Most rows are 137 units wide to fill the 240-pixel screen;
// 200 is the landscape about box at 180 x 80. The trailing number is given only on the
// DF_FULLSCREEN | DF_SOFTKEYS rows: 231, 142, 193 and 239. In the desktop menus these same numbers
// are the key database bar, the customer book, the interchangeable groups and the reference
// tables.
constexpr DialogTemplate kDialogs[] = {
    {100, "About Tolvik5...", 135, 142, k100},
    {101, "", 136, 150, k101, DF_CHILD | DF_RESIZABLE},
    {131, "Key Database", 137, 155, k131, DF_FULLSCREEN | DF_SOFTKEYS, 231},
    {137, "Cut History", 137, 160, k137, DF_FULLSCREEN | DF_SOFTKEYS, 142},
    {139, "", 137, 160, k139, DF_FULLSCREEN | DF_SOFTKEYS, 193},
    {143, "Customer Information", 137, 168, k143},
    {146, "Bitting Adjust", 137, 166, k146},
    {147, "Preview", 137, 164, k147},
    {148, "Cut Option", 137, 176, k148},
    {156, "Clamp Origin Setting", 137, 161, k156},
    {159, "Step 1", 137, 150, k159, DF_CHILD},
    {160, "Step 2", 137, 150, k160, DF_CHILD},
    {161, "Step 3", 137, 150, k161, DF_CHILD},
    {162, "Step 4", 137, 150, k162, DF_CHILD},
    {178, "Save As", 137, 158, k178},
    {185, "Input", 135, 74, k185},
    {192, "Note", 135, 144, k192, DF_RESIZABLE},
    {194, "Edit Interchangeable Keys", 137, 142, k194},
    {196, "Step 5", 137, 150, k196, DF_CHILD},
    {200, "About Tolvik5...", 180, 80, k200},
    {204, "Clamp the Key", 137, 155, k204},
    {207, "Instruction", 135, 160, k207},
    {232, "Contents Viewer", 137, 160, k232, DF_FULLSCREEN | DF_SOFTKEYS, 239},
    {236, "", 130, 74, k236, DF_NOCAPTION},
    {238, "Contents Viewer Editor", 137, 142, k238},
    {244, "Setup", 137, 153, k244},
    {247, "Tool Warning", 137, 130, k247},
    {253, "Depth Calibration", 137, 146, k253},
    {264, "Key Decoding", 137, 144, k264},
    {276, "Cut Option", 137, 177, k276},
    {277, "TIBBE Cut Option", 137, 128, k277},
    {283, "Step 1", 137, 152, k283, DF_CHILD},
    {284, "Step 2", 137, 140, k284, DF_CHILD},
    {292, "TIBBE Key Cutting", 137, 167, k292},
    {297, "Change Angle (Level)", 137, 84, k297},
    {304, "TIBBE Clamp Setting", 137, 38, k304},
    {305, "Cut Option", 137, 136, k305},
    {312, "Tubular Key Description", 137, 152, k312, DF_CHILD},
    {324, "LDV Key Cut - Step 1/2", 137, 162, k324, DF_CHILD},
    {325, "LDV Key Cut - Step 2/2", 137, 162, k325, DF_CHILD},
    {326, "LDV Key Cut Option", 137, 146, k326},
    {330, "TUBULAR Cut Option", 137, 155, k330},
    {336, "V1 Clamp Property", 137, 108, k336},
    {341, "Favorite Blank Key Maker", 135, 82, k341},
    {349, "Language", 137, 120, k349},
    {1330, "Machine Property", 137, 182, k1330},
};

} // namespace

// Returns every handheld template in number order. kDialogs is a namespace-scope constexpr array,
// so the span stays valid for the whole run.
std::span<const DialogTemplate> HandheldDialogs() { return kDialogs; }

} // namespace vm::res
