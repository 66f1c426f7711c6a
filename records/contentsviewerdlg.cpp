/*
 * Shows a reference table file as a tree and lets the operator edit, add and delete rows.
 * LoadTable reads m_strFilePath into the header, the row texts and their byte forms; FillTree
 * rebuilds the tree from them, grouping rows by first value, naming each row item by its second
 * value, and listing its further nonempty cells as "column:value" lines. Each confirmed change
 * alters m_rows, writes the whole table with SaveTable and refills the tree, so the row numbers
 * the items carry again match m_rows. CContentsViewerEditorDlg edits one row as a name and value
 * list with an in-place line edit and returns the comma-joined row.
 */
#include "records/contentsviewerdlg.h"

#include "framework/messagetexts.h"
#include "framework/outsidefile.h"
#include "framework/dataexchange.h"
#include "framework/seams.h"
#include "records/commalist.h"
#include "platform/edition.h"
#include "records/referencetable.h"
#include "records/treesearch.h"
#include "records/updowncontrol.h"
#include "widgets/waitcursor.h"
#include "platform/filebytes.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The face color on the handheld edition (see FaceColor).
const QColor kHandheldBackground(0, 64, 128);
// Widths of the editor list's name and value columns.
constexpr int kNameColumnWidth = 72;
constexpr int kValueColumnWidth = 200;

} // namespace

CContentsViewerDlg::CContentsViewerDlg(QWidget* parent) : vm::RecordsDialog(IDD, IDR_MENU, parent)
{
    setObjectName(QStringLiteral("CContentsViewerDlg"));
    m_tree = itemAs<QTreeWidget>(IDC_TREE);
    // The spin control steps the keyword search; the sign of each step picks the direction in
    // OnFindNext.
    if (auto* spin = SubclassItem<vm::UpDownControl>(IDC_SPIN))
        connect(spin, &vm::UpDownControl::deltaPos, this, [this](int delta) { OnFindNext(delta); });
    // A selected group or row opens, so its rows or column lines show.
    OnNotify(IDC_TREE, vm::Notify::SelChange, [this] {
        if (QTreeWidgetItem* current = m_tree->currentItem())
            current->setExpanded(true);
    });
    OnNotify(IDC_TREE, vm::Notify::RClick, [this] { ShowContextMenu(QCursor::pos()); });
    OnCommand(ID_EDIT_ROW, [this] { OnEditRow(); });
    OnCommand(ID_ADD_ROW, [this] { OnAddRow(); });
    OnCommand(ID_DELETE_ROW, [this] { OnDeleteRow(); });
    // Edit and Delete work on a row item only.
    auto rowSelected = [this](vm::CmdUI& ui) { ui.Enable(SelectedRowData() > 0); };
    OnUpdateCommand(ID_EDIT_ROW, rowSelected);
    OnUpdateCommand(ID_DELETE_ROW, rowSelected);
    OnCommand(IDC_MENU_BUTTON, [this] { ShowContextMenuBelow(IDC_MENU_BUTTON); });
    // The handheld's texts stand white on its dark blue.
    if (vm::IsHandheld())
        for (QLabel* label : Client()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            label->setAutoFillBackground(false);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(palette);
        }
}

QString CContentsViewerDlg::CannotOpenText() { return vm::msg::Text(vm::msg::kTableCannotOpen); }

bool CContentsViewerDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // If LoadTable fails, the members stay empty and FillTree leaves an empty tree.
    LoadTable();
    FillTree();
    // Nothing can be changed in a file that could not be read as a table.
    if (m_bUnreadable)
        PostCommand(vm::IDCANCEL);
    HideMainWindowWhileOpen();
    return true;
}

void CContentsViewerDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_KEYWORD, m_strKeyword);
    vm::DDX_Text(dx, IDC_TITLE, m_strTitle);
}

void CContentsViewerDlg::LoadTable()
{
    vm::WaitCursor wait;
    QByteArray bytes;
    // An empty path counts as Missing without touching the disk, so the cannot-open text shows
    // with no path before it.
    const vm::FileRead got = m_strFilePath.isEmpty() ? vm::FileRead::Missing
                                                     : vm::ReadOutsideFile(m_strFilePath, vm::kTableFileCap, bytes);
    // A refused read returns silently; OnInitDialog then cancels.
    if (vm::IsRefused(got)) {
        m_bUnreadable = true;
        return;
    }
    if (got != vm::FileRead::Ok) {
        vm::Prompter::Current().MessageBox(m_strFilePath + CannotOpenText(), {}, vm::MB_OK, this);
        return;
    }
    const std::optional<vm::ReferenceTable> table = vm::ReadReferenceTable(bytes);
    if (!table) {
        m_bUnreadable = true;
        vm::Prompter::Current().MessageBox(vm::NotATableText(m_strFilePath), {}, vm::MB_OK | vm::MB_ICONWARNING,
                                           this);
        return;
    }
    m_strHeader = table->header;
    m_rows = table->rows;
    // The byte forms are kept with the texts and handed back to WriteReferenceTable on save.
    m_headerBytes = table->headerBytes;
    m_rowBytes = table->rowBytes;
}

void CContentsViewerDlg::FillTree()
{
    if (!m_tree)
        return;
    vm::WaitCursor wait;
    m_tree->clear();
    // Cell k of a row is labelled with the header's column k.
    const QStringList columns = vm::SplitCommaList(m_strHeader);
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const QStringList values = vm::SplitCommaList(m_rows.at(r));
        // Only an empty row text gives no pieces; such a row adds nothing, yet keeps its index in
        // m_rows.
        if (values.isEmpty())
            continue;
        // The group is the first group item containing the first value; rows
        // and column lines are not groups.
        QTreeWidgetItem* group = nullptr;
        // With a group "North" already in the tree, a row whose first value is "No" lands in it
        // rather than in a new "No" group.
        for (int i = 0; i < m_tree->topLevelItemCount() && !group; ++i)
            if (m_tree->topLevelItem(i)->text(0).contains(values.at(0)))
                group = m_tree->topLevelItem(i);
        if (!group) {
            group = new QTreeWidgetItem(QStringList{values.at(0)});
            group->setData(0, DataRole, 0);
            vm::InsertSorted(m_tree, nullptr, group);
        }
        // A row with one value creates or finds its group but no row item, so it cannot be
        // selected, edited or deleted here.
        if (values.size() < 2)
            continue;
        auto* row = new QTreeWidgetItem(QStringList{values.at(1)});
        // The row's index plus 1, so 0 stays free for groups and column lines; the first row of
        // m_rows carries 1.
        row->setData(0, DataRole, static_cast<int>(r + 1));
        vm::InsertSorted(m_tree, group, row);
        // Example: header "A,B,C,D" and row "x,y,,z" give group x, row y and the single line
        // "D:z"; cells past the header's count are not shown.
        for (qsizetype k = 2; k < values.size() && k < columns.size(); ++k) {
            if (values.at(k).isEmpty())
                continue;
            auto* line = new QTreeWidgetItem(QStringList{columns.at(k) + u':' + values.at(k)});
            line->setData(0, DataRole, 0);
            row->addChild(line);
        }
    }
}

bool CContentsViewerDlg::SaveTable()
{
    if (m_bUnreadable)
        return false;
    vm::WaitCursor wait;
    // The bytes are built before the path is checked; with no path nothing is written and no
    // message shows.
    const QByteArray bytes = vm::WriteReferenceTable({m_strHeader, m_rows, m_headerBytes, m_rowBytes});
    if (m_strFilePath.isEmpty())
        return false;
    QString error;
    if (vm::ReplaceFileContents(m_strFilePath, bytes, &error))
        return true;
    vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kRecordsNotSaved).arg(m_strFilePath, error), {},
                                       vm::MB_OK | vm::MB_ICONWARNING, this);
    return false;
}

void CContentsViewerDlg::OnFindNext(int delta)
{
    UpdateData(true);
    QTreeWidgetItem* start = m_tree->currentItem();
    // A leaf, either a column line or a row without lines, is replaced by its parent, so the
    // search steps between that parent's siblings.
    if (start && start->childCount() == 0)
        start = start->parent();
    // A negative step moves to the next sibling, a positive one to the previous; with nothing
    // current the search starts at the first group's first row.
    if (start)
        start = delta < 0 ? vm::NextSibling(start) : vm::PreviousSibling(start);
    else if (QTreeWidgetItem* first = m_tree->topLevelItem(0))
        start = first->child(0);
    QTreeWidgetItem* found = start;
    // With an empty keyword the stepped-to item itself is selected.
    if (!m_strKeyword.isEmpty())
        found = vm::FindTreeItemContaining(m_tree, start, m_strKeyword);
    if (found) {
        m_tree->setCurrentItem(found);
        m_tree->scrollToItem(found, QAbstractItemView::PositionAtTop);
    } else {
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
}

int CContentsViewerDlg::SelectedRowData() const
{
    const QTreeWidgetItem* current = m_tree ? m_tree->currentItem() : nullptr;
    const int data = current ? current->data(0, DataRole).toInt() : 0;
    // A value outside 1 to the row count, as on a stale item, gives 0 like a group.
    return data > 0 && data <= m_rows.size() ? data : 0;
}

void CContentsViewerDlg::OnEditRow()
{
    const int data = SelectedRowData();
    if (data == 0)
        return;
    // The editor would write such a row back with cells lost or split.
    if (!vm::EditorCanShowRow(m_strHeader, m_rows.at(data - 1))) {
        vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kRowNotEditable).arg(m_rows.at(data - 1)), {},
                                           vm::MB_OK | vm::MB_ICONWARNING, this);
        return;
    }
    CContentsViewerEditorDlg editor(this);
    editor.m_strTitle = vm::msg::Text(vm::msg::kTableEditTitle);
    editor.m_strHeader = m_strHeader;
    editor.m_strRow = m_rows.at(data - 1);
    // m_strRow holds the edited row only once the editor's OnOK accepted it; a refusal here leaves
    // m_rows unchanged.
    if (editor.DoModal() != vm::IDOK ||
        vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kTableAskSaveEdit),
                                           vm::msg::Text(vm::msg::kTableSaveCaption), vm::MB_YESNO, this)
            != vm::IDYES)
        return;
    m_rows[data - 1] = editor.m_strRow;
    SaveTable();
    FillTree();
}

void CContentsViewerDlg::OnAddRow()
{
    CContentsViewerEditorDlg editor(this);
    editor.m_strTitle = vm::msg::Text(vm::msg::kTableAddTitle);
    editor.m_strHeader = m_strHeader;
    if (editor.DoModal() != vm::IDOK ||
        vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kTableAskSaveAdd),
                                           vm::msg::Text(vm::msg::kTableAddTitle), vm::MB_YESNO, this)
            != vm::IDYES)
        return;
    // Only the text is appended, so m_rowBytes can end up shorter than m_rows.
    m_rows.append(editor.m_strRow);
    SaveTable();
    FillTree();
}

void CContentsViewerDlg::OnDeleteRow()
{
    const int data = SelectedRowData();
    if (data == 0)
        return;
    if (vm::Prompter::Current().MessageBox(m_rows.at(data - 1) + vm::msg::Text(vm::msg::kTableAskDelete),
                                           vm::msg::Text(vm::msg::kTableDeleteCaption), vm::MB_YESNO, this) !=
        vm::IDYES)
        return;
    m_rows.removeAt(data - 1);
    // The byte form is removed only when one exists, as rows added here have none; the rows below
    // move up one and FillTree renumbers them.
    if (data - 1 < m_rowBytes.size())
        m_rowBytes.removeAt(data - 1);
    SaveTable();
    FillTree();
}

QColor CContentsViewerDlg::FaceColor() const
{
    // Elsewhere the face follows the palette's button color.
    return vm::IsHandheld() ? kHandheldBackground : palette().color(QPalette::Button);
}

QWidget* CContentsViewerDlg::FillingList() const { return m_tree; }

CContentsViewerEditorDlg::CContentsViewerEditorDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    setObjectName(QStringLiteral("CContentsViewerEditorDlg"));
    m_list = itemAs<QTreeWidget>(IDC_LIST);
    OnNotify(IDC_LIST, vm::Notify::SelChange, [this] { OnItemChanged(); });
    OnNotify(IDC_VALUE, vm::Notify::Change, [this] { OnValueChanged(); });
    // The line edit hides when it loses focus; its text has already gone into the list through
    // OnValueChanged.
    OnNotify(IDC_VALUE, vm::Notify::KillFocus, [this] { ShowItem(IDC_VALUE, false); });
}

bool CContentsViewerEditorDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    if (m_list) {
        // A flat two-column list: column name, then value.
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setColumnCount(2);
        m_list->setColumnWidth(0, kNameColumnWidth);
        m_list->setColumnWidth(1, kValueColumnWidth);
        m_list->setRootIsDecorated(false);
        if (vm::IsHandheld())
            m_list->setHeaderLabels({QStringLiteral("Col1"), QStringLiteral("Col2")});
        const QStringList names = vm::SplitCommaList(m_strHeader);
        const QStringList values = vm::SplitCommaList(m_strRow);
        m_originalValues.clear();
        m_bBusy = true; // filling the list is no choice of the operator
        for (qsizetype k = 0; k < names.size(); ++k) {
            // values.value(k) is empty for a missing cell, so with header "A,B,C" and row "1,2"
            // column C shows empty and OnOK writes "1,2,"; cells past the header's count are not
            // listed.
            m_originalValues.append(values.value(k));
            m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{names.at(k), values.value(k)}));
        }
        m_bBusy = false;
    }
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    return true;
}

void CContentsViewerEditorDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_VALUE, m_strValue);
}

void CContentsViewerEditorDlg::OnItemChanged()
{
    // m_bBusy stops the change notifications that filling the list and SetItemText cause from
    // being taken as the operator's choices.
    if (m_bBusy || !m_list)
        return;
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    m_bBusy = true;
    m_strValue = row->text(1);
    SetItemText(IDC_VALUE, m_strValue);
    // The value cell of the row, in the dialog's coordinates.
    QRect cell = m_list->visualItemRect(row);
    cell.setLeft(cell.left() + m_list->columnWidth(0));
    cell.setWidth(m_list->columnWidth(1));
    cell.moveTopLeft(m_list->viewport()->mapTo(Client(), cell.topLeft()));
    if (QWidget* edit = item(IDC_VALUE)) {
        edit->setGeometry(cell);
        edit->raise();
    }
    // The edit is hidden now and shown by the timer 100 ms later (OnTimer), with its text selected
    // and the focus in it.
    ShowItem(IDC_VALUE, false);
    SetTimer(kShowEditTimer, 100);
    m_bBusy = false;
}

void CContentsViewerEditorDlg::OnTimer(int id)
{
    if (id == kShowEditTimer) {
        ShowItem(IDC_VALUE, true);
        if (auto* edit = itemAs<QLineEdit>(IDC_VALUE)) {
            edit->selectAll();
            edit->setFocus(Qt::OtherFocusReason);
        }
        // Killed on the first firing, so the timer acts once per selection.
        KillTimer(kShowEditTimer);
    }
    vm::Dialog::OnTimer(id);
}

void CContentsViewerEditorDlg::OnValueChanged()
{
    if (m_bBusy || !m_list)
        return;
    m_bBusy = true;
    // A value cannot hold a comma: it would split the row.
    m_strValue = ItemText(IDC_VALUE).replace(u',', u'.');
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // The value goes to the first selected row, or to the current row when none is selected.
    if (QTreeWidgetItem* row = selected.isEmpty() ? m_list->currentItem() : selected.first())
        row->setText(1, m_strValue);
    m_bBusy = false;
}

void CContentsViewerEditorDlg::OnOK()
{
    QString row;
    QString typed; // the values the operator changed
    // Every value is followed by a comma and the last comma is chopped, so three values a, empty
    // and c give "a,,c".
    for (int k = 0; m_list && k < m_list->topLevelItemCount(); ++k) {
        const QString value = m_list->topLevelItem(k)->text(1);
        row += value + u',';
        // Only changed values are checked, so characters already in the file never block OK.
        if (value != m_originalValues.value(k))
            typed += value;
    }
    row.chop(1);
    // When a typed character cannot be held, the dialog stays open and m_strRow keeps its old
    // value.
    if (const QString missing = vm::CharactersTableCannotHold(typed); !missing.isEmpty()) {
        vm::Prompter::Current().MessageBox(vm::CannotHoldText(missing), {}, vm::MB_OK | vm::MB_ICONWARNING, this);
        return;
    }
    m_strRow = row;
    vm::Dialog::OnOK();
}
