#pragma once
// Fonts of the key drawing. Each is asked for by family with the system's
// general font behind it, so a machine without the family still draws text.

#include <QFont>
#include <QString>

namespace vm {

// The system's general font at a pixel height (at least 1) and weight
// (400 normal, 700 bold).
QFont DefaultGuiFont(int height, int weight);
// The named family, falling back to the general font.
QFont KeyFont(const QString& family, int height, int weight);

} // namespace vm
