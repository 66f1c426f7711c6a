#pragma once
// The tree control of the key database: a view of one KeyTree's model whose
// expanded items follow the model's ExpandedRole both ways.

#include <QTreeView>

class QLabel;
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
    // A line along the bottom of the tree while it fills (empty: none).
    void SetFillText(const QString& text);
    QString FillText() const;

signals:
    // The user made another item current.
    void currentItemChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ApplyExpansion(const QModelIndex& parent, int first, int last);
    void PlaceFillLine();
    QLabel* m_fillLine = nullptr;
    QStandardItemModel* m_model = nullptr;
    bool m_quiet = false;
};

} // namespace vm
