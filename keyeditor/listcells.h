#pragma once
// The report lists of steps 2 and 3: two columns of fixed widths, rows
// selected whole, and an edit laid over a cell to change it in place.

#include <QRect>

class QTreeWidget;
class QWidget;

namespace vm {

void SetUpCellList(QTreeWidget* list, int firstWidth, int secondWidth);
// The list's height for a number of rows: 13 pixels a row, the borders,
// the horizontal scroll bar and one more row.
int CellListHeight(const QTreeWidget* list, int rows);
// Where a cell of a row lies in the coordinates of the list's parent.
QRect CellRect(const QTreeWidget* list, int row, int column);
// Lays the edit over a cell (taller by `extra` pixels) and shows it.
void PlaceEditOverCell(QWidget* edit, const QTreeWidget* list, int row, int column, int extra = 0);
// The first selected row, -1 for none.
int SelectedRow(const QTreeWidget* list);

} // namespace vm
