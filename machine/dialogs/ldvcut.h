#pragma once
// The cut flow of LDV keys on machine models 2 and 3.

#include <QString>

class CKey;
class CKeyLDV;
class QWidget;

namespace vm {

// The cut command's flow for an LDV key: the LDV options, then the wizard
// with their speed, cutter and auto-sense (their pitch is not used). Cancel
// in the options sends nothing. False when the key is no LDV key or the
// options were cancelled.
bool CutLdvKey(QWidget* owner, CKey& key);

// The two-page wizard that sends side A and side B; Finish and Cancel send
// nothing.
void RunLdvWizard(CKeyLDV& key, int speed, const QString& cutter, bool sensed, QWidget* parent);

} // namespace vm
