#pragma once
// A spin button with its edit as buddy: each arrow steps the number in the
// edit by one within the spin's range. A number typed by hand is not
// limited by it.

namespace vm {

class Dialog;

void AttachSpin(Dialog& dialog, int spinId, int buddyId, int low, int high);

} // namespace vm
