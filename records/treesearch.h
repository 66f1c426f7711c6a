#pragma once
// Tree helpers shared by the customer book, the interchangeable-key groups
// and the reference tables: the search by contained text, sorted insertion
// as the tree control does it, and sibling steps.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace vm {

// The first item, in pre-order from `start` (the first top-level item when
// null) over it, its following siblings and their descendants, whose text
// contains `text` (case as written); nullptr when there is none.
QTreeWidgetItem* FindTreeItemContaining(QTreeWidget* tree, QTreeWidgetItem* start, const QString& text);

// Inserts `item` under `parent` (top level when null) before the first child
// whose text sorts after its own, compared without regard to case.
void InsertSorted(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* item);
// Appends `item` under `parent` (top level when null).
void InsertLast(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* item);

QTreeWidgetItem* NextSibling(QTreeWidgetItem* item);
QTreeWidgetItem* PreviousSibling(QTreeWidgetItem* item);
// 1 for a top-level item, 2 for its children, and so on.
int TreeLevel(const QTreeWidgetItem* item);

} // namespace vm
