#pragma once
// The key database's two trees and the commands that change the key folders,
// with the state they share: the selected path, the copied path and the
// current key. The dialog shows the trees and forwards its commands here.

#include "framework/messagetexts.h"
#include "keydb/keyinfo.h"
#include "keydb/keypresets.h"
#include "keydb/keytree.h"
#include "platform/installationpaths.h"
#include "resources/databaseids.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CKey;

namespace vm {

class Profile;

// The texts the commands show, as the build's string table holds them.
struct KeyCommandTexts {
    QString enterKeyName = QStringLiteral("输入钥匙档案名称");                          // 152
    QString enterFolderName = QStringLiteral("输入新资料夹名称");                       // 155
    QString folderNotEmpty = QStringLiteral("资料夹尚有档案,删除资料夹内的档案后 再试一次");  // 156
    QString willBeDeleted = QStringLiteral(" 即将删除.\n你确定吗?");                    // 185
    QString badName = msg::Text(msg::kBadName);
    QString notDeleted = msg::Text(msg::kNotDeleted);
    QString notCreated = msg::Text(msg::kNotCreated);
    QString notSaved = msg::Text(msg::kNotSaved);
    QString choicesNotSaved = msg::Text(msg::kKeyChoicesNotSaved);
    QString replaceExisting = msg::Text(msg::kReplaceExisting);
    // Opening a key.
    QString notSupported = msg::Text(msg::kNotSupported);
    QString wrongPassword = QStringLiteral("密码不正确");         // 150
    QString wrongPasswordCaption = QStringLiteral("密码错误");   // 151
    QString note = QStringLiteral("备注");                       // 169
    // Under a tree while it fills.
    QString filling = msg::Text(msg::kReadingKeyFiles);
};

// What opening a key asks of the operator; the dialog answers with its
// sub-dialogs. Without one, a key with a password stays closed.
class KeyOpenPrompts {
public:
    virtual ~KeyOpenPrompts() = default;
    // The password as typed; false when the operator withheld it.
    virtual bool AskKeyPassword(QString& typed) = 0;
    virtual void ShowKeyNotice(const QString& heading, const QString& notice) = 0;
    // The wrong-password message, over the window the dialog chooses.
    virtual void ShowWrongPassword(const QString& text, const QString& caption) = 0;
};

class KeyDatabase : public QObject {
    Q_OBJECT

public:
    // Named by the dialog's controls that show them.
    enum TreeId { KeyTreeId = res::database::kKeyTree, SearchTreeId = res::database::kSearchTree };

    // The trees' folders "model" and "blanks" are looked for in the program
    // folder; the blank-maker switches are read from the profile.
    KeyDatabase(const InstallationPaths& installation, Profile& profile, QObject* parent = nullptr);
    ~KeyDatabase() override;

    KeyTree& Tree(TreeId id) { return id == KeyTreeId ? m_keyTree : m_searchTree; }
    const KeyCommandTexts& Texts() const { return m_texts; }
    const KeyTree& Tree(TreeId id) const { return id == KeyTreeId ? m_keyTree : m_searchTree; }
    void SetIcons(const QList<QIcon>& icons);
    void SetTexts(const KeyInfoTexts& info, const KeyCommandTexts& commands);

    QString ModelFolder() const;
    QString BlanksFolder() const;

    // Which tree is shown: the key tree (show all) or the search tree.
    bool IsShowAll() const { return m_showAll; }
    void OnShowAll();
    void OnMatchingKeys();

    // Where a tree's items are made: on a worker that hands finished folders
    // to this thread a few milliseconds at a time (the dialogs), or here and
    // now, the thread busy until the tree is whole.
    enum class Fill { Background, Here };

    // Empties the key tree and fills it from "model", expands the top-level
    // items, and selects the item selected before (by its path) or, when
    // none was, the first top-level item, once that item is there. A
    // selection the operator makes meanwhile wins.
    void RebuildKeyTree(Fill fill = Fill::Background);
    // The handheld's letter group for the next rebuilds (empty: all).
    void SetLetterFilter(const QString& letters) { m_letterFilter = letters; }
    QString LetterFilter() const { return m_letterFilter; }
    // Fills the search tree from "blanks" with the key files whose names hold
    // the text, and shows it.
    void OnSearch(const QString& text, Fill fill = Fill::Background);
    // Whether either tree is still filling, and the key files it holds so far.
    bool IsFilling() const;
    // Completes the fills now: for what needs every item (writing a card).
    void FinishFills();
    QString SearchText() const { return m_searchText; }

    // Selecting an item, as the tree does it: the item becomes the tree's
    // selection and the selection handler runs unless it already was.
    void SelectItem(TreeId id, QStandardItem* item);
    QStandardItem* SelectedItem(TreeId id) const;
    // False when the item is a key file that did not open.
    bool OnSelchangedKeyTree(QStandardItem* item) { return OnSelchanged(KeyTreeId, item); }
    bool OnSelchangedSearchTree(QStandardItem* item) { return OnSelchanged(SearchTreeId, item); }
    // Selects the first item of the key tree whose text holds the text.
    QStandardItem* SelectItemContaining(const QString& text);

    // The path of the item selected last (a key file, or a folder ending in
    // '/'), empty when there is none; what it stands for comes from the item.
    QString SelectedPath() const { return m_selectedPath; }
    bool IsKeyFileSelected() const { return m_selectedIsKey; }
    QString CopiedPath() const { return m_copiedPath; }
    QString InfoLine() const { return m_infoLine; }
    // Where new key files and folders go: the selected folder, the selected
    // key's folder, or "model" when nothing is selected.
    QString TargetFolder() const;

    // The key-information lines under a key item, from the current key.
    void ShowKeyInfo(TreeId id, QStandardItem* item);
    // Replaces the lines under the key tree's selected item.
    void RefreshKeyInfo();

    // Items for files the commands made or removed: a key file or a folder
    // (ending in '/') under the folder item holding it, or at the top level
    // for the tree's own folder; an item already there is reused. The item
    // is selected. None when no tree holds that folder.
    QStandardItem* InsertKeyItem(const QString& keyFilePath);
    QStandardItem* InsertFolderItem(const QString& folderPath);
    QStandardItem* InsertTopLevelFolderItem(const QString& name);
    // Removes the selected path's item and selects the folder item above it.
    void RemoveSelectedItem();

    // Context menu 177 and the update handlers.
    struct MenuStates {
        bool copy = false;
        bool paste = false;
        bool edit = false;
        bool newKey = true;
        bool newFolder = true;
        bool remove = true;
    };
    MenuStates ContextMenuStates() const;
    bool CanCopy() const { return !m_selectedPath.isEmpty(); }
    bool CanPaste() const { return !m_copiedPath.isEmpty(); }
    bool CanEditKey() const { return m_selectedIsKey; }

    void OnEditCopy();
    void OnEditPaste();
    void OnNewFolder();
    void OnNewTopLevelFolder();
    void OnDelete();

    // The jump buttons res::database::kJump1 to kJumpAll: the six maker
    // groups, then all groups folded.
    void OnJumpToGroup(int id);

    // The presets of an opening, used once. While the key tree fills they
    // are taken over (the caller's are emptied) and applied, as they would
    // be on the whole tree, as soon as the items they name are there.
    void ApplyPresets(KeyPresets& presets);

    // The current key. Opening a file makes the key in it the current key,
    // and wins over what a fill still in progress would select
    // (true when a key is open afterwards): dimple and tubular keys are
    // refused on the desktop and leave the open key as it is; otherwise the
    // key open before goes back to its own file when it changed since it was
    // opened (never onto the file being opened), the password is asked and
    // the notice shown, and keyOpened() follows.
    bool OpenKeyFile(const QString& path);
    // The same for a key already loaded from that path (none: it did not load).
    bool OpenKey(std::unique_ptr<CKey> key, const QString& path);
    void SetOpenPrompts(KeyOpenPrompts* prompts) { m_prompts = prompts; }
    CKey* CurrentKey() const { return m_key.get(); }
    QString OpenKeyPath() const { return m_openKeyPath; }
    // Changes with every key that becomes current (and with none): what a
    // late answer about a key compares to see whether that key is still open.
    std::uint64_t KeyToken() const { return m_keyToken; }
    // Whether the key differs from its file as it was opened.
    bool KeyChanged() const;
    // Lets the key go without writing it back.
    void DiscardKey();
    // Writes the current key to its file now (the choices a cut flow stored
    // in it); the operator is told when the file cannot be written. True
    // when it was written.
    bool SaveCurrentKey();
    // Gives a bitting text to the current key.
    void SetBitting(const QString& text);
    QString Bitting() const { return m_bitting; }

signals:
    // The view makes the item current and visible (none: clears).
    void itemSelected(int tree, QStandardItem* item);
    void scrollToTop(int tree, QStandardItem* item);
    void treeSwitched(bool showAll);
    void infoLineChanged(const QString& text);
    void bittingChanged(const QString& text);
    // A key file was opened as the current key (after its password and notice).
    void keyOpened();
    void redrawRequested();
    // True when a fill begins while none runs, false when the last one ends.
    void busyChanged(bool busy);
    // The key files a filling tree holds so far; done when it is whole.
    void fillProgress(int tree, int keys, bool done);

private:
    void StartFill(TreeId id, const KeyTreeWalk& walk, Fill fill);
    void Select(TreeId id, QStandardItem* item);
    bool Open(std::unique_ptr<CKey> key, const QString& path);
    void UpdateBusy();
    void OnFillProgress(TreeId id);
    void ResolvePending();
    void RunPresets(const PresetPlan& plan, KeyPresets& presets);
    bool OnSelchanged(TreeId id, QStandardItem* item);
    void RestoreSelection(TreeId id, const QPersistentModelIndex& before);
    TreeId TreeOfPath(const QString& path) const;
    QStandardItem* InsertItem(const QString& path, bool folder);
    void SetKey(std::unique_ptr<CKey> key, const QString& path);
    void WriteBackKey(const QString& openingPath);
    void ShowMessage(const QString& text, unsigned type);
    // The folder the operator names, made in parent; empty when cancelled
    // or refused (the operator was told).
    QString AskNewFolder(const QString& parent);

    QString m_programFolder;
    Profile& m_profile;
    KeyTree m_keyTree;
    KeyTree m_searchTree;
    QPersistentModelIndex m_selected[2];
    // What a rebuild selects and the presets apply to, once their items are
    // there: the remembered path (empty: the first top-level item).
    bool m_rebuildSelectPending = false;
    QString m_rebuildPath;
    std::optional<KeyPresets> m_pendingPresets;
    bool m_resolving = false;
    bool m_resolveAgain = false;
    bool m_busy = false;
    bool m_showAll = true;
    QString m_searchText;
    QString m_letterFilter;
    QString m_selectedPath;
    bool m_selectedIsKey = false;
    QString m_copiedPath;
    QString m_infoLine;
    QString m_bitting;
    std::unique_ptr<CKey> m_key;
    QString m_openKeyPath;
    // The key's record as it was opened, without its password (which is
    // compared as the text it was).
    QByteArray m_keyRecord;
    QString m_keyPassword;
    std::uint64_t m_keyToken = 0;
    KeyOpenPrompts* m_prompts = nullptr;
    KeyInfoTexts m_infoTexts;
    KeyCommandTexts m_texts;
};

} // namespace vm
