/*
 * Mirrors the model's ExpandedRole both ways. When the user expands or collapses an item, the view
 * writes the role through KeyTree::SetExpanded. When rows are inserted or that role changes,
 * ApplyExpansion makes the view match the role. The m_quiet flag ties the two directions together:
 * while the view itself changes expansion, the current index or the focus, the expanded, collapsed
 * and current-changed handlers do nothing. So only the user's own actions write the role or emit
 * currentItemChanged. A lazily made label can also lie across the bottom of the viewport while the
 * tree fills.
 */
#include "browser/keytreeview.h"

#include "keydb/keytree.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>

namespace vm {

KeyTreeView::KeyTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);  // keeps twenty thousand items quick
    // A line longer than the tree is wide (a key's information in a longer
    // language) stays whole: the column grows and the tree scrolls sideways.
    header()->setStretchLastSection(false);
    // Each column is as wide as its longest line, so long lines are never cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Only expansion the user makes reaches the model; ApplyExpansion sets m_quiet so its own
    // setExpanded calls are not written back.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_quiet && m_model)
            KeyTree::SetExpanded(m_model->itemFromIndex(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_quiet && m_model)
            KeyTree::SetExpanded(m_model->itemFromIndex(index), false);
    });
}

void KeyTreeView::SetModel(QStandardItemModel* model)
{
    m_model = model;
    setModel(model);
    // Current changes made by ShowCurrent, ApplyExpansion or focusInEvent run with m_quiet set and
    // emit nothing.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_quiet)
            emit currentItemChanged();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { ApplyExpansion(parent, first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // An empty roles list means any role may have changed, so the rows are synced then
                // too.
                if (roles.isEmpty() || roles.contains(ExpandedRole))
                    ApplyExpansion(topLeft.parent(), topLeft.row(), bottomRight.row());
            });
    // Brings the whole existing tree in line with the model; on an empty model the range is 0..-1
    // and nothing runs.
    ApplyExpansion({}, 0, model->rowCount() - 1);
}

// Walks every row in first..last and all their descendants, including children of collapsed items.
// The earlier quiet state is saved and put back, so a nested call does not clear the flag while an
// outer call still needs it.
void KeyTreeView::ApplyExpansion(const QModelIndex& parent, int first, int last)
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    for (int r = first; r <= last; ++r) {
        const QModelIndex index = m_model->index(r, 0, parent);
        const bool expand = index.data(ExpandedRole).toBool();
        if (isExpanded(index) != expand)
            setExpanded(index, expand);
        if (m_model->hasChildren(index))
            ApplyExpansion(index, 0, m_model->rowCount(index) - 1);
    }
    m_quiet = wasQuiet;
}

QStandardItem* KeyTreeView::CurrentItem() const
{
    return m_model ? m_model->itemFromIndex(currentIndex()) : nullptr;
}

// A null item clears the selection; otherwise the item becomes current and is scrolled into view,
// with no signal emitted.
void KeyTreeView::ShowCurrent(QStandardItem* item)
{
    m_quiet = true;
    if (item) {
        setCurrentIndex(item->index());
        scrollTo(item->index());
    } else {
        selectionModel()->clear();
    }
    m_quiet = false;
}

// Taking the focus with no item current, the view would make its first item
// current and so tell of a choice nobody made, in place of the selection a
// filling tree or a key handed over is still waiting to make.
void KeyTreeView::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    QTreeView::focusInEvent(event);
    // Only a current index that focus-in itself created is undone, and NoUpdate leaves the
    // selection as it was.
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_quiet = wasQuiet;
}

// An empty text hides the label but keeps it. The label is made on first use with tooltip colours,
// so it stands out from the rows.
void KeyTreeView::SetFillText(const QString& text)
{
    if (text.isEmpty()) {
        if (m_fillLine)
            m_fillLine->hide();
        return;
    }
    if (!m_fillLine) {
        m_fillLine = new QLabel(this);
        m_fillLine->setAutoFillBackground(true);
        m_fillLine->setMargin(2);
        QPalette p = m_fillLine->palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        m_fillLine->setPalette(p);
    }
    m_fillLine->setText(text);
    PlaceFillLine();
    m_fillLine->show();
}

QString KeyTreeView::FillText() const
{
    // Empty both before any fill text was set and while the label is hidden.
    return m_fillLine && !m_fillLine->isHidden() ? m_fillLine->text() : QString();
}

void KeyTreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    PlaceFillLine();
}

// Pins the label to the viewport's bottom edge at full viewport width and its own hint height. It
// is raised over the viewport and placed again on every resize.
void KeyTreeView::PlaceFillLine()
{
    if (!m_fillLine)
        return;
    const QRect area = viewport()->geometry();
    const int h = m_fillLine->sizeHint().height();
    m_fillLine->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
    m_fillLine->raise();
}

QStandardItem* KeyTreeView::ItemAt(const QPoint& pos) const
{
    return m_model ? m_model->itemFromIndex(indexAt(pos)) : nullptr;
}

} // namespace vm
