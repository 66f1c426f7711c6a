#pragma once
// The cut flow of LDV keys on machine models 2 and 3.

#include <QString>

class CKey;
class CKeyLDV;
class QWidget;

namespace vm {

// The two-page wizard that sends side A and side B; Finish and Cancel send
// nothing.
void RunLdvWizard(CKeyLDV& key, int speed, const QString& cutter, bool sensed, QWidget* parent);

} // namespace vm
