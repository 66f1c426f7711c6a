/*
 * Builds key tree items that keep only the name on disk, the shown length, the item kind, the
 * image index and the open state. Text, tooltip, icon, flags and file name are produced from these
 * in data. The icon comes from the KeyTreeModel that holds the item.
 */
#include "keydb/keytreeitem.h"

#include "platform/filenames.h"

namespace vm {
namespace {

// QStandardItem keeps its flags as the value of this role.
constexpr int kFlagsRole = Qt::UserRole - 1;

} // namespace

KeyTreeItem::KeyTreeItem(QString name, int data, int image, qsizetype textLength)
    : m_name(std::move(name)),
      m_textLength(std::int32_t(textLength < 0 || textLength > m_name.size() ? m_name.size() : textLength)),
      m_data(std::uint8_t(data)),
      m_image(std::int8_t(image)),
      m_rawBytes(HasRawFileBytes(m_name))
{
}

bool KeyTreeItem::ShowsText(QStringView part) const
{
    // Only a name with raw bytes needs the shown text made; otherwise its prefix is searched as it
    // stands.
    if (m_rawBytes)
        return DisplayFileName(QStringView(m_name).left(m_textLength)).contains(part);
    return QStringView(m_name).left(m_textLength).contains(part);
}

QVariant KeyTreeItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return DisplayFileName(QStringView(m_name).left(m_textLength));
    case Qt::ToolTipRole:
        // An information line is wider than the tree in longer languages:
        // its value stays readable.
        if (m_data == ItemKeyInfo)
            return DisplayFileName(QStringView(m_name).left(m_textLength));
        return {};
    case Qt::DecorationRole:
        if (const auto* m = dynamic_cast<const KeyTreeModel*>(model()))
            return m->Icon(m_image);
        return {};
    case kFlagsRole:
        // Flags are fixed at enabled and selectable, so no item is editable.
        return int(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    case ItemDataRole:
        return int(m_data);
    case ImageRole:
        return int(m_image);
    case FileNameRole:
        return m_data == ItemKeyFile ? QVariant(m_name) : QVariant();
    case ExpandedRole:
        return m_expanded;
    default:
        return QStandardItem::data(role);
    }
}

void KeyTreeItem::setData(const QVariant& value, int role)
{
    if (role == ExpandedRole) {
        // The open state is kept in the member, not in the item's values, and views are told only
        // on a real change.
        if (m_expanded != value.toBool()) {
            m_expanded = value.toBool();
            emitDataChanged();
        }
        return;
    }
    QStandardItem::setData(value, role);
}

KeyTreeModel::KeyTreeModel(QObject* parent) : QStandardItemModel(parent)
{
    setColumnCount(1);
}

} // namespace vm
