/*
 * Places a tree control so that it fills the client area below a top edge. That top is either the
 * tree's current top or a margin taken from the font height. The height is clamped to zero when
 * the top lies below the client's bottom.
 */
#include "records/smallscreen.h"

#include <QWidget>
#include <cstdlib>

namespace vm {

void FillTreeBelowItsTop(QWidget& tree, const QSize& client)
{
    const int top = tree.y();
    tree.setGeometry(0, top, client.width(), qMax(0, client.height() - top));
}

// std::abs makes a negative font height give the same margin as the positive one.
int CrmTreeTop(int fontHeight) { return static_cast<int>(std::abs(fontHeight) * 2.833333333333333); }

void PlaceCrmTree(QWidget& tree, const QSize& client, int fontHeight)
{
    const int top = CrmTreeTop(fontHeight);
    tree.setGeometry(0, top, client.width(), qMax(0, client.height() - top));
}

} // namespace vm
