/*
 * Keeps the customer book. LoadRecords reads crm.ifo into a tree of a root, date groups, customers
 * and detail lines, with each item's kind and data held in item roles. Every add, edit or delete
 * changes the tree and then calls SaveRecords. SaveRecords takes a lock file and merges in what
 * another program changed since m_fileBytes was read or written. It then sets aside a damaged file
 * as .bak, writes Records() and keeps the written bytes and records as the new baseline. A file
 * refused on reading or of an unknown version sets m_bUnreadable, which closes the dialog at start
 * and blocks every save.
 */
#include "records/crmdlg.h"

#include "framework/outsidefile.h"
#include "framework/dataexchange.h"
#include "framework/filedialog.h"
#include "framework/languagesupport.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programfolder.h"
#include "records/crmdetaildlg.h"
#include "records/crmmerge.h"
#include "platform/edition.h"
#include "records/recordshost.h"
#include "records/smallscreen.h"
#include "records/treesearch.h"
#include "records/updowncontrol.h"
#include "widgets/waitcursor.h"
#include "platform/ansicodec.h"
#include "platform/exportcodepage.h"
#include "platform/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QFontMetrics>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kRootTextAfterDeleteAll = 132;
constexpr int kDeleteAllQuestion = 130;
constexpr int kDeleteAllCaption = 131;
constexpr int kDeleted = 133;

// The texts whose numbers differ between the desktop's and the handheld's
// string tables.
struct Texts {
    int root;
    int willBeDeleted;
    int deleteCaption;
    // The label of each field id's line.
    struct Label {
        uint32_t id;
        int label;
    } labels[6];
};
constexpr Texts kDesktopTexts = {198,
                                 196,
                                 197,
                                 {{vm::CrmCarModel, 205},
                                  {vm::CrmPlate, 191},
                                  {vm::CrmPhone, 192},
                                  {vm::CrmKeyCode, 193},
                                  {vm::CrmPlateOrVin, 194},
                                  {vm::CrmMemo, 195}}};
constexpr Texts kHandheldTexts = {205,
                                  199,
                                  200,
                                  {{vm::CrmCarModel, 209},
                                   {vm::CrmPlate, 194},
                                   {vm::CrmPhone, 195},
                                   {vm::CrmKeyCode, 196},
                                   {vm::CrmPlateOrVin, 197},
                                   {vm::CrmMemo, 198}}};
// The table is chosen on each call, so every text and label follows the edition the program runs
// as.
const Texts& CrmTexts() { return vm::IsHandheld() ? kHandheldTexts : kDesktopTexts; }
constexpr int kImageSize = 16;
constexpr int kOpenKeyFromDocument = 32849;
// How long a save waits for another program's save of the same book to end;
// a save takes a moment, so only a lock left behind is waited out this long.
constexpr int kBookLockWaitMs = 3000;

// A customer's record as the file holds it.
vm::CrmRecord RecordOf(const QTreeWidgetItem* group, const QTreeWidgetItem* customer)
{
    vm::CrmRecord r;
    r.hasGroup = group != nullptr;
    r.group = group ? group->text(0) : QString();
    // Lines are taken in tree order with their full displayed text, label included; the field id
    // stored in DataRole says which field each one is.
    r.name = customer->text(0);
    for (int k = 0; k < customer->childCount(); ++k) {
        const QTreeWidgetItem* line = customer->child(k);
        r.lines.append({line->data(0, CCRMDlg::DataRole).toUInt(), line->text(0)});
    }
    // A customer whose DataRole holds nothing gives an empty key reference.
    r.keyReference = customer->data(0, CCRMDlg::DataRole).toString();
    return r;
}

} // namespace

CCRMDlg::CCRMDlg(QWidget* parent) : vm::RecordsDialog(IDD, IDR_MENU, parent)
{
    setObjectName(QStringLiteral("CCRMDlg"));
    m_tree = itemAs<QTreeWidget>(IDC_TREE);
    if (auto* spin = SubclassItem<vm::UpDownControl>(IDC_SPIN))
        connect(spin, &vm::UpDownControl::deltaPos, this, [this](int delta) { OnFindNext(delta); });

    // The handheld's book has its menu on the soft keys, not on the list.
    if (!vm::IsHandheld()) {
        OnNotify(IDC_TREE, vm::Notify::SelChange, [this] { OnTreeSelChanged(); });
        OnNotify(IDC_TREE, vm::Notify::RClick, [this] { ShowContextMenu(QCursor::pos()); });
    }
    OnCommand(ID_ADD, [this] { AddRecord(); });
    OnCommand(ID_EDIT, [this] { OnEditRecord(); });
    OnCommand(ID_DELETE, [this] { OnDeleteRecord(); });
    OnCommand(ID_DELETE_ALL, [this] { OnDeleteAllRecords(); });
    OnCommand(ID_CUT_KEY, [this] { OnCutKey(); });
    OnCommand(ID_EXPORT_CSV, [this] { OnExportCsv(); });
    OnCommand(IDC_MENU_BUTTON, [this] { OnMenuButton(); });
    // The button posts the same command as the menu, so both run OnCutKey.
    OnCommand(IDC_CUT, [this] { PostCommand(ID_CUT_KEY); });
    OnUpdateCommand(ID_EDIT, [this](vm::CmdUI& ui) { OnUpdateEditRecord(ui); });
    // Delete is enabled under the same rule as Edit: a customer must be selected.
    OnUpdateCommand(ID_DELETE, [this](vm::CmdUI& ui) { OnUpdateEditRecord(ui); });
    OnUpdateCommand(ID_CUT_KEY, [this](vm::CmdUI& ui) { OnUpdateCutKey(ui); });

    // Static controls are drawn on the painted background in black.
    for (QLabel* label : Client()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        label->setAutoFillBackground(false);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
}

QString CCRMDlg::RecordsPath() { return vm::ProgramFile(QStringLiteral("crm.ifo")); }

CCRMDlg::ItemKind CCRMDlg::KindOf(const QTreeWidgetItem* item)
{
    // An item with no kind data reads 0 and so counts as RootItem, as does a null item.
    return item ? static_cast<ItemKind>(item->data(0, KindRole).toInt()) : RootItem;
}

bool CCRMDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    const QImage strip = vm::LoadPicture(IDB_TREE_IMAGES);
    m_images.clear();
    // The strip is cut into 16-pixel-wide images from left to right, and a trailing part narrower
    // than that is dropped; a strip 40 pixels wide gives two images. Black pixels become
    // transparent.
    for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, kImageSize, strip.height()));
        image.setMask(image.createMaskFromColor(Qt::black));
        m_images.append(QIcon(image));
    }
    LoadRecords();
    // Nothing can be changed in a file that could not be read as a book.
    if (m_bUnreadable) {
        PostCommand(vm::IDCANCEL);
        return true;
    }
    // Any preset opens the add editor straight away. m_bOpenedWithPresets makes cancelling that
    // editor close the whole book (see AddRecord).
    if (!m_strPresetKeyName.isEmpty() || !m_strPresetKeyCode.isEmpty() || !m_strPresetKeyReference.isEmpty()) {
        m_bOpenedWithPresets = true;
        PostCommand(ID_ADD);
    }
    HideMainWindowWhileOpen();
    return true;
}

void CCRMDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_SEARCH, m_strSearch);
}

QTreeWidgetItem* CCRMDlg::NewItem(const QString& text, ItemKind kind, int image)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, static_cast<int>(kind));
    // An index past the images that were cut leaves the item without an icon, as happens for every
    // item when the picture gives no strip.
    if (image < m_images.size())
        item->setIcon(0, m_images.at(image));
    return item;
}

QTreeWidgetItem* CCRMDlg::InsertRoot(int stringId)
{
    QTreeWidgetItem* root = NewItem(vm::LoadString(stringId), RootItem, 0);
    m_tree->addTopLevelItem(root);
    return root;
}

QString CCRMDlg::LineText(uint32_t id, const QString& value) const
{
    // A field id with no entry in the label table shows its value alone; a labelled one reads as
    // label text, a colon, and the value.
    for (const auto& l : CrmTexts().labels)
        if (l.id == id)
            return vm::LoadString(l.label) + u':' + value;
    return value;
}

QTreeWidgetItem* CCRMDlg::GroupFor(const QString& date, bool insertSorted)
{
    // The root is top-level item 0. It is made again when it is missing, as after the tree is
    // cleared.
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    if (!root)
        root = InsertRoot(CrmTexts().root);
    // The first group whose text contains the date; customers and lines
    // below it are not searched, so a memo holding a date captures nothing.
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* group = root->child(i);
        if (KindOf(group) == GroupItem && group->text(0).contains(date))
            return group;
    }
    QTreeWidgetItem* group = NewItem(date, GroupItem, 1);
    // A new group is placed among its siblings by vm::InsertSorted, or appended at the end when
    // insertSorted is false.
    if (insertSorted)
        vm::InsertSorted(m_tree, root, group);
    else
        root->addChild(group);
    return group;
}

void CCRMDlg::InsertRecord(const vm::CrmRecord& r)
{
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    if (!root)
        root = InsertRoot(CrmTexts().root);
    // A record without a group (an undated one) goes straight under the root.
    QTreeWidgetItem* parent = r.hasGroup ? GroupFor(r.group, true) : root;
    QTreeWidgetItem* customer = NewItem(r.name, CustomerItem, 1);
    customer->setData(0, DataRole, r.keyReference);
    vm::InsertSorted(m_tree, parent, customer);
    for (const vm::CrmLine& line : r.lines) {
        QTreeWidgetItem* item = NewItem(line.text, LineItem, 2);
        // Lines keep the file's order and text unchanged; unlike customers, they are not sorted.
        item->setData(0, DataRole, static_cast<uint>(line.id));
        customer->addChild(item);
    }
}

void CCRMDlg::LoadRecords()
{
    if (!m_tree)
        return;
    vm::WaitCursor wait;
    // Every flag and the baseline are reset first, so a reload never keeps what an earlier read
    // decided.
    m_tree->clear();
    m_keepUnreadFile = false;
    m_bUnreadable = false;
    m_fileBytes.clear();
    m_fileRecords.clear();
    QTreeWidgetItem* root = InsertRoot(CrmTexts().root);

    QByteArray bytes;
    const vm::FileRead got = vm::ReadOutsideFile(RecordsPath(), vm::kBookFileCap, bytes);
    // A book refused unread is never written over.
    m_bUnreadable = vm::IsRefused(got);
    if (got == vm::FileRead::Ok) {
        const vm::CrmReadResult read = vm::ReadCrmFile(bytes);
        for (const vm::CrmRecord& r : read.records)
            InsertRecord(r);
        m_fileBytes = bytes;
        m_fileRecords = read.records;
        // A damaged file still shows the records read before the damage, and it is copied aside
        // before the first save replaces it.
        m_keepUnreadFile = read.status == vm::CrmReadResult::Damaged;
        // This replaces the refusal value set above, which is false on a successful read.
        m_bUnreadable = read.status == vm::CrmReadResult::UnknownVersion;
        if (read.status == vm::CrmReadResult::Damaged)
            vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kBookEndedEarly).arg(RecordsPath()), {},
                                               vm::MB_OK | vm::MB_ICONWARNING, this);
        if (m_bUnreadable)
            vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kNotABook).arg(RecordsPath()), {},
                                               vm::MB_OK | vm::MB_ICONWARNING, this);
    }
    // The root is selected and expanded, so the book opens showing its date groups.
    m_tree->setCurrentItem(root);
    root->setExpanded(true);
}

QList<vm::CrmRecord> CCRMDlg::Records() const
{
    QList<vm::CrmRecord> records;
    if (!m_tree)
        return records;
    // Two levels below each top-level item are walked. A child that is a customer is an undated
    // record, and any other child is taken as a date group whose children are its customers. The
    // file therefore keeps the tree's order.
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        const QTreeWidgetItem* root = m_tree->topLevelItem(t);
        for (int i = 0; i < root->childCount(); ++i) {
            const QTreeWidgetItem* child = root->child(i);
            if (KindOf(child) == CustomerItem) { // a version-1 record, without a date
                records.append(RecordOf(nullptr, child));
                continue;
            }
            for (int j = 0; j < child->childCount(); ++j)
                records.append(RecordOf(child, child->child(j)));
        }
    }
    return records;
}

void CCRMDlg::SetAsideUnreadFile()
{
    // What could not be read is kept beside the book, not overwritten.
    const QString path = RecordsPath();
    // Any earlier .bak is replaced, so only the latest unread file is kept. Clearing the flag
    // stops later saves from copying again.
    const QString aside = path + QStringLiteral(".bak");
    QFile::remove(aside);
    QFile::copy(path, aside);
    m_keepUnreadFile = false;
}

void CCRMDlg::RemoveCustomers(const QList<vm::CrmRecord>& records)
{
    // Keys are counted, so duplicates go only as many times as the list names them: with two
    // identical customers in the tree and one in records, only the first one found is removed.
    QHash<QByteArray, int> left;
    for (const vm::CrmRecord& r : records)
        ++left[vm::CrmStoredKey(r)];
    QList<QTreeWidgetItem*> gone;
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* root = m_tree->topLevelItem(t);
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem* child = root->child(i);
            const bool undated = KindOf(child) == CustomerItem;
            const int count = undated ? 1 : child->childCount();
            for (int j = 0; j < count; ++j) {
                QTreeWidgetItem* customer = undated ? child : child->child(j);
                // operator[] inserts 0 for a key the list does not name, and that never passes n >
                // 0.
                int& n = left[vm::CrmStoredKey(RecordOf(undated ? nullptr : child, customer))];
                if (n > 0) {
                    --n;
                    gone.append(customer);
                }
            }
        }
    }
    // Deleting waits until the walk ends, because deleting during it would shift the child indexes
    // being walked. An undated customer's parent is the root, which this check never removes.
    for (QTreeWidgetItem* customer : gone) {
        QTreeWidgetItem* group = customer->parent();
        delete customer;
        // A date whose last customer went has nothing left to show.
        if (group && KindOf(group) == GroupItem && group->childCount() == 0)
            delete group;
    }
}

// What another program wrote meanwhile shows here too, and is kept by the
// save that follows: its new customers are added, the ones it deleted go
// (unless this book changed them since). A file that can no longer be read
// as a book is kept aside before it is replaced.
void CCRMDlg::TakeInOtherChanges()
{
    QByteArray bytes;
    const vm::FileRead got = vm::ReadOutsideFile(RecordsPath(), vm::kBookFileCap, bytes, vm::Refusal::Quiet);
    // A book gone from the folder takes nothing away from this one.
    if (got != vm::FileRead::Ok || bytes == m_fileBytes)
        return;
    const vm::CrmReadResult read = vm::ReadCrmFile(bytes);
    // A file read only in part, or of an unknown version, is copied aside by the save before it is
    // replaced.
    if (read.status != vm::CrmReadResult::Complete)
        m_keepUnreadFile = true;
    // An unknown version contributes nothing, yet the save still goes on to replace it with this
    // book's records.
    if (read.status == vm::CrmReadResult::UnknownVersion)
        return;
    // Changes are measured from the baseline, not from the tree, so this book's own edits are not
    // mistaken for the other program's. A customer edited here no longer matches its stored key,
    // so a deletion made elsewhere leaves it in place.
    const vm::CrmChanges changes = vm::CrmChangesBetween(m_fileRecords, read.records);
    RemoveCustomers(changes.removed);
    for (const vm::CrmRecord& r : changes.added)
        InsertRecord(r);
}

bool CCRMDlg::SaveRecords()
{
    if (m_bUnreadable)
        return false;
    // Two books saving at once would each miss what the other adds. Where
    // no lock can be made (a folder that cannot be written), the save goes on
    // and says what failed.
    QLockFile lock(RecordsPath() + QStringLiteral(".lock"));
    // Whether the lock was taken is not checked: after the wait the save goes ahead either way.
    // The lock is released when `lock` leaves scope.
    lock.tryLock(kBookLockWaitMs);
    // The order matters. Changes are taken in before the tree is written, and the unread file is
    // copied aside before ReplaceFileContents overwrites it.
    TakeInOtherChanges();
    if (m_keepUnreadFile)
        SetAsideUnreadFile();
    const QByteArray bytes = vm::WriteCrmFile(Records());
    QString error;
    if (!vm::ReplaceFileContents(RecordsPath(), bytes, &error)) {
        vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kRecordsNotSaved).arg(RecordsPath(), error), {},
                                           vm::MB_OK | vm::MB_ICONWARNING, this);
        return false;
    }
    // The baseline is read back from the written bytes, so a later comparison meets records in the
    // same form a read gives.
    m_fileBytes = bytes;
    m_fileRecords = vm::ReadCrmFile(bytes).records;
    return true;
}

bool CCRMDlg::ExportCsv(const QString& path)
{
    // The CSV text is encoded for the build language's code page. A failed write returns false
    // with no message.
    const vm::ExportBytes out = vm::EncodeForExport(vm::CrmCsvText(Records()), vm::BuildLanguage());
    if (!vm::ReplaceFileContents(path, out.bytes))
        return false;
    // Letters the language's code page lacks are kept, in a form the
    // spreadsheet reads; the operator learns why the file differs.
    if (!out.unheld.isEmpty())
        vm::AppMessageBox(vm::msg::Text(vm::msg::kWrittenAsUtf8)
                              .arg(QString::fromLatin1(out.codePage), vm::NameCharacters(out.unheld),
                                   QDir::toNativeSeparators(path)),
                          vm::MB_OK | vm::MB_ICONWARNING, this);
    return true;
}

QTreeWidgetItem* CCRMDlg::SelectedCustomer() const
{
    QTreeWidgetItem* item = m_tree ? m_tree->currentItem() : nullptr;
    // A selected line stands for its customer.
    if (KindOf(item) == LineItem)
        item = item->parent();
    // Only a customer item at tree level 3 is returned; any other selection gives nullptr.
    return item && KindOf(item) == CustomerItem && vm::TreeLevel(item) == 3 ? item : nullptr;
}

void CCRMDlg::AddRecord()
{
    CCRMDetailDlg detail(this);
    // Presets are used once: they are cleared before the editor runs, so a later Add starts empty.
    detail.m_strCarModel = m_strPresetKeyName;
    detail.m_strKeyCode = m_strPresetKeyCode;
    const QString keyReference = m_strPresetKeyReference;
    m_strPresetKeyName.clear();
    m_strPresetKeyCode.clear();
    m_strPresetKeyReference.clear();

    if (detail.DoModal() != vm::IDOK) {
        if (m_bOpenedWithPresets)
            EndDialog(vm::IDCANCEL);
        return;
    }
    // The group is found or made from the date text the editor returns.
    QTreeWidgetItem* group = GroupFor(detail.m_strDate, true);
    QTreeWidgetItem* customer = NewItem(detail.m_strName, CustomerItem, 2);
    customer->setData(0, DataRole, keyReference);
    // The new customer is appended at the end of its group, not placed sorted as loading places
    // it.
    group->addChild(customer);
    const std::pair<uint32_t, const QString*> fields[] = {
        {vm::CrmCarModel, &detail.m_strCarModel}, {vm::CrmPlate, &detail.m_strPlate},
        {vm::CrmPhone, &detail.m_strPhone},       {vm::CrmKeyCode, &detail.m_strKeyCode},
        {vm::CrmPlateOrVin, &detail.m_strPlateOrVin}, {vm::CrmMemo, &detail.m_strMemo}};
    // Fields go in the array's order, which is the order OnEditRecord keeps when it inserts a
    // line; an empty field gets no line.
    for (const auto& [id, value] : fields) {
        if (value->isEmpty())
            continue;
        QTreeWidgetItem* line = NewItem(LineText(id, *value), LineItem, 2);
        line->setData(0, DataRole, static_cast<uint>(id));
        customer->addChild(line);
    }
    m_tree->setCurrentItem(customer);
    customer->setExpanded(true);
    SaveRecords();
}

void CCRMDlg::OnEditRecord()
{
    QTreeWidgetItem* customer = SelectedCustomer();
    if (!customer)
        return;
    QTreeWidgetItem* group = customer->parent();
    CCRMDetailDlg detail(this);
    detail.m_bLockCarModel = true;
    detail.m_strDate = group->text(0);
    detail.m_strName = customer->text(0);
    // byId is indexed by field id. Slots 0 and 1 are null, and the range checks keep them from
    // being read.
    QString* const byId[] = {nullptr, nullptr, &detail.m_strCarModel, &detail.m_strPlate, &detail.m_strPhone,
                             &detail.m_strKeyCode, &detail.m_strPlateOrVin, &detail.m_strMemo};
    for (int k = 0; k < customer->childCount(); ++k) {
        const uint id = customer->child(k)->data(0, DataRole).toUInt();
        // Lines whose ids fall outside car model to memo are left out, so the editor does not show
        // them.
        if (id >= vm::CrmCarModel && id <= vm::CrmMemo)
            *byId[id] = vm::CrmLineValue(customer->child(k)->text(0));
    }
    if (detail.DoModal() != vm::IDOK)
        return;
    // Another date moves this customer alone, to the end of that date's group.
    if (detail.m_strDate != group->text(0)) {
        // The customer is taken out before its old group may be deleted, so deleting the group
        // does not delete it.
        QTreeWidgetItem* moved = group->takeChild(group->indexOfChild(customer));
        GroupFor(detail.m_strDate, true)->addChild(moved);
        if (group->childCount() == 0)
            delete group;
        // The customer is selected again because taking it out of its group moved the selection.
        m_tree->setCurrentItem(customer);
    }
    customer->setText(0, detail.m_strName);
    bool had[vm::CrmMemo + 1] = {};
    // The walk runs backwards, so taking a child out does not shift the indexes still to come. An
    // emptied field loses its line, and had records which fields already had one.
    for (int k = customer->childCount() - 1; k >= 0; --k) {
        QTreeWidgetItem* line = customer->child(k);
        const uint id = line->data(0, DataRole).toUInt();
        if (id < vm::CrmCarModel || id > vm::CrmMemo)
            continue;
        had[id] = true;
        const QString& value = *byId[id];
        if (value.isEmpty())
            delete customer->takeChild(k);
        else
            line->setText(0, LineText(id, value));
    }
    // A field typed where the customer had none gets its line, among the
    // others in the order Add gives them.
    for (uint id = vm::CrmCarModel; id <= vm::CrmMemo; ++id) {
        if (had[id] || byId[id]->isEmpty())
            continue;
        int at = 0;
        // The new line goes before the first line with a larger id: a phone typed for a customer
        // with only car model and memo lines lands between them.
        while (at < customer->childCount() && customer->child(at)->data(0, DataRole).toUInt() < id)
            ++at;
        QTreeWidgetItem* line = NewItem(LineText(id, *byId[id]), LineItem, 2);
        line->setData(0, DataRole, id);
        customer->insertChild(at, line);
    }
    SaveRecords();
}

void CCRMDlg::OnDeleteRecord()
{
    QTreeWidgetItem* customer = SelectedCustomer();
    if (!customer)
        return;
    if (vm::Prompter::Current().MessageBox(customer->text(0) + vm::LoadString(CrmTexts().willBeDeleted),
                                           vm::LoadString(CrmTexts().deleteCaption), vm::MB_YESNO, this) != vm::IDYES)
        return;
    // Deleting the customer item deletes its lines with it.
    delete customer;
    SaveRecords();
    vm::Prompter::Current().MessageBox(vm::LoadString(kDeleted), {}, vm::MB_OK, this);
}

void CCRMDlg::OnDeleteAllRecords()
{
    if (vm::Prompter::Current().MessageBox(vm::LoadString(kDeleteAllQuestion), vm::LoadString(kDeleteAllCaption),
                                           vm::MB_YESNO, this) != vm::IDYES)
        return;
    // The baseline is not changed here, so a customer another program added since the last read or
    // write is still found and kept by the save.
    m_tree->clear();
    // The new root first: what another program added meanwhile goes under it.
    InsertRoot(kRootTextAfterDeleteAll);
    SaveRecords();
    vm::Prompter::Current().MessageBox(vm::LoadString(kDeleted), {}, vm::MB_OK, this);
}

void CCRMDlg::OnCutKey()
{
    QTreeWidgetItem* customer = SelectedCustomer();
    if (!customer)
        return;
    // The key code comes from the first key-code line, and is empty when there is none.
    QString keyCode;
    for (int k = 0; k < customer->childCount(); ++k)
        if (customer->child(k)->data(0, DataRole).toUInt() == vm::CrmKeyCode) {
            keyCode = vm::CrmLineValue(customer->child(k)->text(0));
            break;
        }
    const QString keyReference = customer->data(0, DataRole).toString();
    // The book is told to close with OK. The customer's key reference and key code then go to the
    // host's cutKey callback, when one is set.
    PostCommand(vm::IDOK);
    if (const auto& cutKey = vm::RecordsHost::Current().cutKey)
        cutKey(keyReference, keyCode);
}

void CCRMDlg::OnExportCsv()
{
    QFileDialog dialog(this, QString(), QStringLiteral("CRM"),
                        vm::msg::Text(vm::msg::kCsvFiles) + QStringLiteral("(*.csv);;") +
                            vm::msg::Text(vm::msg::kAllFiles) + QStringLiteral("(*.*)"));
    vm::PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (vm::DialogRunner::Current().Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportCsv(dialog.selectedFiles().constFirst());
}

void CCRMDlg::OnUpdateEditRecord(vm::CmdUI& ui) { ui.Enable(SelectedCustomer() != nullptr); }

void CCRMDlg::OnUpdateCutKey(vm::CmdUI& ui)
{
    QTreeWidgetItem* customer = SelectedCustomer();
    // Cut also needs a key-reference value stored on the customer item.
    ui.Enable(customer && customer->data(0, DataRole).isValid());
}

void CCRMDlg::OnTreeSelChanged()
{
    const ItemKind kind = KindOf(m_tree ? m_tree->currentItem() : nullptr);
    // The button needs a customer or a line, without the level check that SelectedCustomer
    // applies.
    EnableItem(IDC_CUT, m_tree && m_tree->currentItem() && (kind == CustomerItem || kind == LineItem));
}

void CCRMDlg::OnMenuButton() { ShowContextMenuBelow(IDC_MENU_BUTTON); }

void CCRMDlg::OnFindNext(int delta)
{
    // The search text is read from the field first, so each step uses what is typed now.
    UpdateData(true);
    QTreeWidgetItem* reference = m_tree->currentItem();
    if (KindOf(reference) == LineItem)
        reference = reference->parent();
    QTreeWidgetItem* start = nullptr;
    if (reference)
        start = delta < 0 ? vm::NextSibling(reference) : vm::PreviousSibling(reference);
    else if (QTreeWidgetItem* root = m_tree->topLevelItem(0))
        start = root->child(0);
    // An empty search simply steps to that sibling. When nothing is found, the selection is
    // cleared, so the next step starts again from the root's first child.
    QTreeWidgetItem* reached = m_strSearch.isEmpty() ? start : vm::FindTreeItemContaining(m_tree, start, m_strSearch);
    if (reached) {
        m_tree->setCurrentItem(reached);
        m_tree->scrollToItem(reached, QAbstractItemView::PositionAtTop);
    } else {
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
}

QColor CCRMDlg::BackgroundRow(const QColor& face, int i, int h)
{
    // A zero height returns the face colour unchanged and avoids dividing by zero.
    if (h <= 0)
        return face;
    // Each channel falls linearly toward 0: a red of 200 with h 100 gives 200 at row 0 and 200 -
    // 200*50/100 = 100 at row 50.
    return QColor(face.red() - face.red() * i / h, face.green() - face.green() * i / h,
                  face.blue() - face.blue() * i / h);
}

void CCRMDlg::resizeEvent(QResizeEvent* event)
{
    vm::Dialog::resizeEvent(event);
    // On the handheld, the tree is placed again on every resize from the client size and the
    // font's height.
    if (vm::IsHandheld() && m_tree)
        vm::PlaceCrmTree(*m_tree, Client()->size(), QFontMetrics(font()).height());
}

void CCRMDlg::paintEvent(QPaintEvent* event)
{
    // The handheld's book has no painted background.
    if (vm::IsHandheld()) {
        vm::Dialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const int h = height();
    // The gradient is drawn as one full-width line per pixel row, across the whole height.
    for (int i = 0; i < h; ++i) {
        painter.setPen(BackgroundRow(face, i, h));
        painter.drawLine(0, i, width(), i);
    }
}
