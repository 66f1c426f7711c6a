#pragma once
// The system's file dialog as each edition shows it. On the handheld's small
// screen it keeps what the handheld's own save dialog shows: the folder, its
// files, the name and the type, on the whole screen.

class QFileDialog;

namespace vm {

void PrepareFileDialog(QFileDialog& dialog);

} // namespace vm
