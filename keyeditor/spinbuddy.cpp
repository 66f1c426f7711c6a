/*
 * Ties a spin button to its buddy edit so that each arrow moves the edit's number by one, kept
 * within low to high.
 */
#include "keyeditor/spinbuddy.h"

#include "framework/dialog.h"
#include "widgets/spinbutton.h"
#include "platform/cnumber.h"

#include <QtGlobal>

namespace vm {

void AttachSpin(Dialog& dialog, int spinId, int buddyId, int low, int high)
{
    auto* spin = dialog.SubclassItem<SpinButton>(spinId);
    if (!spin)
        return;
    QObject::connect(spin, &SpinButton::stepped, &dialog, [&dialog, buddyId, low, high](int direction) {
        // For example, with a range of 1 to 8 and the edit showing 8, a step up gives 9, which is
        // held at 8.
        const int value = qBound(low, CAtoi(dialog.ItemText(buddyId)) + direction, high);
        dialog.SetItemText(buddyId, QString::number(value));
    });
}

} // namespace vm
