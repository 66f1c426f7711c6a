#pragma once
// The check a dialog makes at OK of a length the operator typed for the
// machine: a text that is not a number, or a value the machine cannot be
// sent, is refused in words, with the focus back on the control.

#include "machine/link/machinelength.h"

#include <optional>

namespace vm {

class Dialog;

// The length in control id, read with the range; nothing after the
// operator was told why not.
std::optional<TypedLength> TakeTypedLength(Dialog& dialog, int id, const LengthRange& range);

// The side step at OK: a list entry that is no length ("Single Cut") or the
// text of a preset (the control disabled) as it stands; otherwise a length
// the operator typed, refused as above. Nothing when refused.
std::optional<QString> TakePitch(Dialog& dialog, int id);

// The cut options' lengths at OK, each checked as above before any is
// used: the cutter, the cutting depth (only when the dialog shows one) and
// the side step, in the controls every cut-option dialog uses for them.
struct CutOptionLengths {
    TypedLength cutter;
    std::optional<TypedLength> depth;
    QString pitch;
};
std::optional<CutOptionLengths> TakeCutOptionLengths(Dialog& dialog, bool withDepth);

// Tells the operator why the length in control id cannot be taken and puts
// the focus and selection there.
void RefuseLength(Dialog& dialog, int id, const QString& message);

} // namespace vm
