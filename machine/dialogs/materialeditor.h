#pragma once
// "Edit..." of the material presets: "mat.ini" in the editor of the system.

#include <QString>

class QWidget;

namespace vm {

// Prepares the file and opens it in the editor, saying so when the file
// cannot be made or written.
void EditMaterialIni(const QString& path, QWidget* owner);

} // namespace vm
