/*
 * Keeps one key tree's item model and fills it from walks of key folders. Fill runs the walk here
 * and adds each batch completely, 512 entries per insertion, before the walk goes on. StartFill
 * hands the walk to a KeyTreeFill worker instead: its wake callback runs OnWake, and AddArrived
 * moves the taken batches into a backlog and adds them under a 12 ms budget, queueing itself again
 * until the backlog is empty. Batches find their parent by folder id: 0 is the fill's top, and
 * every folder item made during a fill waits in m_awaiting until its batch completes. m_generation
 * changes on Clear, so calls tied to an earlier fill do nothing.
 */
#include "keydb/keytree.h"

#include "keydb/keyfolders.h"
#include "keydb/keytreefill.h"
#include "keymodel/key.h"

#include <QElapsedTimer>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace vm {
namespace {

// At most this many items go into the model in one insertion, and the
// background fill adds items for at most this long before the thread may
// paint again.
constexpr std::size_t kEntriesPerInsert = 512;
constexpr qint64 kAddBudgetMs = 12;

// Accessors try this first and fall back to item data roles for items of any other type.
KeyTreeItem* AsItem(const QStandardItem* item)
{
    return item && item->type() == KeyTreeItem::Type ? static_cast<KeyTreeItem*>(const_cast<QStandardItem*>(item))
                                                    : nullptr;
}

QString FileNameOf(const QStandardItem* item);

} // namespace

KeyTree::KeyTree(QString rootFolder) : m_root(std::move(rootFolder)) {}

KeyTree::~KeyTree()
{
    // The worker goes first: it may still post to the model.
    m_fill.reset();
}

void KeyTree::Clear()
{
    m_fill.reset();
    // Advancing the generation turns any OnWake already queued, and any progress call in flight,
    // into a no-op.
    ++m_generation;
    m_backlog.clear();
    m_awaiting.clear();
    m_fillTop = nullptr;
    m_topAwaiting = false;
    m_model.clear();
    // clear() also drops the columns, so the single column is restored.
    m_model.setColumnCount(1);
}

QStandardItem* KeyTree::NewItem(const QString& text, int data, int image) const
{
    // The item's text is the file name, but only text.size() units of it are shown: text "F1"
    // gives textLength 2.
    if (data == ItemKeyFile)
        return NewKeyFileItem(text + u'.' + CKey::GetFileExtension(), text.size(), image);
    return new KeyTreeItem(text, data, image);
}

QStandardItem* KeyTree::NewKeyFileItem(const QString& fileName, qsizetype textLength, int image)
{
    return new KeyTreeItem(fileName, ItemKeyFile, image, textLength);
}

QStandardItem* KeyTree::TopLevelItem(int row) const
{
    return m_model.item(row);
}

int KeyTree::ItemData(const QStandardItem* item)
{
    if (const KeyTreeItem* k = AsItem(item))
        return k->Data();
    return item ? item->data(ItemDataRole).toInt() : 0;
}

void KeyTree::SetExpanded(QStandardItem* item, bool expanded)
{
    if (item && IsExpanded(item) != expanded)
        item->setData(expanded, ExpandedRole);
}

bool KeyTree::IsExpanded(const QStandardItem* item)
{
    if (const KeyTreeItem* k = AsItem(item))
        return k->Expanded();
    return item && item->data(ExpandedRole).toBool();
}

bool KeyTree::AwaitsItems(const QStandardItem* item) const
{
    // The top level has no KeyTreeItem of its own, so a flag answers for it.
    if (!item || item == m_model.invisibleRootItem())
        return m_topAwaiting;
    const KeyTreeItem* k = AsItem(item);
    return k && k->AwaitingItems();
}

QString KeyTree::NameOf(const QStandardItem* item)
{
    if (const KeyTreeItem* k = AsItem(item))
        return k->Name();
    return item ? item->text() : QString();
}

bool KeyTree::TextContains(const QStandardItem* item, const QString& text)
{
    if (const KeyTreeItem* k = AsItem(item))
        return k->ShowsText(text);
    return item && item->text().contains(text);
}

void KeyTree::FillKeyTree(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter)
{
    KeyTreeWalk walk;
    walk.folder = folder;
    walk.filter = filter;
    Fill(walk, parent);
}

void KeyTree::FillSearchTree(const QString& folder, QStandardItem* parent, const QString& text,
                             const BlankMakerFilter& filter)
{
    KeyTreeWalk walk;
    walk.folder = folder;
    walk.filter = filter;
    walk.search = true;
    walk.text = text;
    Fill(walk, parent);
}

void KeyTree::Fill(const KeyTreeWalk& walk, QStandardItem* parent)
{
    m_fill.reset();
    m_backlog.clear();
    m_awaiting.clear();
    // Batches with folder id 0 land under this item; it is reset afterwards so that later batches
    // cannot reach it.
    m_fillTop = parent ? parent : m_model.invisibleRootItem();
    m_filledKeys = 0;
    WalkKeyFolders(walk, [this](KeyTreeBatch&& batch) {
        Pending p{std::move(batch)};
        // Each call adds at most 512 entries and returns true once the batch is done, so this loop
        // drains the batch before the walk continues.
        while (!AddEntries(p, kEntriesPerInsert)) {
        }
        return true;
    });
    m_fillTop = nullptr;
}

void KeyTree::StartFill(KeyTreeWalk walk, std::function<void()> progress)
{
    Clear();
    m_fillTop = m_model.invisibleRootItem();
    // The top level counts as awaiting until the batch with folder id 0 completes.
    m_topAwaiting = true;
    m_filledKeys = 0;
    m_progress = std::move(progress);
    // Captured so that wakes from this worker are ignored once the tree has been cleared or
    // refilled.
    const std::uint64_t generation = m_generation;
    m_fill = std::make_unique<KeyTreeFill>(std::move(walk), &m_model, [this, generation] { OnWake(generation); });
}

void KeyTree::FinishFill()
{
    if (!m_fill)
        return;
    m_fill->Wait();
    // A negative budget lets this one call add the whole backlog.
    AddArrived(-1);
}

void KeyTree::OnWake(std::uint64_t generation)
{
    if (generation == m_generation && m_fill)
        AddArrived(kAddBudgetMs);
}

// Adds what has arrived for up to the budget (no limit when negative). The
// progress callback may open a key and so run a nested event loop, in which
// this runs again or the tree is cleared; the generation tells.
void KeyTree::AddArrived(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // Read before the progress call, which may clear the tree and so advance m_generation.
    const std::uint64_t generation = m_generation;
    KeyTreeFill::Taken taken = m_fill->Take();
    const bool ended = taken.walkEnded;
    for (KeyTreeBatch& b : taken.batches)
        m_backlog.push_back(Pending{std::move(b)});
    const int keysBefore = m_filledKeys;
    // The clock is checked only between steps, so one step of up to 512 entries may run past the
    // budget.
    while (!m_backlog.empty() && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
        if (AddEntries(m_backlog.front(), kEntriesPerInsert))
            m_backlog.pop_front();
    }
    const bool complete = ended && m_backlog.empty();
    if (complete)
        EndFill();
    else if (!m_backlog.empty())
        QMetaObject::invokeMethod(&m_model, [this, generation] { OnWake(generation); }, Qt::QueuedConnection);
    if ((complete || m_filledKeys != keysBefore) && m_progress && generation == m_generation) {
        // A copy keeps the callable alive while it runs, even if a nested StartFill replaces
        // m_progress.
        const std::function<void()> progress = m_progress;
        progress();
    }
}

void KeyTree::EndFill()
{
    // Folders whose batch never came (the walk stopped) hold what they hold.
    for (auto& [id, item] : m_awaiting)
        if (KeyTreeItem* k = AsItem(item))
            k->SetFillId(-1);
    m_awaiting.clear();
    m_fillTop = nullptr;
    m_topAwaiting = false;
    m_fill.reset();
}

bool KeyTree::AddEntries(Pending& p, std::size_t max)
{
    const std::vector<KeyTreeEntry>& entries = p.batch.entries;
    // The parent is looked up only on a batch's first step; later steps keep it, unless RemoveItem
    // has set it to null.
    if (p.done == 0) {
        if (p.batch.folderId == 0) {
            p.parent = m_fillTop;
        } else {
            const auto it = m_awaiting.find(p.batch.folderId);
            p.parent = it == m_awaiting.end() ? nullptr : it->second;
        }
    }
    // The folder's item is gone: so is everything the walk found below it.
    if (!p.parent)
        return true;
    // Items the operator made meanwhile are not added twice.
    if (p.done == 0)
        p.dedupe = p.batch.folderId != 0 && p.parent->rowCount() > 0;
    // Rebuilt from the current children at every step, so it also holds what earlier steps of this
    // batch added.
    std::set<std::pair<int, QString>> present;
    if (p.dedupe)
        for (int r = 0; r < p.parent->rowCount(); ++r)
            present.emplace(ItemData(p.parent->child(r)), NameOf(p.parent->child(r)));

    QList<QStandardItem*> items;
    const std::size_t end = std::min(entries.size(), p.done + max);
    items.reserve(qsizetype(end - p.done));
    int keys = 0;
    for (std::size_t i = p.done; i < end; ++i) {
        const KeyTreeEntry& e = entries[i];
        if (!present.empty() && present.count({e.data, e.name}))
            continue;
        auto* item = new KeyTreeItem(e.name, e.data, e.image, e.textLength);
        item->SetExpandedQuietly(e.expanded);
        if (e.data == ItemFolder) {
            // Registering the folder lets the batch that carries its children find it as their
            // parent.
            item->SetFillId(e.folderId);
            m_awaiting[e.folderId] = item;
        } else {
            ++keys;
        }
        items.push_back(item);
    }
    p.done = end;
    // One insertion per step, from the top down: items put below an item
    // that is not in the model yet would never learn their model.
    if (!items.isEmpty())
        p.parent->appendRows(items);
    m_filledKeys += keys;
    // The Pending stays with done advanced, and the next call goes on from there.
    if (p.done < entries.size())
        return false;
    if (p.batch.folderId == 0) {
        m_topAwaiting = false;
    } else if (KeyTreeItem* k = AsItem(p.parent)) {
        k->SetFillId(-1);
        m_awaiting.erase(p.batch.folderId);
    }
    return true;
}

void KeyTree::Forget(QStandardItem* item)
{
    if (KeyTreeItem* k = AsItem(item); k && k->AwaitingItems())
        m_awaiting.erase(k->FillId());
    for (int r = 0; r < item->rowCount(); ++r)
        Forget(item->child(r));
}

void KeyTree::RemoveItem(QStandardItem* item)
{
    if (!item)
        return;
    Forget(item);
    // A backlog batch whose parent is the removed item, or lies below it, gets a null parent, so
    // its remaining steps are skipped.
    for (Pending& p : m_backlog)
        for (const QStandardItem* at = p.parent; at; at = at->parent())
            if (at == item)
                p.parent = nullptr;
    // Top-level items have no parent() and are removed from the invisible root instead.
    QStandardItem* parent = item->parent() ? item->parent() : m_model.invisibleRootItem();
    parent->removeRow(item->row());
}

QString KeyTree::GetItemPath(const QStandardItem* item) const
{
    if (!item)
        return {};
    // Gathered from the item upwards, then read back from the top, starting at m_root: root "/k/",
    // folder "Ford" and key file "F1" give "/k/Ford/F1".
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
            path += NameOf(i) + u'/';
        }
    }
    return path;
}

QStandardItem* KeyTree::FindItemByPath(const QString& path, bool* undecided) const
{
    if (undecided)
        *undecided = false;
    if (m_root.isEmpty() || !path.startsWith(m_root))
        return nullptr;
    const QString rest = path.mid(m_root.size());
    // Empty parts are skipped, so "//" counts as a single separator; a trailing '/' still requires
    // the last part to be a folder.
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return nullptr;
    const bool folderPath = rest.endsWith(u'/');
    QStandardItem* at = m_model.invisibleRootItem();
    for (qsizetype p = 0; p < parts.size(); ++p) {
        // Checked before each level's children are read, the top level included, so a level that
        // is still filling never reports "not there".
        if (undecided && AwaitsItems(at)) {
            *undecided = true;
            return nullptr;
        }
        // Parts before the last match folders by name; the last part matches a key file by its
        // file name. Both comparisons are exact, case included.
        const bool wantFolder = p + 1 < parts.size() || folderPath;
        QStandardItem* found = nullptr;
        for (int r = 0; r < at->rowCount() && !found; ++r) {
            QStandardItem* c = at->child(r);
            if (wantFolder ? IsFolderItem(c) && NameOf(c) == parts[p]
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
    if (const KeyTreeItem* k = AsItem(item))
        return k->Name();
    const QString fileName = item->data(FileNameRole).toString();
    // Plain items without a stored file name get their text with the key file extension.
    return fileName.isEmpty() ? item->text() + u'.' + CKey::GetFileExtension() : fileName;
}

QStandardItem* NextSibling(const QStandardItemModel& model, QStandardItem* item)
{
    QStandardItem* parent = item->parent();
    const int row = item->row() + 1;
    // Past the last sibling, child() and item() return null, which ends the walk in Visit.
    return parent ? parent->child(row) : model.item(row);
}

// Pre-order: each item, then its subtree starting from its first child, then its next sibling; the
// walk never climbs above the start's level.
QStandardItem* Visit(const QStandardItemModel& model, QStandardItem* start, const QString& text)
{
    for (QStandardItem* it = start; it; it = NextSibling(model, it)) {
        if (KeyTree::TextContains(it, text))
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
    // A key file at the top level has no folder above it and gives null.
    while (item && !IsFolderItem(item))
        item = item->parent();
    return item;
}

} // namespace vm
