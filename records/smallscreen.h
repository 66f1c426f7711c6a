#pragma once
// The customer book and the table dialogs on the handheld's small screen:
// their tree takes the rest of the client area whenever it is resized.

#include <QSize>

class QWidget;

namespace vm {

// The interchangeable-key groups and the reference tables: the tree keeps
// its top edge and takes the full width and the height down to the bottom.
void FillTreeBelowItsTop(QWidget& tree, const QSize& client);

// The customer book: the tree starts below a margin of the system font's
// height times the double just below 17/6, truncated (a height of 18 gives
// 50), and fills the rest.
int CrmTreeTop(int fontHeight);
void PlaceCrmTree(QWidget& tree, const QSize& client, int fontHeight);

} // namespace vm
