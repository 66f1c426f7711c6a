#pragma once
// The message boxes and modal dialogs of the user interface as the default
// Prompter and DialogRunner. Every program with windows installs them once at
// start; the layers below the widgets ask through the seams only.

namespace vm {

void InstallWidgetSeams();

} // namespace vm
