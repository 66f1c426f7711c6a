// The handheld dialog templates, in number order; positions and sizes in
// dialog units, sized for a 240 x 320 screen.
#include "resources/handheld/handheld.h"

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
    {1008, TreeView, "", 19, 173, 136, 156, CF_BORDER},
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
    {1106, PushButton, "A", 250, 11, 12, 17},
    {1107, PushButton, "E", 250, 28, 12, 17},
    {1108, PushButton, "I", 250, 45, 12, 17},
    {1109, PushButton, "M", 250, 62, 12, 17},
    {1110, PushButton, "Q", 250, 79, 12, 17},
    {1111, PushButton, "U", 250, 96, 12, 17},
    {1112, PushButton, "All", 250, 113, 12, 52},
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

// CProgressDlg
constexpr ControlTemplate k236[] = {
    {1115, Static, "", 5, 5, 120, 30}, // room for the count of a transmission in blocks
    {1114, Progress, "", 5, 38, 120, 8},
    {1186, Static, "Keep PDA awake while data transmission.", 5, 50, 120, 20},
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

// CTransmitTubularDlg
constexpr ControlTemplate k330[] = {
    {-1, Static, "Clamp:", 7, 7, 40, 8},
    {1090, Picture, "", 17, 20, 63, 26, 0, 323},
    {-1, Static, "Clamp Selection:\nV-2", 85, 20, 50, 20},
    {1189, Picture, "", 0, 57, 137, 1, 0, 282},
    {-1, Static, "Cutter:", 4, 64, 40, 8},
    {1004, ComboBox, "", 4, 74, 42, 92},
    {1199, Static, "Preset:", 64, 64, 40, 8},
    {1198, DropList, "", 65, 74, 68, 111},
    {1196, Static, "Pitch:", 60, 92, 26, 8},
    {1099, ComboBox, "", 88, 90, 39, 88},
    {1197, Static, "Speed:", 51, 107, 34, 8},
    {1100, DropList, "", 88, 105, 39, 88},
    {1, DefPushButton, "OK", 14, 138, 48, 14},
    {2, PushButton, "Cancel", 73, 138, 48, 14},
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

// CMachinePropertyDlg
constexpr ControlTemplate k1330[] = {
    {201, GroupBox, "Cutter Diameter", 2, 4, 133, 56, CF_HIDDEN},
    {1401, Static, "Automobile Key Cut:", 5, 17, 72, 8, CF_HIDDEN},
    {1228, Edit, "", 78, 15, 52, 12, CF_HIDDEN},
    {1402, Static, "Dimple Key Cut:", 5, 31, 72, 8, CF_HIDDEN},
    {1230, Edit, "", 78, 29, 52, 12, CF_HIDDEN},
    {1403, Static, "Tubular Key Cut:", 5, 45, 72, 8, CF_HIDDEN},
    {1231, Edit, "", 78, 43, 52, 12, CF_HIDDEN},
    {202, GroupBox, "Probe Diameter", 2, 62, 133, 24, CF_HIDDEN},
    {1229, Edit, "", 78, 71, 52, 12, CF_HIDDEN | CF_DISABLED},
    {1404, Static, "Nose Length:", 5, 94, 72, 8, CF_HIDDEN},
    {1232, Edit, "", 78, 92, 52, 12, CF_HIDDEN},
    {1405, Static, "V1 clamp Y org.:", 5, 108, 72, 8, CF_HIDDEN},
    {1129, Edit, "", 78, 106, 52, 12, CF_HIDDEN},
    {1406, Static, "V2 clamp Y org.:", 5, 122, 72, 8, CF_HIDDEN},
    {1131, Edit, "", 78, 120, 52, 12, CF_HIDDEN},
    {1407, Static, "TIBBE clamp X org.:", 5, 136, 72, 8, CF_HIDDEN},
    {1132, Edit, "", 78, 134, 52, 12, CF_HIDDEN},
    {1408, Static, "TIBBE clamp Z org.:", 5, 150, 72, 8, CF_HIDDEN},
    {1133, Edit, "", 78, 148, 52, 12, CF_HIDDEN},
    {1409, Static, "LDV clamp X org.:", 5, 164, 72, 8, CF_HIDDEN},
    {1134, Edit, "", 78, 162, 52, 12, CF_HIDDEN},
    {1410, Static, "LDV clamp Z org.:", 5, 178, 72, 8, CF_HIDDEN},
    {1135, Edit, "", 78, 176, 52, 12, CF_HIDDEN},
    {1227, Static, "Receiving information from machine...", 2, 80, 133, 10, CF_CENTER},
    {1114, Progress, "", 2, 94, 133, 9},
    {1239, PushButton, "Recover to\nfactory default", 2, 194, 50, 20, CF_HIDDEN | CF_MULTILINE},
    {1, DefPushButton, "Save", 55, 198, 38, 14, CF_HIDDEN},
    {2, PushButton, "Close", 97, 198, 38, 14, CF_HIDDEN},
};

constexpr DialogTemplate kDialogs[] = {
    {100, "About Tolvik5...", 135, 142, k100},
    {101, "", 136, 150, k101, DF_CHILD},
    {131, "Key Database", 137, 155, k131},
    {185, "Input", 135, 74, k185},
    {192, "Note", 135, 144, k192, DF_RESIZABLE},
    {200, "About Tolvik5...", 180, 80, k200},
    {204, "Clamp the Key", 137, 155, k204},
    {207, "Instruction", 135, 160, k207},
    {236, "", 130, 74, k236, DF_NOCAPTION},
    {244, "Setup", 137, 153, k244},
    {330, "TUBULAR Cut Option", 137, 155, k330},
    {341, "Favorite Blank Key Maker", 135, 82, k341},
    {1330, "Machine Property", 137, 216, k1330},
};

} // namespace

std::span<const DialogTemplate> HandheldDialogs() { return kDialogs; }

} // namespace vm::res
