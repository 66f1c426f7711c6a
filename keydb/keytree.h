#pragma once
// One key tree of the key database: its items made from a folder of key
// files, their paths, and finding items. No widget: a view shows the model.
// A tree fills either at once or in the background, folder by folder in the
// order of the finished tree; a folder whose items have not arrived yet is
// marked, so that a search can tell "not there" from "not there yet".

#include "keydb/keytreeitem.h"
#include "keydb/keytreewalk.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace vm {

class KeyTreeFill;

class KeyTree {
public:
    // rootFolder ends in '/': the folder that the top-level items are in.
    explicit KeyTree(QString rootFolder = {});
    ~KeyTree();
    KeyTree(const KeyTree&) = delete;
    KeyTree& operator=(const KeyTree&) = delete;

    KeyTreeModel& Model() { return m_model; }
    const KeyTreeModel& Model() const { return m_model; }
    QString RootFolder() const { return m_root; }
    void SetRootFolder(const QString& rootFolder) { m_root = rootFolder; }
    // The image list of the items.
    void SetIcons(const QList<QIcon>& icons) { m_model.SetIcons(icons); }

    // Empties the tree; a fill in progress stops.
    void Clear();
    // Adds the folders and key files below the folder under the parent (none:
    // top level), each list sorted by text, here and now. Every key file is
    // loaded to learn its type; one that does not load is left out.
    void FillKeyTree(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter);
    // The same keeping only key files whose names hold the text (any case);
    // every folder is kept and shown expanded. An empty text keeps them all.
    void FillSearchTree(const QString& folder, QStandardItem* parent, const QString& text,
                        const BlankMakerFilter& filter);

    // The same for any walk, here and now.
    void Fill(const KeyTreeWalk& walk, QStandardItem* parent);
    // Empties the tree and fills it from walk.folder on a worker thread.
    // Items are added on this thread when it runs its events, a few
    // milliseconds at a time, so that it keeps painting; progress runs after
    // each step that added items and once when the fill is complete.
    void StartFill(KeyTreeWalk walk, std::function<void()> progress);
    // Whether a fill has items still to add.
    bool IsFilling() const { return m_fill != nullptr; }
    // Waits for the walk and adds the rest of its items now.
    void FinishFill();
    // The key files the current (or last) fill has added.
    int FilledKeys() const { return m_filledKeys; }
    // A folder whose items the fill has not added yet (none: the top level).
    bool AwaitsItems(const QStandardItem* item) const;

    QStandardItem* NewItem(const QString& text, int data, int image) const;
    // A key file's item, showing the first textLength units of its name.
    static QStandardItem* NewKeyFileItem(const QString& fileName, qsizetype textLength, int image);
    QStandardItem* TopLevelItem(int row) const;
    static int ItemData(const QStandardItem* item);
    static bool IsKeyFileItem(const QStandardItem* item) { return ItemData(item) == ItemKeyFile; }
    static bool IsFolderItem(const QStandardItem* item) { return ItemData(item) == ItemFolder; }
    static void SetExpanded(QStandardItem* item, bool expanded);
    static bool IsExpanded(const QStandardItem* item);
    // A folder's or key file's name as on disk (a line's text).
    static QString NameOf(const QStandardItem* item);
    // Whether the item's text holds the text (case as written); cheap enough
    // to ask of every item while a tree fills.
    static bool TextContains(const QStandardItem* item, const QString& text);
    // Removes the item with everything below it.
    void RemoveItem(QStandardItem* item);

    // Full path: a key file's ends in its file name, a folder's in '/'.
    QString GetItemPath(const QStandardItem* item) const;
    // The item whose path is this path, or none. With undecided, a path that
    // leads into a folder still awaiting its items sets it instead.
    QStandardItem* FindItemByPath(const QString& path, bool* undecided = nullptr) const;
    // From the start item (the first top-level item when none): the item, its
    // children, then its next siblings, never above the start's level; the
    // first whose text holds the text (case as written), or none.
    QStandardItem* FindItemContaining(QStandardItem* start, const QString& text) const;
    // The folder item at or above the item, or none (the top level).
    static QStandardItem* NearestFolderItem(QStandardItem* item);

private:
    struct Pending {
        KeyTreeBatch batch;
        std::size_t done = 0;      // entries added so far
        QStandardItem* parent = nullptr;
        bool dedupe = false;
    };
    // Adds up to max entries of the batch; true when the batch is complete.
    bool AddEntries(Pending& pending, std::size_t max);
    void OnWake(std::uint64_t generation);
    void AddArrived(qint64 budgetMs);
    void EndFill();
    void Forget(QStandardItem* item);

    KeyTreeModel m_model;
    QString m_root;
    std::uint64_t m_generation = 0;
    QStandardItem* m_fillTop = nullptr;
    bool m_topAwaiting = false;
    // Folders awaiting their items, by the number of the batch that brings them.
    std::unordered_map<std::int32_t, QStandardItem*> m_awaiting;
    std::deque<Pending> m_backlog;
    std::function<void()> m_progress;
    int m_filledKeys = 0;
    std::unique_ptr<KeyTreeFill> m_fill;
};

} // namespace vm
