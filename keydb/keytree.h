#pragma once
// One key tree of the key database: its items made from a folder of key
// files, their paths, and finding items. No widget: a view shows the model.

#include <QIcon>
#include <QList>
#include <QStandardItemModel>
#include <QString>

namespace vm {

class Profile;
struct KeyTreeNode;

// Item data: what an item stands for.
enum KeyItemData { ItemKeyFile = 1, ItemFolder = 2, ItemKeyInfo = 4 };

// Images of the trees' image list, by index.
enum KeyTreeImage {
    ImageFolder = 0,     // folder found while the tree is built
    ImageNewFolder = 1,  // folder made by New folder
    ImageFlatKey = 2,    // flat keys; every key added by Paste or the key editor
    ImageKeyInfo = 3,
    ImageOtherKey = 5,   // laser keys, LDV, any other type value
    ImageTibbe = 6,
    ImageDimple = 7,
    ImageTubular = 8,
    ImageCount = 9,
};
int ImageForKeyType(int type);

enum KeyTreeRole {
    ItemDataRole = Qt::UserRole + 1,
    ImageRole,
    FileNameRole,  // a key item's file name as it is on disk
    ExpandedRole,  // the view shows the item's children
};

// The favourite blank makers: a folder named like a maker whose switch is
// off is left out with everything below it, at any depth.
struct BlankMakerFilter {
    bool silca = true;
    bool ilco = true;
    bool jma = true;
    bool keyLine = true;

    // The handheld's letter group: a folder below the top level is listed
    // when the group is empty, its name does not begin with a letter, or its
    // first character as written is in the group; blank-maker folders are
    // never left out by letter.
    QString letters;

    static BlankMakerFilter FromProfile(const Profile& profile);
    bool Excludes(const QString& folderName) const;
    bool LetterExcludes(const QString& folderName) const;
};

class KeyTree {
public:
    // rootFolder ends in '/': the folder that the top-level items are in.
    explicit KeyTree(QString rootFolder = {});

    QStandardItemModel& Model() { return m_model; }
    const QStandardItemModel& Model() const { return m_model; }
    QString RootFolder() const { return m_root; }
    void SetRootFolder(const QString& rootFolder) { m_root = rootFolder; }
    // The image list; items made afterwards show these icons.
    void SetIcons(const QList<QIcon>& icons) { m_icons = icons; }

    void Clear();
    // Adds the folders and key files below the folder under the parent (none:
    // top level), each list sorted by text and inserted at once. Every key
    // file is loaded to learn its type; one that does not load is left out.
    void FillKeyTree(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter);
    // The same keeping only key files whose names hold the text (any case);
    // every folder is kept and shown expanded. An empty text keeps them all.
    void FillSearchTree(const QString& folder, QStandardItem* parent, const QString& text,
                        const BlankMakerFilter& filter);

    QStandardItem* NewItem(const QString& text, int data, int image) const;
    QStandardItem* TopLevelItem(int row) const;
    static int ItemData(const QStandardItem* item);
    static bool IsKeyFileItem(const QStandardItem* item) { return ItemData(item) == ItemKeyFile; }
    static bool IsFolderItem(const QStandardItem* item) { return ItemData(item) == ItemFolder; }
    static void SetExpanded(QStandardItem* item, bool expanded);
    static bool IsExpanded(const QStandardItem* item);

    // Full path: a key file's ends in its file name, a folder's in '/'.
    QString GetItemPath(const QStandardItem* item) const;
    // The item whose path is this path, or none.
    QStandardItem* FindItemByPath(const QString& path) const;
    // From the start item (the first top-level item when none): the item, its
    // children, then its next siblings, never above the start's level; the
    // first whose text holds the text (case as written), or none.
    QStandardItem* FindItemContaining(QStandardItem* start, const QString& text) const;
    // The folder item at or above the item, or none (the top level).
    static QStandardItem* NearestFolderItem(QStandardItem* item);

private:
    void Fill(const QString& folder, QStandardItem* parent, const BlankMakerFilter& filter, bool search,
              const QString& upperText);
    void AddItems(KeyTreeNode& node, QStandardItem* into, bool search);

    QStandardItemModel m_model;
    QString m_root;
    QList<QIcon> m_icons;
};

} // namespace vm
