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
