#pragma once
// The cut command of the key database without its dialog: which flow cuts
// the key, the one-time port confirmation, and the questions the jobs share.

#include <QString>

#include <vector>

class CKey;
class QWidget;

namespace vm {

enum class CutFlow { None, ModelK2, Flat, Dimple, Tibbe, Tubular, Ldv };

// The flow for a machine model and key type.
CutFlow CutFlowFor(int model, int keyType);

// Whether the operator has confirmed the port, now or earlier: asks once
// with the port as it will be used, and says where to choose another when
// the answer is no.
bool ConfirmCutPort(const QString& port, QWidget* owner);

// The port as the flat and laser job sends to it: upper-cased; a device path
// of this system keeps its case.
QString FlatJobPortName(const QString& port);

// The question before a pass whose cutter may reach the clamp. No shows
// that the cut is cancelled and returns false.
bool ConfirmClampTouch(QWidget* owner);

// A key without cuts has no last cut to start from: the message and false.
bool CheckKeyHasCuts(const CKey& key, QWidget* owner);
QString NoCutsText();

// The key cannot draw its cutter path with the chosen cutter and pass step
// (a size of the key or the step is out of reach): nothing is sent.
void ReportNoCutterPath(QWidget* owner);

// A cutter that cannot cut the key within its walls at the pass step is
// refused with the message (which names a smaller offered cutter that fits):
// false, and nothing is to be sent.
bool CheckCutterFits(CKey& key, double cutter, double passStep, const std::vector<double>& offered, QWidget* owner);
QString NoCutterPathText();

// A key whose depth labels would change the machine's command: the message
// naming the key and the label, and false. The key file is left as it is.
bool CheckKeyLabels(const CKey& key, QWidget* owner);

// Before any job is built from the key: numbers no key can have, then its
// depth labels; the message naming the field and false for the first that
// fails. A program stored or decoded takes a key still being described (no
// width or cut positions entered yet) as it stands; a cut does not.
enum class KeyUse { Cut, Program };
bool CheckKeyForJob(const CKey& key, QWidget* owner, KeyUse use = KeyUse::Cut);

} // namespace vm
