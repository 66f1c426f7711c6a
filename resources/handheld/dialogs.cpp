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

constexpr DialogTemplate kDialogs[] = {
    {185, "Input", 135, 74, k185},
    {192, "Note", 135, 144, k192, DF_RESIZABLE},
    {207, "Instruction", 135, 160, k207},
    {236, "", 130, 64, k236, DF_NOCAPTION},
};

} // namespace

std::span<const DialogTemplate> HandheldDialogs() { return kDialogs; }

} // namespace vm::res
