#pragma once
// The tree control of the key database: a view of one KeyTree's model whose
// expanded items follow the model's ExpandedRole both ways.

#include <QTreeView>

class QStandardItem;
class QStandardItemModel;

namespace vm {

class KeyTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit KeyTreeView(QWidget* parent = nullptr);

    void SetModel(QStandardItemModel* model);
    QStandardItemModel* Model() const { return m_model; }
    QStandardItem* CurrentItem() const;
    // Makes the item current without telling anyone (the model chose it).
    void ShowCurrent(QStandardItem* item);
    QStandardItem* ItemAt(const QPoint& pos) const;

signals:
    // The user made another item current.
    void currentItemChanged();

private:
    void ApplyExpansion(const QModelIndex& parent, int first, int last);
    QStandardItemModel* m_model = nullptr;
    bool m_quiet = false;
};

} // namespace vm
