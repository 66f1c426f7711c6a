#pragma once
// The key database's clamp origin and depth calibration commands.

#include <QString>

class QWidget;

namespace vm {

class CommandTarget;

enum : int {
    ID_VISE_ORIGIN = 32796,       // "夹具基准点设置..."
    ID_DEPTH_CALIBRATION = 32872, // "深度校正..."
};

// Runs the clamp origin setting; the dialog reads and writes the profile.
void RunViseOrigin(QWidget* parent);
// Runs the depth calibration with MACHINING/DEPTH_CALIBRATION (read default
// "-0.10") shown as "%.2fmm", and stores the dialog's text there on OK.
void RunDepthCalibration(QWidget* parent);

// Binds both commands on a command target (the key database dialog), the
// dialogs opening over `parent`.
void BindClampCommands(CommandTarget& target, QWidget* parent);

} // namespace vm
