#pragma once
// An item of the key trees and the model that holds them. An item keeps one
// copy of what it stands for: its name as on disk (file-system bytes kept,
// see platform/filenames.h), how much of it is shown, what it is, its image
// and whether it is open. Text, icon and file name are made from these when
// asked; a QStandardItem would hold each as a value of its own.

#include <QIcon>
#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>

#include <cstdint>

namespace vm {

// Item data: what an item stands for.
enum KeyItemData { ItemKeyFile = 1, ItemFolder = 2, ItemKeyInfo = 4 };

enum KeyTreeRole {
    ItemDataRole = Qt::UserRole + 1,
    ImageRole,
    FileNameRole,  // a key item's file name as it is on disk
    ExpandedRole,  // the view shows the item's children
};

class KeyTreeItem : public QStandardItem {
public:
    static constexpr int Type = QStandardItem::UserType + 26;

    // The item shows the first textLength units of the name (all of it when
    // negative), with a mark for each byte of the name that is not text.
    KeyTreeItem(QString name, int data, int image, qsizetype textLength = -1);

    int type() const override { return Type; }
    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // A folder's or key file's name as on disk; a line's text.
    const QString& Name() const { return m_name; }
    // Whether what the item shows holds the text (case as written), without
    // making the text it shows.
    bool ShowsText(QStringView part) const;
    int Data() const { return m_data; }
    int Image() const { return m_image; }
    bool Expanded() const { return m_expanded; }
    // A folder whose items a fill has not delivered yet; its fill number.
    bool AwaitingItems() const { return m_fillId >= 0; }
    std::int32_t FillId() const { return m_fillId; }
    void SetFillId(std::int32_t id) { m_fillId = id; }
    void SetExpandedQuietly(bool expanded) { m_expanded = expanded; }

private:
    QString m_name;
    std::int32_t m_textLength;
    std::int32_t m_fillId = -1;
    std::uint8_t m_data;
    std::int8_t m_image;
    bool m_expanded = false;
    bool m_rawBytes;  // the name holds bytes that are not text
};

// The model of one key tree; the trees' image list lives here once.
class KeyTreeModel : public QStandardItemModel {
public:
    explicit KeyTreeModel(QObject* parent = nullptr);
    void SetIcons(const QList<QIcon>& icons) { m_icons = icons; }
    QIcon Icon(int image) const { return image >= 0 && image < m_icons.size() ? m_icons[image] : QIcon(); }

private:
    QList<QIcon> m_icons;
};

} // namespace vm
