/*
 * KeyDatabase holds two KeyTrees and the one open key. The key tree is rooted at the model folder
 * and the search tree at the blanks folder. A fill runs either here or in the background,
 * reporting through signals. A selection a rebuild wants to restore, and presets handed over
 * during a fill, wait in ResolvePending until the filled tree decides them. Selecting a key-file
 * item opens the key through Open: on the desktop it first writes back changes to the previous
 * key, then checks the password, shows the notice and checks the numbers. A failed open gives the
 * selection back. Copy, paste, new folder and delete work on the selected path and insert or
 * remove tree items to match the disk.
 */
#include "keydb/keydatabase.h"

#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/seams.h"
#include "keydb/keyfolders.h"
#include "keymodel/key.h"
#include "keymodel/keynumbers.h"
#include "keymodel/keypassword.h"
#include "platform/edition.h"
#include "platform/filenames.h"

#include <QDir>

#include <atomic>

namespace vm {
namespace {

int Slot(KeyDatabase::TreeId id)
{
    // The key tree uses slot 0 of m_selected, and any other id uses slot 1.
    return id == KeyDatabase::KeyTreeId ? 0 : 1;
}

} // namespace

KeyDatabase::KeyDatabase(const InstallationPaths& installation, Profile& profile, QObject* parent)
    : QObject(parent), m_programFolder(installation.ProgramFolder()), m_profile(profile)
{
    // RebuildKeyTree, OnSearch and OnNewTopLevelFolder set these roots again.
    m_keyTree.SetRootFolder(ModelFolder());
    m_searchTree.SetRootFolder(BlanksFolder());
}

KeyDatabase::~KeyDatabase()
{
    // Fills stop with their trees; whoever showed the wait cursor gets it back.
    m_keyTree.Clear();
    m_searchTree.Clear();
    UpdateBusy();
}

void KeyDatabase::SetIcons(const QList<QIcon>& icons)
{
    m_keyTree.SetIcons(icons);
    m_searchTree.SetIcons(icons);
}

void KeyDatabase::SetTexts(const KeyInfoTexts& info, const KeyCommandTexts& commands)
{
    m_infoTexts = info;
    m_texts = commands;
}

QString KeyDatabase::ModelFolder() const
{
    return ResolveDataFolder(m_programFolder, QStringLiteral("model"));
}

QString KeyDatabase::BlanksFolder() const
{
    return ResolveDataFolder(m_programFolder, QStringLiteral("blanks"));
}

void KeyDatabase::OnShowAll()
{
    // Only the shown tree changes; no fill starts.
    m_showAll = true;
    emit treeSwitched(true);
}

void KeyDatabase::OnMatchingKeys()
{
    m_showAll = false;
    emit treeSwitched(false);
}

void KeyDatabase::RebuildKeyTree(Fill fill)
{
    // The path of the current selection is kept so that the same item can be selected again once
    // the new fill reaches it. The old index is dropped, since the old items go.
    m_rebuildPath = m_keyTree.GetItemPath(SelectedItem(KeyTreeId));
    m_rebuildSelectPending = true;
    m_selected[Slot(KeyTreeId)] = QPersistentModelIndex();
    m_keyTree.SetRootFolder(ModelFolder());
    KeyTreeWalk walk;
    walk.folder = m_keyTree.RootFolder();
    walk.filter = BlankMakerFilter::FromProfile(m_profile);
    // The profile's maker filter is narrowed by the letter filter only in the key tree; the search
    // tree ignores the letter filter.
    walk.filter.letters = m_letterFilter;
    walk.expandTopLevel = true;
    walk.handheld = IsHandheld();
    StartFill(KeyTreeId, walk, fill);
}

void KeyDatabase::OnSearch(const QString& text, Fill fill)
{
    m_searchText = text;
    m_selected[Slot(SearchTreeId)] = QPersistentModelIndex();
    // A search switches the view to the matching keys before filling.
    OnMatchingKeys();
    m_searchTree.SetRootFolder(BlanksFolder());
    KeyTreeWalk walk;
    walk.folder = m_searchTree.RootFolder();
    walk.filter = BlankMakerFilter::FromProfile(m_profile);
    walk.search = true;
    walk.text = text;
    StartFill(SearchTreeId, walk, fill);
}

void KeyDatabase::StartFill(TreeId id, const KeyTreeWalk& walk, Fill fill)
{
    KeyTree& tree = Tree(id);
    // An in-place fill runs completely between busyChanged(true) and busyChanged(false). The key
    // tree is then whole, so pending selection and presets are resolved at once.
    if (fill == Fill::Here) {
        emit busyChanged(true);
        tree.Clear();
        tree.Fill(walk, nullptr);
        emit busyChanged(false);
        if (id == KeyTreeId)
            ResolvePending();
        return;
    }
    // A background fill reports through OnFillProgress for its own tree id. The first report says
    // zero keys and not done.
    tree.StartFill(walk, [this, id] { OnFillProgress(id); });
    UpdateBusy();
    emit fillProgress(id, 0, false);
}

bool KeyDatabase::IsFilling() const
{
    return m_keyTree.IsFilling() || m_searchTree.IsFilling();
}

void KeyDatabase::FinishFills()
{
    m_keyTree.FinishFill();
    m_searchTree.FinishFill();
}

void KeyDatabase::UpdateBusy()
{
    const bool busy = IsFilling();
    // Only a change is signalled, so repeated progress calls do not repeat busyChanged.
    if (busy != m_busy) {
        m_busy = busy;
        emit busyChanged(busy);
    }
}

void KeyDatabase::OnFillProgress(TreeId id)
{
    const KeyTree& tree = Tree(id);
    // The done flag is true on the report after the fill has stopped.
    emit fillProgress(id, tree.FilledKeys(), !tree.IsFilling());
    UpdateBusy();
    if (id == KeyTreeId)
        ResolvePending();
}

// Opening a key may ask for its password, and the fill goes on meanwhile:
// what became decidable then is taken up when the first answer is done.
void KeyDatabase::ResolvePending()
{
    // A nested call, for example from a password prompt's event loop during Select or RunPresets,
    // only flags another round. The outer loop then runs again, so no step runs twice at once.
    if (m_resolving) {
        m_resolveAgain = true;
        return;
    }
    m_resolving = true;
    do {
        m_resolveAgain = false;
        if (m_rebuildSelectPending) {
            bool undecided = false;
            QStandardItem* item = nullptr;
            // With no remembered path, the first top-level item is chosen, and the choice stays
            // undecided while the tree still awaits top-level items. Otherwise FindItemByPath
            // reports undecided while parts of the path are not yet filled.
            if (m_rebuildPath.isEmpty()) {
                undecided = m_keyTree.AwaitsItems(nullptr);
                item = m_keyTree.TopLevelItem(0);
            } else {
                item = m_keyTree.FindItemByPath(m_rebuildPath, &undecided);
            }
            if (!undecided) {
                m_rebuildSelectPending = false;
                // A decided path that is gone gives a null item, and Select(null) clears the
                // selection.
                Select(KeyTreeId, item);
            }
        }
        // Presets wait for the rebuild's selection, so that the rebuild cannot override what the
        // presets select.
        if (m_pendingPresets && !m_rebuildSelectPending) {
            bool undecided = false;
            const PresetPlan plan = ResolvePresets(m_keyTree, *m_pendingPresets, &undecided);
            if (!undecided) {
                // The presets are taken out before RunPresets, so a nested round cannot run them a
                // second time.
                KeyPresets presets = std::move(*m_pendingPresets);
                m_pendingPresets.reset();
                RunPresets(plan, presets);
            }
        }
    } while (m_resolveAgain);
    m_resolving = false;
}

void KeyDatabase::SelectItem(TreeId id, QStandardItem* item)
{
    // The operator's choice (or a command's) wins over what a fill would
    // still select.
    if (id == KeyTreeId) {
        // Only this public entry drops pending work. ResolvePending and RunPresets call Select
        // directly and keep it.
        m_rebuildSelectPending = false;
        m_pendingPresets.reset();
    }
    Select(id, item);
}

void KeyDatabase::Select(TreeId id, QStandardItem* item)
{
    // Reselecting the current item neither signals nor reopens the key. RunPresets relies on this
    // when the item is already selected.
    if (item == SelectedItem(id))
        return;
    const QPersistentModelIndex before = m_selected[Slot(id)];
    m_selected[Slot(id)] = item ? QPersistentModelIndex(item->index()) : QPersistentModelIndex();
    // The view hears the new selection, including null, before the key is opened.
    emit itemSelected(id, item);
    if (item && !OnSelchanged(id, item))
        RestoreSelection(id, before);
}

// A key item whose file did not open gives the selection back: the tree never
// shows a key other than the one a cut would send. The view hears it at once
// and again once the click or key press that moved it is done, since a click
// selects its item after the selection handler ran.
void KeyDatabase::RestoreSelection(TreeId id, const QPersistentModelIndex& before)
{
    m_selected[Slot(id)] = before;
    const auto tell = [this, id, before] {
        // Each tell gives the selection back only if nothing has been selected since. The queued
        // copy captures id and before by value.
        if (m_selected[Slot(id)] == before)
            emit itemSelected(id, before.isValid() ? Tree(id).Model().itemFromIndex(before) : nullptr);
    };
    tell();
    QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
}

QStandardItem* KeyDatabase::SelectedItem(TreeId id) const
{
    const QPersistentModelIndex& index = m_selected[Slot(id)];
    // A removed item's persistent index turns invalid, so this returns null then.
    return index.isValid() ? Tree(id).Model().itemFromIndex(index) : nullptr;
}

QStandardItem* KeyDatabase::SelectItemContaining(const QString& text)
{
    QStandardItem* item = m_keyTree.FindItemContaining(nullptr, text);
    if (item)
        SelectItem(KeyTreeId, item);
    return item;
}

bool KeyDatabase::OnSelchanged(TreeId id, QStandardItem* item)
{
    const KeyTree& tree = Tree(id);
    // A key file opens its key. Type 3 and info lines change nothing but still cause a redraw.
    // Every other type, such as folders, becomes the target path, with m_selectedIsKey false.
    switch (KeyTree::ItemData(item)) {
    case ItemKeyFile: {
        const QString path = tree.GetItemPath(item);
        // A failed open returns before m_selectedPath changes, so TargetFolder keeps the previous
        // target.
        if (!Open(CKey::LoadFromFile(path), path))
            return false;
        m_selectedPath = path;
        m_selectedIsKey = true;
        const QString parentText = item->parent() ? item->parent()->text() : QString();
        // With parent "A" and item "B", the key tree shows "[ A ] -> B". The search tree uses the
        // other brackets.
        m_infoLine = id == KeyTreeId ? QStringLiteral("[ %1 ] -> %2").arg(parentText, item->text())
                                     : QStringLiteral("【 %1 】- 『 %2 』").arg(parentText, item->text());
        emit infoLineChanged(m_infoLine);
        // Info lines are added only to an item without children, so reselecting a key does not add
        // a second set.
        if (!item->hasChildren())
            ShowKeyInfo(id, item);
        break;
    }
    case 3:
    case ItemKeyInfo:
        break;
    default:
        m_selectedPath = tree.GetItemPath(item);
        m_selectedIsKey = false;
        break;
    }
    emit redrawRequested();
    return true;
}

QString KeyDatabase::TargetFolder() const
{
    if (m_selectedPath.isEmpty())
        return ModelFolder();
    // A selected key gives its folder, a selected folder gives itself, and nothing selected gives
    // the model folder. Paste and new folder append a name directly to this result.
    return m_selectedIsKey ? FolderOfPath(m_selectedPath) : m_selectedPath;
}

void KeyDatabase::ShowKeyInfo(TreeId id, QStandardItem* item)
{
    // The lines describe the open key, not the item's file, so this has to follow the key's Open.
    if (!item || !m_key)
        return;
    const KeyTree& tree = Tree(id);
    QList<QStandardItem*> lines;
    for (const QString& line : KeyInfoLines(*m_key, m_infoTexts)) {
        lines << tree.NewItem(line, ItemKeyInfo, ImageKeyInfo);
        lines.back()->setToolTip(line);
    }
    if (!lines.isEmpty())
        item->appendRows(lines);
    KeyTree::SetExpanded(item, true);
}

void KeyDatabase::RefreshKeyInfo()
{
    QStandardItem* item = SelectedItem(KeyTreeId);
    if (!item)
        return;
    // Old lines are removed first, since ShowKeyInfo appends without checking.
    if (item->rowCount() > 0)
        item->removeRows(0, item->rowCount());
    ShowKeyInfo(KeyTreeId, item);
}

KeyDatabase::TreeId KeyDatabase::TreeOfPath(const QString& path) const
{
    // Only paths under the search root and not under the key root belong to the search tree. Every
    // other path goes to the key tree.
    return path.startsWith(m_searchTree.RootFolder()) && !path.startsWith(m_keyTree.RootFolder()) ? SearchTreeId
                                                                                                 : KeyTreeId;
}

QStandardItem* KeyDatabase::InsertItem(const QString& path, bool folder)
{
    const TreeId id = TreeOfPath(path);
    KeyTree& tree = Tree(id);
    // A path outside the chosen tree's root gives null, and nothing is selected.
    if (!path.startsWith(tree.RootFolder()))
        return nullptr;
    QStandardItem* item = tree.FindItemByPath(path);
    if (!item) {
        QString bare = path;
        // Folder paths end with '/'. Exactly that one separator is cut so that FolderOfPath yields
        // the parent, not the folder itself.
        if (folder)
            bare.chop(1);
        const QString parentFolder = FolderOfPath(bare);
        QStandardItem* parent = tree.Model().invisibleRootItem();
        if (parentFolder != tree.RootFolder()) {
            parent = tree.FindItemByPath(parentFolder);
            // When the parent folder is not in the tree, no item is made.
            if (!parent)
                return nullptr;
        }
        const QString name = LastPathPart(path);
        if (folder)
            item = tree.NewItem(name, ItemFolder, ImageNewFolder);
        else
            item = KeyTree::NewKeyFileItem(name, name.size() - CKey::GetFileExtension().size() - 1, ImageFlatKey);
        parent->appendRow(item);
    }
    // Selecting a new or found key item opens its key through OnSelchanged.
    SelectItem(id, item);
    return item;
}

QStandardItem* KeyDatabase::InsertKeyItem(const QString& keyFilePath)
{
    return InsertItem(keyFilePath, false);
}

QStandardItem* KeyDatabase::InsertFolderItem(const QString& folderPath)
{
    // A trailing '/' is added when missing, so that InsertItem's chop removes exactly one
    // character.
    return InsertItem(folderPath.endsWith(u'/') ? folderPath : folderPath + u'/', true);
}

QStandardItem* KeyDatabase::InsertTopLevelFolderItem(const QString& name)
{
    return InsertFolderItem(m_keyTree.RootFolder() + name + u'/');
}

void KeyDatabase::RemoveSelectedItem()
{
    // The path is cleared first. If no item matches, the selection path stays empty and
    // TargetFolder falls back to the model folder.
    const QString path = m_selectedPath;
    m_selectedPath.clear();
    m_selectedIsKey = false;
    const TreeId id = TreeOfPath(path);
    KeyTree& tree = Tree(id);
    QStandardItem* item = tree.FindItemByPath(path);
    if (!item)
        return;
    // The nearest folder is found before removal, while item->parent() still exists, and is
    // selected afterwards.
    QStandardItem* above = KeyTree::NearestFolderItem(item->parent());
    tree.RemoveItem(item);
    SelectItem(id, above);
}

KeyDatabase::MenuStates KeyDatabase::ContextMenuStates() const
{
    MenuStates s;
    s.copy = CanCopy();
    s.paste = CanPaste();
    // Editing is offered only for a selected, open key not marked as a system file.
    s.edit = m_selectedIsKey && m_key && m_key->m_bSystemFile == 0;
    return s;
}

void KeyDatabase::ShowMessage(const QString& text, unsigned type)
{
    Prompter::Current().MessageBox(text, {}, type);
}

void KeyDatabase::OnEditCopy()
{
    // Only a key's path is remembered, and only a key can be copied. Paste reads the file at that
    // later moment.
    if (m_selectedIsKey)
        m_copiedPath = m_selectedPath;
}

void KeyDatabase::OnEditPaste()
{
    // If nothing was copied, or the file no longer loads, paste does nothing.
    std::unique_ptr<CKey> source = CKey::LoadFromFile(m_copiedPath);
    if (!source)
        return;
    QString name = source->m_strName;
    // The name box starts with the source key's name, and cancelling ends the paste.
    if (!Prompter::Current().InputBox(m_texts.enterKeyName, name))
        return;
    const QString suffix = u'.' + CKey::GetFileExtension();
    if (!IsAcceptableEntryName(name, suffix)) {
        ShowMessage(m_texts.badName, MB_OK | MB_ICONWARNING);
        return;
    }
    // A file there under the name in any case is the destination: the copy
    // never replaces it, it takes the name in place.
    const QString folder = TargetFolder();
    const QString destination = folder + EntryNameNoCase(folder, name + suffix);
    if (!EntryExists(destination) && !CopyToNewFile(m_copiedPath, destination, CKey::kMaxFileBytes)) {
        ShowMessage(m_texts.notCreated.arg(QDir::toNativeSeparators(destination)), MB_OK | MB_ICONWARNING);
        return;
    }
    std::unique_ptr<CKey> key = CKey::LoadFromFile(destination);
    if (!key) {
        ShowMessage(m_texts.notCreated.arg(QDir::toNativeSeparators(destination)), MB_OK | MB_ICONWARNING);
        return;
    }
    key->m_strName = name;
    QString error;
    // A failed save only shows a message; the key is still made current and its item inserted.
    if (!CKey::SaveToFile(destination, key.get(), &error))
        ShowMessage(m_texts.notSaved.arg(QDir::toNativeSeparators(destination), error), MB_OK | MB_ICONWARNING);
    // SetKey gives the pasted key the destination as its path. The Open that selecting its item
    // triggers then finds the same file and writes nothing back over it.
    SetKey(std::move(key), destination);
    InsertKeyItem(destination);
}

void KeyDatabase::OnNewFolder()
{
    const QString path = AskNewFolder(TargetFolder());
    if (!path.isEmpty())
        InsertFolderItem(path);
}

void KeyDatabase::OnNewTopLevelFolder()
{
    const QString path = AskNewFolder(ModelFolder());
    if (path.isEmpty())
        return;
    // The root is reset before inserting, so that InsertItem compares the path against the current
    // model folder.
    m_keyTree.SetRootFolder(ModelFolder());
    InsertFolderItem(path);
}

QString KeyDatabase::AskNewFolder(const QString& parent)
{
    QString name;
    if (!Prompter::Current().InputBox(m_texts.enterFolderName, name))
        return {};
    if (!IsAcceptableEntryName(name)) {
        ShowMessage(m_texts.badName, MB_OK | MB_ICONWARNING);
        return {};
    }
    // A name matching an existing entry in another case reuses that entry's spelling. The path
    // ends with '/' as InsertFolderItem expects.
    const QString path = parent + EntryNameNoCase(parent, name) + u'/';
    if (!MakeFolderPath(path)) {
        ShowMessage(m_texts.notCreated.arg(name), MB_OK | MB_ICONWARNING);
        return {};
    }
    return path;
}

void KeyDatabase::OnDelete()
{
    const QString path = m_selectedPath;
    if (path.isEmpty())
        return;
    const QString name = DisplayFileName(LastPathPart(path));
    if (m_selectedIsKey) {
        if (Prompter::Current().MessageBox(name + m_texts.willBeDeleted, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        RemoveFile(path);
        // Success is judged by whether the entry is gone, not by RemoveFile's result.
        if (EntryExists(path)) {
            ShowMessage(m_texts.notDeleted.arg(name), MB_OK | MB_ICONWARNING);
            return;
        }
        // Deleting the open key's file drops the key without any write-back.
        if (!m_openKeyPath.isEmpty() && QDir::cleanPath(m_openKeyPath) == QDir::cleanPath(path))
            DiscardKey();
        RemoveSelectedItem();
        return;
    }
    // A folder with entries is refused before any question is asked.
    if (FolderHasEntries(path)) {
        ShowMessage(m_texts.folderNotEmpty, MB_OK);
        return;
    }
    if (Prompter::Current().MessageBox(name + m_texts.willBeDeleted, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveEmptyFolder(path);
    if (EntryExists(path)) {
        ShowMessage(m_texts.notDeleted.arg(name), MB_OK | MB_ICONWARNING);
        return;
    }
    RemoveSelectedItem();
}

void KeyDatabase::OnJumpToGroup(int id)
{
    static const char16_t* const kMakers[] = {u"현대", u"기아", u"대우", u"쌍용", u"삼성", u"수입"};
    if (id >= res::database::kJump1 && id <= res::database::kJump6) {
        // kJump1 to kJump6 pick the six names in order. The item FindItemContaining finds for the
        // name is selected and scrolled to the top.
        if (QStandardItem* item = SelectItemContaining(QString::fromUtf16(kMakers[id - res::database::kJump1])))
            emit scrollToTop(KeyTreeId, item);
    } else if (id == res::database::kJumpAll) {
        // kJumpAll collapses every top-level item and leaves the selection as it is.
        for (int r = 0; r < m_keyTree.Model().rowCount(); ++r)
            KeyTree::SetExpanded(m_keyTree.TopLevelItem(r), false);
    }
}

void KeyDatabase::ApplyPresets(KeyPresets& presets)
{
    if (m_keyTree.IsFilling() || m_rebuildSelectPending) {
        // While the key tree fills or a rebuild selection waits, the presets are taken over and
        // the caller's object is left empty. ResolvePending runs them once they are decidable.
        m_pendingPresets = std::exchange(presets, KeyPresets{});
        ResolvePending();
        return;
    }
    // Otherwise they are resolved and run at once against the current tree.
    RunPresets(ResolvePresets(m_keyTree, presets), presets);
}

// The preset key is opened once, so that a password is asked once and a
// notice shown once: by selecting its item, whose selection opens it, or,
// when the tree does not hold the file or its item is selected already, here.
void KeyDatabase::RunPresets(const PresetPlan& plan, KeyPresets& presets)
{
    if (plan.kind == PresetPlan::None)
        return;
    if (plan.expand) {
        KeyTree::SetExpanded(plan.expand, true);
        emit scrollToTop(KeyTreeId, plan.expand);
    }
    // This is computed before Select, which changes SelectedItem. It is true only when a different
    // key-file item is about to be selected for a path to open.
    const bool selectionOpens = plan.select && plan.select != SelectedItem(KeyTreeId) && !plan.openPath.isEmpty() &&
                                KeyTree::IsKeyFileItem(plan.select);
    if (plan.select)
        Select(KeyTreeId, plan.select);
    if (!selectionOpens && !plan.openPath.isEmpty())
        Open(CKey::LoadFromFile(plan.openPath), plan.openPath);
    // The bitting applies only if the key now open is the plan's file. A refused password or a
    // failed load leaves it unapplied.
    if (!m_key || plan.openPath.isEmpty() || !IsSameFile(m_openKeyPath, plan.openPath))
        return;
    SetBitting(plan.bitting);
    if (plan.kind == PresetPlan::Document) {
        // Document presets are cleared once applied, so they take effect once.
        presets.documentKeyPath.clear();
        presets.documentBitting.clear();
    }
}

bool KeyDatabase::OpenKeyFile(const QString& path)
{
    return OpenKey(CKey::LoadFromFile(path), path);
}

bool KeyDatabase::OpenKey(std::unique_ptr<CKey> key, const QString& path)
{
    // A key opened by a command or the operator stays open: what a fill
    // would still select is dropped.
    m_rebuildSelectPending = false;
    m_pendingPresets.reset();
    return Open(std::move(key), path);
}

bool KeyDatabase::Open(std::unique_ptr<CKey> key, const QString& path)
{
    const bool handheld = IsHandheld();
    // The desktop refuses dimple and tubular keys before anything changes. The false result makes
    // Select give the selection back.
    if (key && !handheld && (key->m_nType == CKey::TypeDimple || key->m_nType == CKey::TypeTubular)) {
        AppMessageBox(m_texts.notSupported, MB_OK);
        return false;
    }
    // The handheld lets the key go as it is.
    if (!handheld)
        WriteBackKey(path);
    // A null key also replaces the open one, so a file that did not load leaves no key open.
    SetKey(std::move(key), path);
    if (!m_key)
        return false;

    if (!m_key->m_strPassword.isEmpty()) {
        QString typed;
        // Without a prompts object, a password-protected key cannot be opened. The key is dropped
        // but the path is kept.
        if (!m_prompts || !m_prompts->AskKeyPassword(typed)) {
            SetKey(nullptr, path);
            return false;
        }
        if (!CheckKeyPassword(m_key->m_strPassword, typed)) {
            m_prompts->ShowWrongPassword(m_texts.wrongPassword, m_texts.wrongPasswordCaption);
            SetKey(nullptr, path);
            return false;
        }
    }
    if (!m_key->m_strNotice.isEmpty() && m_prompts) {
        const QString heading = handheld ? QStringLiteral("[ %1 %2 ]").arg(m_key->m_strName, m_texts.note)
                                         : m_key->m_strName + u' ' + m_texts.note;
        m_prompts->ShowKeyNotice(heading, m_key->m_strNotice);
    }
    // The key stays open, to be mended in the key editor; no job takes it. A
    // key still being described is told only when a job would take it.
    bool unfinished = false;
    if (const QString fault = ImpossibleKeyNumbers(*m_key, &unfinished); !fault.isEmpty() && !unfinished)
        AppMessageBox(fault, MB_OK | MB_ICONWARNING);
    emit keyOpened();
    // The result is read after keyOpened is emitted, so it reflects m_key as it stands then.
    return m_key != nullptr;
}

namespace {

// The record as the file would hold it, without the password: writing a
// password held in plain text would hash it, with a new salt every time.
QByteArray RecordWithoutPassword(CKey& key)
{
    QString password;
    // The password is swapped out for serializing and swapped back, so the key ends unchanged.
    std::swap(password, key.m_strPassword);
    const QByteArray bytes = CKey::SaveToBytes(key);
    std::swap(password, key.m_strPassword);
    return bytes;
}

} // namespace

void KeyDatabase::SetKey(std::unique_ptr<CKey> key, const QString& path)
{
    // Program-wide, so that no two dialogs' keys share a token.
    static std::atomic<std::uint64_t> s_lastToken{0};
    m_key = std::move(key);
    m_openKeyPath = path;
    // Every call, a null key included, takes a new token. Two dialogs opening keys in turn get 1
    // and 2.
    m_keyToken = ++s_lastToken;
    if (m_key) {
        // This snapshot is what KeyChanged compares against.
        m_keyRecord = RecordWithoutPassword(*m_key);
        m_keyPassword = m_key->m_strPassword;
    } else {
        m_keyRecord.clear();
        m_keyPassword.clear();
    }
}

bool KeyDatabase::KeyChanged() const
{
    // A key counts as changed when its password or its password-free record bytes differ from the
    // snapshot.
    return m_key && (m_key->m_strPassword != m_keyPassword || RecordWithoutPassword(*m_key) != m_keyRecord);
}

// Values the cut flows keep in the key (stopper, clamp, rotation) reach its
// file; an unchanged key leaves the file alone, and the file being opened is
// never overwritten by the key that was open before. The write goes beside
// the file and is renamed into place.
void KeyDatabase::WriteBackKey(const QString& openingPath)
{
    if (m_key && KeyChanged() && !IsSameFile(m_openKeyPath, openingPath))
        SaveCurrentKey();
}

bool KeyDatabase::SaveCurrentKey()
{
    if (!m_key)
        return false;
    QString error;
    // On a failed save the snapshot stays, so KeyChanged stays true and the next write-back tries
    // again.
    if (!CKey::SaveToFile(m_openKeyPath, m_key.get(), &error)) {
        ShowMessage(m_texts.choicesNotSaved.arg(QDir::toNativeSeparators(m_openKeyPath), error),
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    // The file now holds the key as it is.
    m_keyRecord = RecordWithoutPassword(*m_key);
    m_keyPassword = m_key->m_strPassword;
    return true;
}

void KeyDatabase::DiscardKey()
{
    // The path is kept while the key is dropped.
    SetKey(nullptr, m_openKeyPath);
}

void KeyDatabase::SetBitting(const QString& text)
{
    if (!m_key)
        return;
    m_key->SetCode(text);
    m_bitting = text;
    emit bittingChanged(text);
}

} // namespace vm
