/*
 * Walks and inserts QTreeWidget items, where top-level items have no parent item and must be
 * reached through the tree itself. IndexIn and SiblingAt hide that difference, and NextSibling and
 * PreviousSibling build on them. FindTreeItemContaining uses NextSibling to walk each run of
 * siblings and recurses into each item's first child.
 */
#include "records/treesearch.h"

#include <QTreeWidget>

namespace vm {
namespace {

int IndexIn(QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    // Top-level items have no parent, so their index comes from the tree.
    return parent ? parent->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
}

QTreeWidgetItem* SiblingAt(QTreeWidgetItem* item, int index)
{
    // A negative index, as PreviousSibling gives for a first item, yields nullptr; so does an
    // index past the end.
    if (index < 0)
        return nullptr;
    if (QTreeWidgetItem* parent = item->parent())
        return index < parent->childCount() ? parent->child(index) : nullptr;
    QTreeWidget* tree = item->treeWidget();
    return tree && index < tree->topLevelItemCount() ? tree->topLevelItem(index) : nullptr;
}

} // namespace

QTreeWidgetItem* NextSibling(QTreeWidgetItem* item)
{
    // An item that belongs to no tree has no siblings.
    return item && item->treeWidget() ? SiblingAt(item, IndexIn(item) + 1) : nullptr;
}

QTreeWidgetItem* PreviousSibling(QTreeWidgetItem* item)
{
    return item && item->treeWidget() ? SiblingAt(item, IndexIn(item) - 1) : nullptr;
}

int TreeLevel(const QTreeWidgetItem* item)
{
    int level = 0;
    for (; item; item = item->parent())
        ++level;
    return level;
}

QTreeWidgetItem* FindTreeItemContaining(QTreeWidget* tree, QTreeWidgetItem* start, const QString& text)
{
    // When start is null and the tree is null or empty, start stays null and the search returns
    // nullptr.
    if (!start)
        start = tree && tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    for (QTreeWidgetItem* item = start; item; item = NextSibling(item)) {
        // Only column 0 is searched. An empty text matches the first item checked.
        if (item->text(0).contains(text))
            return item;
        if (item->childCount() > 0)
            if (QTreeWidgetItem* found = FindTreeItemContaining(tree, item->child(0), text))
                return found;
    }
    return nullptr;
}

void InsertSorted(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* item)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    int at = 0;
    for (; at < count; ++at) {
        QTreeWidgetItem* sibling = parent ? parent->child(at) : tree->topLevelItem(at);
        // The loop stops only at a sibling that sorts strictly after, so a new item goes after
        // existing equal texts. For example, with siblings Alpha, beta and Delta, Beta stops at
        // Delta and is inserted at index 2.
        if (QString::compare(sibling->text(0), item->text(0), Qt::CaseInsensitive) > 0)
            break;
    }
    if (parent)
        parent->insertChild(at, item);
    else
        tree->insertTopLevelItem(at, item);
}

void InsertLast(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* item)
{
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
}

} // namespace vm
