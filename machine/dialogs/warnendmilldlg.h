#pragma once
// CWarnEndmillDlg: asks before the highest cutting speed is used; tells
// only which button ended it.

#include "framework/dialog.h"
#include "platform/edition.h"

class CWarnEndmillDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 248, IDD_HANDHELD = 247 };
    explicit CWarnEndmillDlg(QWidget* parent = nullptr) : vm::Dialog(vm::IsHandheld() ? IDD_HANDHELD : IDD, parent) {}
};

namespace vm {

// The highest speed (index 3) is selected, whether clicked, typed, taken
// from a preset or restored: the operator is asked, and Cancel takes the
// speed below it, shown at once.
void ConfirmHighestSpeed(Dialog& owner, int& speedIndex);

// The cut options' questions that wait until the dialog shows, each on a
// timer of its own: the stop-change message and the highest speed.
enum CutOptionTimer : int { kStopMessageTimer = 1, kSpeedWarningTimer = 2 };
// Asks the question of one of these timers once; false for another timer.
bool OnCutOptionTimer(Dialog& owner, int id, int& speedIndex);

} // namespace vm
