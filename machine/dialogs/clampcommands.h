#pragma once
// The key database's clamp origin (32796) and depth calibration (32872)
// commands.

#include <QString>

class QWidget;

namespace vm {

// Runs the clamp origin setting; the dialog reads and writes the profile.
void RunViseOrigin(QWidget* parent);
// Runs the depth calibration with MACHINING/DEPTH_CALIBRATION (read default
// "-0.10") shown as "%.2fmm", and stores the dialog's text there on OK.
void RunDepthCalibration(QWidget* parent);

} // namespace vm
