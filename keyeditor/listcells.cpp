/*
 * Helpers for two-column lists whose values are edited through a separate widget placed over a
 * cell. They set up the list, size it by row count, find a cell's rectangle in the parent's
 * coordinates and find the selected row.
 */
#include "keyeditor/listcells.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

namespace vm {

void SetUpCellList(QTreeWidget* list, int firstWidth, int secondWidth)
{
    if (!list)
        return;
    list->setColumnCount(2);
    list->setColumnWidth(0, firstWidth);
    list->setColumnWidth(1, secondWidth);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid lightgray; height: 12px; }"));
}

int CellListHeight(const QTreeWidget* list, int rows)
{
    const int border = list ? list->frameWidth() : 2;
    const int scroll = list ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    // Each row counts 13 pixels, plus one extra row's height, both frames and a scroll bar. For
    // example, 14 rows with no list give 14·13 + 2·2 + 16 + 13 = 215.
    return rows * 13 + 2 * border + scroll + 13;
}

QRect CellRect(const QTreeWidget* list, int row, int column)
{
    // A null list or a row out of range gives an empty rectangle.
    if (!list || row < 0 || row >= list->topLevelItemCount())
        return {};
    QRect r = list->visualItemRect(list->topLevelItem(row));
    r.setLeft(list->header()->sectionViewportPosition(column));
    r.setWidth(list->columnWidth(column));
    // The cell is mapped from viewport coordinates to the list's parent, where an edit that shares
    // that parent is positioned.
    const QPoint topLeft = list->viewport()->mapTo(list->parentWidget(), r.topLeft());
    return {topLeft, r.size()};
}

void PlaceEditOverCell(QWidget* edit, const QTreeWidget* list, int row, int column, int extra)
{
    if (!edit)
        return;
    QRect r = CellRect(list, row, column);
    // The extra pixels only grow the height below the cell; the top stays aligned with it.
    r.setHeight(r.height() + extra);
    edit->setGeometry(r);
    edit->raise();
    edit->show();
}

int SelectedRow(const QTreeWidget* list)
{
    if (!list)
        return -1;
    // The current item wins when it is selected. Otherwise the lowest selected row is returned,
    // since extended selection can select several.
    if (QTreeWidgetItem* current = list->currentItem(); current && current->isSelected())
        return list->indexOfTopLevelItem(current);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

} // namespace vm
