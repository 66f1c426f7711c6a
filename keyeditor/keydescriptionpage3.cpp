/*
 * Edits the number of depths, the blade width and the depth table of a key. The constructor copies
 * the count, clamped, and the width in hundredths, and OnInitDialog fills one row per depth from
 * the key's labels and side-A depths. Selecting a row lays the label and value edits over its
 * cells, and their changes are written back into that row. Changing the count removes or adds rows
 * at the end; removed rows are stashed in m_removedRows. OnKillActive checks the width and labels,
 * and OnOK copies the rows back into the key. m_bBusy makes notifications raised while the page
 * fills its own controls do nothing.
 */
#include "keyeditor/keydescriptionpage3.h"

#include "framework/dataexchange.h"
#include "framework/messagetexts.h"
#include "widgets/inputdialog.h"
#include "keyeditor/editorunits.h"
#include "keyeditor/listcells.h"
#include "keyeditor/spinbuddy.h"
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "platform/ansicodec.h"
#include "platform/cnumber.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Timer that moves focus to the value edit shortly after a row is picked.
constexpr int kPage3FocusTimer = 1;

} // namespace

CKeyDescriptionPage3::CKeyDescriptionPage3(CKey* key, vm::DescriptionChoices* choices)
    : vm::KeyDescriptionStep(IDD), m_pKey(key), m_pChoices(choices)
{
    // Clamped so every loop that indexes the key's depth arrays by row stays inside them.
    m_nDepthCount = qBound(0, key->m_nDepthCount, CKey::kMaxDepths);
    m_nWidth = vm::ToHundredths(key->m_dBladeWidth);

    OnNotify(IDC_DEPTH_COUNT, vm::Notify::Change, [this] { OnCountChanged(); });
    // Entering the count or width fields takes the cell edits away and clears the row selection,
    // so no edit is left floating over the list.
    for (int id : {IDC_DEPTH_COUNT, IDC_WIDTH})
        OnNotify(id, vm::Notify::SetFocus, [this] {
            HideEdits();
            DeselectAll();
        });
    OnNotify(IDC_LIST, vm::Notify::ItemChanged, [this] { OnSelectRow(); });
    OnNotify(IDC_LABEL, vm::Notify::Change, [this] { OnEditChanged(IDC_LABEL); });
    OnNotify(IDC_VALUE, vm::Notify::Change, [this] { OnEditChanged(IDC_VALUE); });
}

QTreeWidget* CKeyDescriptionPage3::List() const { return itemAs<QTreeWidget>(IDC_LIST); }

// The choices made on earlier steps win over the type stored in the key, when they are given.
int CKeyDescriptionPage3::Type() const { return m_pChoices ? m_pChoices->type : m_pKey->m_nType; }

void CKeyDescriptionPage3::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_DEPTH_COUNT, m_nDepthCount);
    vm::DDX_Text(dx, IDC_WIDTH, m_nWidth);
    vm::DDX_Text(dx, IDC_VALUE, m_strValue);
    vm::DDX_Text(dx, IDC_LABEL, m_strLabel);
    if (dx.saving())
        m_nDepthCount = qBound(0, m_nDepthCount, CKey::kMaxDepths);
}

bool CKeyDescriptionPage3::OnInitDialog()
{
    vm::SetUpCellList(List(), 20, 56);
    vm::AttachSpin(*this, IDC_DEPTH_COUNT_SPIN, IDC_DEPTH_COUNT, 2, 20);
    // While busy, Change notifications raised as the base class fills the controls are ignored, so
    // OnCountChanged does not rebuild the list before it is filled below.
    m_bBusy = true;
    vm::KeyDescriptionStep::OnInitDialog();
    if (QTreeWidget* list = List()) {
        const QSignalBlocker block(list);
        list->clear();
        for (int i = 0; i < m_nDepthCount; ++i) {
            const auto at = static_cast<size_t>(i);
            // A zero label character shows as an empty label cell.
            const QChar label = m_pKey->m_szDepthLabels[at] ? QChar(m_pKey->m_szDepthLabels[at]) : QChar();
            list->addTopLevelItem(new QTreeWidgetItem(
                {label.isNull() ? QString() : QString(label), QString::number(vm::ToHundredths(m_pKey->m_dDepthA[at]))}));
        }
    }
    ResizeList();
    m_bBusy = false;
    if (Client())
        Client()->installEventFilter(this);
    ShowItem(2, vm::IsHandheld());
    return true;
}

bool CKeyDescriptionPage3::OnSetActive()
{
    const int type = Type();
    vm::ShowPicture(*this, IDC_WIDTH_PICTURE, type == 0 ? 215 : type == 1 ? 174 : 176);
    // For type 7 the whole width group is hidden, and OnKillActive does not ask for a width.
    for (int id : {IDC_WIDTH_GROUP, IDC_WIDTH_PICTURE, IDC_WIDTH, IDC_WIDTH_HINT})
        ShowItem(id, type != 7);
    m_bBusy = true;
    const bool ok = vm::KeyDescriptionStep::OnSetActive();
    m_bBusy = false;
    return ok;
}

bool CKeyDescriptionPage3::OnKillActive()
{
    if (!vm::KeyDescriptionStep::OnKillActive())
        return false;
    // A zero width keeps the page; the field gets focus with its text selected so it can be
    // retyped at once.
    if (m_nWidth == 0 && Type() != 7) {
        vm::Prompter::Current().MessageBox(vm::LoadString(IDS_WIDTH_MISSING), {}, vm::MB_OK, this);
        FocusItem(IDC_WIDTH);
        if (auto* edit = itemAs<QLineEdit>(IDC_WIDTH))
            edit->selectAll();
        return false;
    }
    // Labels are checked only once the width has passed.
    return CheckLabels();
}

bool CKeyDescriptionPage3::CheckLabels()
{
    QTreeWidget* list = List();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        // The label is the first character typed; the rest is not stored.
        const QString typed = list->topLevelItem(i)->text(0);
        // Empty labels are allowed; only the first typed character is tested, and the first row
        // that fails stops the check.
        if (typed.isEmpty() || vm::IsMachineSafeLabel(typed.at(0).unicode()))
            continue;
        const QString text =
            vm::msg::Text(vm::msg::kUnsafeTypedLabel)
                .arg(vm::NameCharacters(QStringView(typed).first(typed.at(0).isHighSurrogate() && typed.size() > 1 ? 2 : 1)))
                .arg(i + 1);
        vm::Prompter::Current().MessageBox(text, {}, vm::MB_OK | vm::MB_ICONERROR, this);
        return false;
    }
    return true;
}

void CKeyDescriptionPage3::ResizeList()
{
    if (QTreeWidget* list = List())
        list->resize(list->width(), vm::CellListHeight(list, m_nDepthCount));
}

// The list shows as many rows as the count, which is what the key takes: a
// count typed beyond what a key holds shows as that most.
void CKeyDescriptionPage3::OnCountChanged()
{
    if (m_bBusy)
        return;
    QTreeWidget* list = List();
    if (!list)
        return;
    const int typed = vm::CAtoi(ItemText(IDC_DEPTH_COUNT));
    m_nDepthCount = qBound(0, typed, CKey::kMaxDepths);
    // An out-of-range count is only rewritten into the field on this pass; the rows are changed
    // only for a count that is in range.
    if (typed != m_nDepthCount) {
        SetItemText(IDC_DEPTH_COUNT, QString::number(m_nDepthCount));
        return;
    }
    const QSignalBlocker block(list);
    // Rows go from the end, each saved under its own index so a later rise in count brings back
    // the same label and value.
    while (list->topLevelItemCount() > m_nDepthCount) {
        const int last = list->topLevelItemCount() - 1;
        const QTreeWidgetItem* row = list->topLevelItem(last);
        m_removedRows[static_cast<size_t>(last)] = {row->text(0), row->text(1)};
        delete list->takeTopLevelItem(last);
    }
    while (list->topLevelItemCount() < m_nDepthCount) {
        const int at = list->topLevelItemCount();
        QStringList& removed = m_removedRows[static_cast<size_t>(at)];
        // A saved row is reused once and then cleared; without a saved row, a fresh one is built
        // from the key.
        if (removed.size() == 2) {
            list->addTopLevelItem(new QTreeWidgetItem(removed));
            removed.clear();
            continue;
        }
        // A new row is the depth its number names, labelled with that
        // number; from the tenth on, which one character cannot write, with
        // the letters that follow the digits.
        const int number = at + 1;
        // E.g. index 0 gives "1" and index 8 gives "9"; index 9 gives number 10 and so 'A', and
        // index 11 gives 'C'.
        const QString label = number < 10 ? QString::number(number) : QString(QChar(char16_t(u'A' + number - 10)));
        list->addTopLevelItem(new QTreeWidgetItem(
            {label, QString::number(vm::ToHundredths(m_pKey->m_dDepthA[static_cast<size_t>(at)]))}));
    }
    ResizeList();
}

void CKeyDescriptionPage3::OnSelectRow()
{
    if (m_bBusy)
        return;
    QTreeWidget* list = List();
    const int row = vm::SelectedRow(list);
    if (row < 0)
        return;
    // Setting the edit texts raises Change notifications; busy keeps OnEditChanged from writing
    // them straight back into the row.
    m_bBusy = true;
    QTreeWidgetItem* it = list->topLevelItem(row);
    SetItemText(IDC_LABEL, it->text(0));
    SetItemText(IDC_VALUE, it->text(1));
    vm::PlaceEditOverCell(item(IDC_LABEL), list, row, 0);
    vm::PlaceEditOverCell(item(IDC_VALUE), list, row, 1);
    m_bBusy = false;
    SetTimer(kPage3FocusTimer, 100);
    OfferAutoFill();
}

void CKeyDescriptionPage3::OnTimer(int id)
{
    if (id != kPage3FocusTimer)
        return;
    KillTimer(kPage3FocusTimer);
    // The value edit gets focus only if it is still shown, since a click elsewhere may have hidden
    // it in the meantime.
    if (auto* edit = itemAs<QLineEdit>(IDC_VALUE); edit && !edit->isHidden()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void CKeyDescriptionPage3::OnEditChanged(int id)
{
    // Hidden edits are ignored; a shown edit writes to its member and to column 0 for the label or
    // column 1 for the value.
    if (m_bBusy || !IsItemShown(id))
        return;
    const int row = vm::SelectedRow(List());
    if (row < 0)
        return;
    (id == IDC_LABEL ? m_strLabel : m_strValue) = ItemText(id);
    List()->topLevelItem(row)->setText(id == IDC_LABEL ? 0 : 1, ItemText(id));
}

void CKeyDescriptionPage3::OfferAutoFill()
{
    QTreeWidget* list = List();
    // Offered only when the second row is picked, the first depth is set and the second is still
    // zero.
    if (vm::SelectedRow(list) != 1)
        return;
    const int first = vm::CAtoi(list->topLevelItem(0)->text(1));
    const int second = vm::CAtoi(list->topLevelItem(1)->text(1));
    if (first == 0 || second != 0)
        return;
    CInputDialog dlg(this);
    dlg.m_strCaption = vm::LoadString(IDS_AUTO_INPUT);
    dlg.m_strPrompt = vm::LoadString(IDS_DEPTH_STEP_PROMPT);
    if (dlg.DoModal() == vm::IDOK) {
        int step = vm::CAtoi(dlg.m_strValue);
        // Deeper cuts lie lower, except on the inside-track double-sided key.
        if (Type() != 2)
            step = -step;
        const QSignalBlocker block(list);
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setText(1, QString::number(first + i * step));
    }
    // The edits are hidden whether the step was entered or cancelled.
    HideEdits();
}

void CKeyDescriptionPage3::HideEdits()
{
    ShowItem(IDC_LABEL, false);
    ShowItem(IDC_VALUE, false);
}

void CKeyDescriptionPage3::DeselectAll()
{
    if (QTreeWidget* list = List()) {
        const QSignalBlocker block(list);
        list->clearSelection();
    }
}

bool CKeyDescriptionPage3::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the page's client area ends any cell editing; the event still goes on to the base
    // class.
    if (watched == Client() && event->type() == QEvent::MouseButtonPress) {
        HideEdits();
        DeselectAll();
    }
    return vm::KeyDescriptionStep::eventFilter(watched, event);
}

void CKeyDescriptionPage3::OnOK()
{
    m_pKey->m_nDepthCount = m_nDepthCount;
    if (QTreeWidget* list = List()) {
        for (int i = 0; i < list->topLevelItemCount() && i < CKey::kMaxDepths; ++i) {
            const auto at = static_cast<size_t>(i);
            QTreeWidgetItem* row = list->topLevelItem(i);
            // Both sides get the same depth; an empty or unreadable value goes through CAtoi and
            // is stored as that result.
            m_pKey->m_dDepthA[at] = m_pKey->m_dDepthB[at] = vm::FromHundredths(vm::CAtoi(row->text(1)));
            const QString label = row->text(0);
            // Only the first UTF-16 unit of the label is kept; an empty cell stores 0.
            m_pKey->m_szDepthLabels[at] = label.isEmpty() ? u'\0' : label.at(0).unicode();
        }
    }
    m_pKey->m_dBladeWidth = vm::FromHundredths(m_nWidth);
    // For type 0 the second blade width is one whole unit wider than the first; every other type
    // uses the same width twice.
    m_pKey->m_dBladeWidth2 = Type() == 0 ? m_pKey->m_dBladeWidth + 1.0 : m_pKey->m_dBladeWidth;
}
