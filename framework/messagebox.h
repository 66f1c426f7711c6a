#pragma once
// The application's message box: the Prompter seam with the application's
// title as caption and the icon the class library adds when none is given
// (exclamation for OK and OK/Cancel boxes, question for Yes/No boxes).

#include "framework/seams.h"

namespace vm {

int AppMessageBox(const QString& text, unsigned type = MB_OK, QWidget* owner = nullptr);
// A string-table text.
int AppMessageBox(int stringId, unsigned type = MB_OK, QWidget* owner = nullptr);

// The application title (string 57344 of the build).
QString AppTitle();

} // namespace vm
