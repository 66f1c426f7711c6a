#pragma once
// Captions that do not fit where their control draws them, at the
// control's own font: push buttons (the owner-drawn ones by their caption
// area), check boxes and radio buttons, texts (a wrapping text as it wraps,
// and no word wider than its place), group box titles, the chosen item of a
// drop-down, tabs and the items of a menu or soft-key bar.

#include <QStringList>

class QWidget;

namespace vm::test {

QStringList CaptionFaults(QWidget& window);

} // namespace vm::test
