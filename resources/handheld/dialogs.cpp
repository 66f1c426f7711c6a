// The handheld dialog templates, in number order; positions and sizes in
// dialog units, sized for a 240 x 320 screen.
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

using enum ControlKind;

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

// CImageViewerDlg
constexpr ControlTemplate k207[] = {
    {1, DefPushButton, "Close", 80, 140, 50, 14},
};

// CProgressDlg
constexpr ControlTemplate k236[] = {
    {1115, Static, "", 5, 5, 120, 20},
    {1114, Progress, "", 5, 28, 120, 8},
    {1186, Static, "Keep PDA awake while data transmission.", 5, 40, 120, 20},
};

// CInitialSetupDlg
constexpr ControlTemplate k244[] = {
    {-1, Static, "1.  Select COM port that machine is connected through.", 4, 4, 130, 18},
    {-1, Static, "COM Port:", 12, 32, 46, 10},
    {1131, DropList, "COM1:", 61, 30, 49, 98, CF_SORT},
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

constexpr DialogTemplate kDialogs[] = {
    {185, "Input", 135, 74, k185},
    {192, "Note", 135, 144, k192, DF_RESIZABLE},
    {207, "Instruction", 135, 160, k207},
    {236, "", 130, 64, k236, DF_NOCAPTION},
    {244, "Setup", 137, 153, k244},
};

} // namespace

std::span<const DialogTemplate> HandheldDialogs() { return kDialogs; }

} // namespace vm::res
