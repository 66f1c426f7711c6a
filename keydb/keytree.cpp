#include "keydb/keytree.h"

#include "framework/profile.h"
#include "keydb/keyfolders.h"
#include "keymodel/key.h"

#include <algorithm>
#include <vector>

namespace vm {

int ImageForKeyType(int type)
{
    switch (type) {
    case CKey::TypeBitDouble:
    case CKey::TypeBitSingle:
        return ImageFlatKey;
    case CKey::TypeTibbe:
        return ImageTibbe;
    case CKey::TypeDimple:
        return ImageDimple;
    case CKey::TypeTubular:
        return ImageTubular;
    default:
        return ImageOtherKey;
    }
}

BlankMakerFilter BlankMakerFilter::FromProfile(const Profile& profile)
{
    const QString section = QStringLiteral("FavoriteBlankMaker");
    BlankMakerFilter f;
    f.silca = profile.GetInt(section, QStringLiteral("Silca"), 1) != 0;
    f.ilco = profile.GetInt(section, QStringLiteral("Ilco"), 1) != 0;
    f.jma = profile.GetInt(section, QStringLiteral("JMA"), 1) != 0;
    f.keyLine = profile.GetInt(section, QStringLiteral("KeyLine"), 1) != 0;
    return f;
}

bool BlankMakerFilter::Excludes(const QString& folderName) const
{
    const QString upper = folderName.toUpper();
    return (!silca && upper == u"SILCA") || (!ilco && upper == u"ILCO") || (!jma && upper == u"JMA")
           || (!keyLine && upper == u"KEYLINE");
}

bool BlankMakerFilter::LetterExcludes(const QString& folderName) const
{
    static const QStringList kMakers{QStringLiteral("CLOVER"), QStringLiteral("FUKI"),    QStringLiteral("MINIT"),
                                     QStringLiteral("SILCA"),  QStringLiteral("KEYLINE"), QStringLiteral("JMA"),
                                     QStringLiteral("ILCO")};
    if (letters.isEmpty() || folderName.isEmpty() || !folderName.front().isLetter())
        return false;
    if (kMakers.contains(folderName.toUpper()))
        return false;
    return !letters.contains(folderName.front());
}

// A folder or key file found by the walk, before it becomes an item.
struct KeyTreeNode {
    QString name;  // as on disk
    QString text;  // as shown
    QString path;
    bool folder = false;
    bool loaded = false;
    int type = 0;
    std::vector<KeyTreeNode> children;
};

namespace {

void Walk(const QString& folderPath, std::vector<KeyTreeNode>& out, const BlankMakerFilter& filter, bool search,
          const QString& upperText, int depth = 0);
QString FileNameOf(const QStandardItem* item);

} // namespace

KeyTree::KeyTree(QString rootFolder) : m_root(std::move(rootFolder))
{
    m_model.setColumnCount(1);
}

void KeyTree::Clear()
{
    m_model.clear();
    m_model.setColumnCount(1);
}

QStandardItem* KeyTree::NewItem(const QString& text, int data, int image) const
{
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(data, ItemDataRole);
    item->setData(image, ImageRole);
    if (image >= 0 && image < m_icons.size())
        item->setData(m_icons[image], Qt::DecorationRole);
    return item;
}

QStandardItem* KeyTree::TopLevelItem(int row) const
{
    return m_model.item(row);
}

int KeyTree::ItemData(const QStandardItem* item)
{
    return item ? item->data(ItemDataRole).toInt() : 0;
}

void KeyTree::SetExpanded(QStandardItem* item, bool expanded)
{
    if (item && IsExpanded(item) != expanded)
        item->setData(expanded, ExpandedRole);
}

bool KeyTree::IsExpanded(const QStandardItem* item)
{
    return item && item->data(ExpandedRole).toBool();
}

void KeyTree::FillKeyTree(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter)
{
    Fill(folder, parent, filter, false, {});
}

void KeyTree::FillSearchTree(const QString& folder, QStandardItem* parent, const QString& text,
                             const BlankMakerFilter& filter)
{
    Fill(folder, parent, filter, true, text.toUpper());
}

namespace {

void Walk(const QString& folderPath, std::vector<KeyTreeNode>& out, const BlankMakerFilter& filter, bool search,
          const QString& upperText, int depth)
{
    for (FolderEntry& e : ListFolder(folderPath)) {
        if (e.kind == FolderEntry::Folder) {
            if (filter.Excludes(e.name) || (depth > 0 && filter.LetterExcludes(e.name)))
                continue;
            KeyTreeNode node;
            node.folder = true;
            node.text = e.name;
            node.path = folderPath + e.name + u'/';
            Walk(node.path, node.children, filter, search, upperText, depth + 1);
            node.name = std::move(e.name);
            out.push_back(std::move(node));
        } else if (e.kind == FolderEntry::File && e.name.contains(CKey::GetFileExtension())) {
            const qsizetype dot = e.name.indexOf(u'.');
            QString text = dot < 0 ? e.name : e.name.left(dot);
            if (search && !text.toUpper().contains(upperText))
                continue;
            KeyTreeNode node;
            node.text = std::move(text);
            node.path = folderPath + e.name;
            node.name = std::move(e.name);
            out.push_back(std::move(node));
        }
    }
}

void CollectKeyFiles(std::vector<KeyTreeNode>& nodes, std::vector<KeyTreeNode*>& keys)
{
    for (KeyTreeNode& n : nodes) {
        if (n.folder)
            CollectKeyFiles(n.children, keys);
        else
            keys.push_back(&n);
    }
}

} // namespace

void KeyTree::Fill(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter, bool search,
                   const QString& upperText)
{
    KeyTreeNode top;
    top.folder = true;
    Walk(folder, top.children, filter, search, upperText);

    std::vector<KeyTreeNode*> keys;
    CollectKeyFiles(top.children, keys);
    for (KeyTreeNode* n : keys) {
        // Only the type is needed; the key is read whole so that a damaged
        // file is left out.
        if (const std::unique_ptr<CKey> key = CKey::LoadFromFile(n->path)) {
            n->loaded = true;
            n->type = key->m_nType;
        }
    }

    AddItems(top, parent ? parent : m_model.invisibleRootItem(), search);
}

void KeyTree::AddItems(KeyTreeNode& node, QStandardItem* into, bool search)
{
    std::vector<KeyTreeNode*> order;
    order.reserve(node.children.size());
    for (KeyTreeNode& c : node.children)
        if (c.folder || c.loaded)
            order.push_back(&c);
    // Sorted as the tree control sorts: by text without regard to case; the
    // file name keeps the order fixed between equal texts.
    std::sort(order.begin(), order.end(), [](const KeyTreeNode* a, const KeyTreeNode* b) {
        if (const int c = a->text.compare(b->text, Qt::CaseInsensitive))
            return c < 0;
        if (const int c = a->text.compare(b->text))
            return c < 0;
        return a->name < b->name;
    });

    QList<QStandardItem*> items;
    items.reserve(static_cast<qsizetype>(order.size()));
    for (KeyTreeNode* c : order) {
        if (c->folder) {
            QStandardItem* item = NewItem(c->text, ItemFolder, ImageFolder);
            if (search)
                item->setData(true, ExpandedRole);
            items.push_back(item);
        } else {
            QStandardItem* item = NewItem(c->text, ItemKeyFile, ImageForKeyType(c->type));
            item->setData(c->name, FileNameRole);
            items.push_back(item);
        }
    }
    if (items.isEmpty())
        return;
    // One insertion per level, and from the top down: items put below an
    // item that is not in the model yet would never learn their model.
    into->appendRows(items);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (order[static_cast<size_t>(i)]->folder)
            AddItems(*order[static_cast<size_t>(i)], items[i], search);
}

QString KeyTree::GetItemPath(const QStandardItem* item) const
{
    if (!item)
        return {};
    std::vector<const QStandardItem*> chain;
    for (const QStandardItem* i = item; i; i = i->parent())
        chain.push_back(i);
    QString path = m_root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QStandardItem* i = *it;
        if (IsKeyFileItem(i)) {
            path += FileNameOf(i);
            if (i != item)
                path += u'/';
        } else {
            path += i->text() + u'/';
        }
    }
    return path;
}

QStandardItem* KeyTree::FindItemByPath(const QString& path) const
{
    if (m_root.isEmpty() || !path.startsWith(m_root))
        return nullptr;
    const QString rest = path.mid(m_root.size());
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return nullptr;
    const bool folderPath = rest.endsWith(u'/');
    QStandardItem* at = m_model.invisibleRootItem();
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const bool wantFolder = p + 1 < parts.size() || folderPath;
        QStandardItem* found = nullptr;
        for (int r = 0; r < at->rowCount() && !found; ++r) {
            QStandardItem* c = at->child(r);
            if (wantFolder ? IsFolderItem(c) && c->text() == parts[p]
                           : IsKeyFileItem(c) && FileNameOf(c) == parts[p])
                found = c;
        }
        if (!found)
            return nullptr;
        at = found;
    }
    return at;
}

namespace {

QString FileNameOf(const QStandardItem* item)
{
    const QString fileName = item->data(FileNameRole).toString();
    return fileName.isEmpty() ? item->text() + u'.' + CKey::GetFileExtension() : fileName;
}

QStandardItem* NextSibling(const QStandardItemModel& model, QStandardItem* item)
{
    QStandardItem* parent = item->parent();
    const int row = item->row() + 1;
    return parent ? parent->child(row) : model.item(row);
}

QStandardItem* Visit(const QStandardItemModel& model, QStandardItem* start, const QString& text)
{
    for (QStandardItem* it = start; it; it = NextSibling(model, it)) {
        if (it->text().contains(text))
            return it;
        if (it->hasChildren())
            if (QStandardItem* found = Visit(model, it->child(0), text))
                return found;
    }
    return nullptr;
}

} // namespace

QStandardItem* KeyTree::FindItemContaining(QStandardItem* start, const QString& text) const
{
    if (!start)
        start = m_model.item(0);
    return start ? Visit(m_model, start, text) : nullptr;
}

QStandardItem* KeyTree::NearestFolderItem(QStandardItem* item)
{
    while (item && !IsFolderItem(item))
        item = item->parent();
    return item;
}

} // namespace vm
