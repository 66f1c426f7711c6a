#pragma once
// The fonts the dialogs ask for. "Tahoma" is Wine's face of the same
// metrics where Debian's fonts-wine is installed; elsewhere the request falls
// back to a sans-serif face. Glyphs the face lacks (the Chinese and Korean
// texts) come from an installed CJK face.

#include <QFont>

namespace vm {

// A dialog template's font: face name and size in points.
QFont DialogFont(const char* face, int pointSize);

// The stock default GUI font made with a height in pixels as a font request
// gives it (positive: cell height, negative: character height) and a weight
// (400 normal, 700 bold).
QFont GuiFont(int height, int weight = 400);

} // namespace vm
