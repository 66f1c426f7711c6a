/*
 * Checks lengths typed into dialog controls at OK and refuses bad ones. TakeTypedLength parses a
 * control's text against a range; on any status but Ok, RefuseLength shows the message and selects
 * the text. TakePitch passes list entries and disabled presets through unchanged.
 * TakeCutOptionLengths checks the cutter, then the optional depth, then the pitch, and stops at
 * the first refusal, so the operator sees one message at a time.
 */
#include "machine/dialogs/lengthfield.h"

#include "framework/dialog.h"
#include "framework/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

namespace vm {

void RefuseLength(Dialog& dialog, int id, const QString& message)
{
    AppMessageBox(message, MB_OK, &dialog);
    QWidget* w = dialog.item(id);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    // A combo box without its own line edit gets only the focus and no selection.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

std::optional<TypedLength> TakeTypedLength(Dialog& dialog, int id, const LengthRange& range)
{
    const TypedLength length = ReadTypedLength(dialog.ItemText(id), range);
    if (length.status != TypedLength::Ok) {
        RefuseLength(dialog, id, RefusalMessage(length, range));
        return std::nullopt;
    }
    return length;
}

std::optional<QString> TakePitch(Dialog& dialog, int id)
{
    const QString text = dialog.ItemText(id);
    auto* combo = dialog.itemAs<QComboBox>(id);
    // A list entry counts as one only when ParseMillimetres finds no length in it; an entry that
    // reads as a length is checked like typed text.
    const bool listEntry = combo && combo->findText(text) >= 0 && !ParseMillimetres(text);
    if (listEntry || !dialog.IsItemEnabled(id))
        return text;
    const std::optional<TypedLength> pitch = TakeTypedLength(dialog, id, MachineRange(quantity::Size));
    if (!pitch)
        return std::nullopt;
    return pitch->text;
}

std::optional<CutOptionLengths> TakeCutOptionLengths(Dialog& dialog, bool withDepth)
{
    constexpr int kCutter = 1004, kDepth = 1191, kPitch = 1099;
    CutOptionLengths lengths;
    const std::optional<TypedLength> cutter = TakeTypedLength(dialog, kCutter, MachineRange(quantity::Size));
    if (!cutter)
        return std::nullopt;
    lengths.cutter = *cutter;
    // With withDepth false, depth stays empty; otherwise the assignment inside the condition both
    // stores the result and tests it.
    if (withDepth && !(lengths.depth = TakeTypedLength(dialog, kDepth, MachineRange(quantity::Depth))))
        return std::nullopt;
    const std::optional<QString> pitch = TakePitch(dialog, kPitch);
    if (!pitch)
        return std::nullopt;
    lengths.pitch = *pitch;
    return lengths;
}

} // namespace vm
