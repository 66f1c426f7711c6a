#pragma once
// Captions that do not fit where their control draws them in a window as
// shown: besides what the templates' common measure looks at (push buttons,
// check boxes, radio buttons, texts, group box titles), the owner-drawn
// buttons by their caption area and font, the chosen item of a drop-down,
// tabs and the items of a menu or soft-key bar.

#include <QStringList>

class QWidget;

namespace vm::test {

QStringList CaptionFaults(QWidget& window);

} // namespace vm::test
