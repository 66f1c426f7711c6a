#pragma once
// The cut command's questions and refusals before a job is sent: the
// one-time port confirmation and the checks the jobs share, each telling
// the operator why not. The rules behind them live with the job builders.

#include "machine/jobs/keyrefusal.h"

#include <QString>

#include <vector>

class CKey;
class QWidget;

namespace vm {

// Whether the operator has confirmed the port, now or earlier: asks once
// with the port as it will be used, and says where to choose another when
// the answer is no.
bool ConfirmCutPort(const QString& port, QWidget* owner);

// The question before a pass whose cutter may reach the clamp. No shows
// that the cut is cancelled and returns false.
bool ConfirmClampTouch(QWidget* owner);

// A key without cuts has no last cut to start from: the message and false.
bool CheckKeyHasCuts(const CKey& key, QWidget* owner);

// The key cannot draw its cutter path with the chosen cutter and pass step
// (a size of the key or the step is out of reach): nothing is sent.
void ReportNoCutterPath(QWidget* owner);

// A cutter that cannot cut the key within its walls at the pass step is
// refused with the message (which names a smaller offered cutter that fits):
// false, and nothing is to be sent.
bool CheckCutterFits(CKey& key, double cutter, double passStep, const std::vector<double>& offered, QWidget* owner);

// A key whose depth labels would change the machine's command: the message
// naming the key and the label, and false. The key file is left as it is.
bool CheckKeyLabels(const CKey& key, QWidget* owner);

// KeyJobRefusal's message for the first check that fails, and false.
bool CheckKeyForJob(const CKey& key, QWidget* owner, KeyUse use = KeyUse::Cut);

} // namespace vm
