#pragma once
// Picture controls whose picture the dialog chooses while it runs.

namespace vm {

class Dialog;

// Shows resource picture `number` in picture control `id` (a missing picture
// shows as empty) and remembers the number.
void ShowPicture(Dialog& dialog, int id, int number);
// The number shown: the last one set, else the template's.
int ShownPicture(const Dialog& dialog, int id);

} // namespace vm
