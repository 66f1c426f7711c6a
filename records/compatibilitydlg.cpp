/*
 * Loads the groups file into a two-level tree, one numbered top item per line with one child per
 * name, plus a sorted drop-down of every name that finds and selects the name in the tree. Editing
 * or adding goes through CCompatibilityEditDlg, whose comma text FillGroup turns back into
 * children, and each confirmed change rewrites the whole file from the tree's order.
 * m_bUnreadable, set by LoadList when the read is refused or the bytes are no groups text, stops
 * SaveList from writing and makes OnInitDialog cancel the dialog.
 */
#include "records/compatibilitydlg.h"

#include "framework/messagetexts.h"
#include "framework/outsidefile.h"
#include "framework/dataexchange.h"
#include "framework/seams.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "records/compatfile.h"
#include "records/treesearch.h"
#include "platform/filebytes.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The face color everywhere but on the handheld edition (see FaceColor).
const QColor kBackground(0, 87, 130);

} // namespace

CCompatibilityDlg::CCompatibilityDlg(QWidget* parent) : vm::RecordsDialog(IDD, IDR_MENU, parent)
{
    setObjectName(QStringLiteral("CCompatibilityDlg"));
    // LoadList checks both for null before use, and EditGroup checks the tree.
    m_tree = itemAs<QTreeWidget>(IDC_TREE);
    m_names = itemAs<QComboBox>(IDC_NAMES);
    OnNotify(IDC_NAMES, vm::Notify::SelChange, [this] { OnSelectName(); });
    OnNotify(IDC_TREE, vm::Notify::RClick, [this] { ShowContextMenu(QCursor::pos()); });
    OnCommand(ID_EDIT_GROUP, [this] { EditGroup(); });
    OnCommand(ID_ADD_GROUP, [this] { AddGroup(); });
    // A name counts as well as a group, because EditGroup climbs from a name to its group.
    OnUpdateCommand(ID_EDIT_GROUP, [this](vm::CmdUI& ui) { ui.Enable(m_tree && m_tree->currentItem()); });
    OnCommand(IDC_MENU_BUTTON, [this] { ShowContextMenuBelow(IDC_MENU_BUTTON); });
}

QString CCompatibilityDlg::ListPath() { return vm::ProgramFile(QStringLiteral("compat.ifo")); }

QString CCompatibilityDlg::MissingFileText() { return vm::msg::Text(vm::msg::kGroupsMissing); }

bool CCompatibilityDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // LoadList must run before the check, as it is what sets m_bUnreadable.
    LoadList();
    // Nothing can be changed in a file that could not be read as groups.
    if (m_bUnreadable)
        PostCommand(vm::IDCANCEL);
    HideMainWindowWhileOpen();
    return true;
}

// Empty pieces, as from two commas in a row, also become children, with empty text.
void CCompatibilityDlg::FillGroup(QTreeWidgetItem* group, const QString& text)
{
    for (const QString& name : vm::SplitCompatNames(text)) {
        auto* item = new QTreeWidgetItem(QStringList{name});
        item->setData(0, DataRole, 1);
        group->addChild(item);
    }
}

void CCompatibilityDlg::LoadList()
{
    if (!m_tree || !m_names)
        return;
    QByteArray bytes;
    const vm::FileRead got = vm::ReadOutsideFile(ListPath(), vm::kTableFileCap, bytes);
    // A refused read returns silently; any other failure below only reports the path and leaves
    // m_bUnreadable false, so later edits can still save.
    if (vm::IsRefused(got)) {
        m_bUnreadable = true;
        return;
    }
    if (got != vm::FileRead::Ok) {
        vm::Prompter::Current().MessageBox(ListPath() + MissingFileText(), {}, vm::MB_OK, this);
        return;
    }
    // Cleared before parsing, so a file that is no groups text leaves both views empty as well as
    // marked unreadable.
    m_tree->clear();
    m_names->clear();
    const std::optional<QStringList> read = vm::ReadCompatLines(bytes);
    if (!read) {
        m_bUnreadable = true;
        vm::Prompter::Current().MessageBox(vm::NotAGroupsFileText(ListPath()), {}, vm::MB_OK | vm::MB_ICONWARNING,
                                           this);
        return;
    }
    const QStringList& lines = *read;
    QStringList names;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Groups are numbered from 1 in file order, so the third line shows as "3"; the number is
        // only a label, since SaveList writes the groups in tree order.
        auto* group = new QTreeWidgetItem(QStringList{QString::number(i + 1)});
        group->setData(0, DataRole, 0);
        m_tree->addTopLevelItem(group);
        FillGroup(group, lines.at(i));
        for (int k = 0; k < group->childCount(); ++k)
            names.append(group->child(k)->text(0));
        group->setExpanded(true);
    }
    // A name in several groups appears once per occurrence.
    names.sort(Qt::CaseInsensitive);
    m_names->addItems(names);
    UpdateData(false);
}

bool CCompatibilityDlg::SaveList()
{
    // Keeps a file that was not read as groups from being replaced by the tree's contents.
    if (m_bUnreadable)
        return false;
    QList<QStringList> groups;
    // Each top-level item becomes one line and each child's text one name, so the tree's order is
    // the file's order.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        QStringList names;
        for (int k = 0; k < group->childCount(); ++k)
            names.append(group->child(k)->text(0));
        groups.append(names);
    }
    const QByteArray bytes = vm::WriteCompatFile(groups);
    QString error;
    if (vm::ReplaceFileContents(ListPath(), bytes, &error))
        return true;
    // On failure the tree keeps the change that was not saved.
    vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kRecordsNotSaved).arg(ListPath(), error), {},
                                       vm::MB_OK | vm::MB_ICONWARNING, this);
    return false;
}

void CCompatibilityDlg::OnSelectName()
{
    const QString text = m_names->currentText();
    QTreeWidgetItem* found = vm::FindTreeItemContaining(m_tree, nullptr, text);
    if (!found)
        return;
    // The group is scrolled to the top before the name is made current, so the group's label shows
    // above the name.
    if (QTreeWidgetItem* parent = found->parent())
        m_tree->scrollToItem(parent, QAbstractItemView::PositionAtTop);
    m_tree->setCurrentItem(found);
}

void CCompatibilityDlg::ShowGroup(QTreeWidgetItem* group)
{
    group->setExpanded(true);
    m_tree->setCurrentItem(group);
    m_tree->scrollToItem(group, QAbstractItemView::PositionAtTop);
}

void CCompatibilityDlg::EditGroup()
{
    QTreeWidgetItem* group = m_tree ? m_tree->currentItem() : nullptr;
    if (!group)
        return;
    // A name (data 1) stands for its group, so the editor always receives and replaces a whole
    // group.
    if (group->data(0, DataRole).toInt() == 1 && group->parent())
        group = group->parent();
    CCompatibilityEditDlg editor(this);
    // Names are passed as "a,b,c,", the form the file uses; SplitCompatNames adds no empty name
    // for the final comma on the way back.
    for (int k = 0; k < group->childCount(); ++k)
        editor.m_strNames += group->child(k)->text(0) + u',';
    if (editor.DoModal() != vm::IDOK)
        return;
    // The change needs both OK in the editor and Yes here; either refusal leaves tree and file
    // unchanged.
    if (vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kGroupsAskSaveEdit),
                                           vm::msg::Text(vm::msg::kGroupsEditCaption), vm::MB_YESNO, this)
        != vm::IDYES)
        return;
    // The old children are deleted before the edited text is parsed, so the group is rebuilt, not
    // merged.
    qDeleteAll(group->takeChildren());
    FillGroup(group, editor.m_strNames);
    if (group->childCount() == 0)
        delete group; // a list cleared completely is deleted, as the editor says
    else
        ShowGroup(group);
    SaveList();
}

void CCompatibilityDlg::AddGroup()
{
    CCompatibilityEditDlg editor(this);
    // An empty text adds nothing, but a text of only commas still gets here.
    if (editor.DoModal() != vm::IDOK || editor.m_strNames.isEmpty())
        return;
    if (vm::Prompter::Current().MessageBox(vm::msg::Text(vm::msg::kGroupsAskSaveNew),
                                           vm::msg::Text(vm::msg::kGroupsAddCaption), vm::MB_YESNO,
                                           this) != vm::IDYES)
        return;
    // A new group shows a fixed label and gets its number only when the file is next loaded.
    auto* group = new QTreeWidgetItem(QStringList{vm::msg::Text(vm::msg::kGroupsNewGroup)});
    group->setData(0, DataRole, 0);
    m_tree->addTopLevelItem(group);
    FillGroup(group, editor.m_strNames);
    ShowGroup(group);
    SaveList();
}

QColor CCompatibilityDlg::FaceColor() const { return vm::IsHandheld() ? QColor(Qt::white) : kBackground; }

QWidget* CCompatibilityDlg::FillingList() const { return m_tree; }

CCompatibilityEditDlg::CCompatibilityEditDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    setObjectName(QStringLiteral("CCompatibilityEditDlg"));
    OnCommand(ClearButton(), [this] { OnClear(); });
}

// The constructor connects whichever ID this returns, so the clear handler follows the edition's
// dialog.
int CCompatibilityEditDlg::ClearButton() { return vm::IsHandheld() ? IDC_CLEAR_HANDHELD : IDC_CLEAR; }

bool CCompatibilityEditDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    return false;
}

void CCompatibilityEditDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_TEXT, m_strNames);
}

void CCompatibilityEditDlg::OnClear()
{
    // Clears only the text box; the group changes only when OK and the save question in EditGroup
    // follow.
    UpdateData(true);
    m_strNames.clear();
    UpdateData(false);
}
