/*
 * Describes the cuts: count, alignment, side mode and per-cut positions and widths. These are held
 * in hundredths in member arrays and reach the key only in OnOK. The side combo and alignment
 * picture follow the type chosen in step 1 through DescriptionChoices, and OnSetActive rebuilds
 * them on each entry. Two lists show side A and side B; selecting a row puts one shared edit over
 * its value cell, and typing there writes every selected row of whichever array the width toggle
 * selects. Leaving the step checks that positions run in order for the alignment, then hands
 * alignment, side mode and count on to later steps.
 */
#include "keyeditor/keydescriptionpage2.h"

#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "framework/resource.h"
#include "widgets/inputdialog.h"
#include "keyeditor/editorunits.h"
#include "keyeditor/listcells.h"
#include "keyeditor/spinbuddy.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "platform/cnumber.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Id of the timer that moves focus into the edit 100 ms after a row is picked (OnSelectRow,
// OnTimer).
constexpr int kFocusTimer = 1;

// The side items each type offers: string and side mode.
struct SideItem {
    // String id of the combo item's text.
    int text;
    // Side mode kept as the item's data: 0 side A, 1 side B, 2 both alike, 3 both different.
    int mode;
};

// An unknown type gets no items, so FillSideCombo leaves the combo empty and the side mode
// unchanged.
std::vector<SideItem> SideItems(int type)
{
    using Page = CKeyDescriptionPage2;
    switch (type) {
    case CKey::TypeBitDouble: return {{Page::IDS_SIDES_SAME, 2}};
    case CKey::TypeBitSingle:
    case CKey::TypeLaserSingle: return {{Page::IDS_SIDE_A, 0}, {Page::IDS_SIDE_B, 1}};
    case CKey::TypeLaserInside:
    case CKey::TypeLaserOutside: return {{Page::IDS_SIDES_SAME, 2}, {Page::IDS_SIDES_DIFFERENT, 3}};
    case CKey::TypeLaserRoute: return {{Page::IDS_SIDE_A, 0}, {Page::IDS_SIDE_B, 1}, {Page::IDS_SIDES_DIFFERENT, 3}};
    case CKey::TypeTibbe:
    case CKey::TypeLDV: return {{Page::IDS_SIDES_SAME, 2}};
    default: return {};
    }
}

} // namespace

CKeyDescriptionPage2::CKeyDescriptionPage2(CKey* key, vm::DescriptionChoices* choices)
    : vm::KeyDescriptionStep(IDD), m_pKey(key), m_pChoices(choices)
{
    // The count is clamped to the arrays' size, and every slot is loaded, so raising the count
    // later shows the key's stored values.
    m_nCutCount = qBound(0, key->m_nCutCount, CKey::kMaxCuts);
    m_nAlignment = key->m_nAlignment;
    m_nSideMode = key->m_nSideMode;
    for (int i = 0; i < CKey::kMaxCuts; ++i) {
        const auto at = static_cast<size_t>(i);
        m_nPositionA[at] = vm::ToHundredths(key->m_dPositionA[at]);
        m_nPositionB[at] = vm::ToHundredths(key->m_dPositionB[at]);
        // A width of 0 shows as 1.00 mm.
        m_nWidthA[at] = key->m_dWidthA[at] == 0.0 ? 100 : vm::ToHundredths(key->m_dWidthA[at]);
        m_nWidthB[at] = key->m_dWidthB[at] == 0.0 ? 100 : vm::ToHundredths(key->m_dWidthB[at]);
    }

    OnNotify(IDC_CUT_COUNT, vm::Notify::Change, [this] { OnCountChanged(); });
    // Focusing the count field ends cell editing, so the edit is not left over a row that a count
    // change may remove.
    OnNotify(IDC_CUT_COUNT, vm::Notify::SetFocus, [this] {
        HideEdit();
        DeselectAll();
    });
    OnNotify(IDC_ALIGNMENT, vm::Notify::SelChange, [this] { OnAlignmentChanged(); });
    OnNotify(IDC_SIDE, vm::Notify::SelChange, [this] { OnSideChanged(); });
    OnCommand(IDC_WIDTH_MODE, [this] { OnWidthModeChanged(); });
    // Both lists share one edit; OnSelectRow is told which list changed.
    OnNotify(IDC_LIST_A, vm::Notify::ItemChanged, [this] { OnSelectRow(IDC_LIST_A); });
    OnNotify(IDC_LIST_B, vm::Notify::ItemChanged, [this] { OnSelectRow(IDC_LIST_B); });
    OnNotify(IDC_EDIT, vm::Notify::Change, [this] { OnEditChanged(); });
}

QTreeWidget* CKeyDescriptionPage2::List(int id) const { return itemAs<QTreeWidget>(id); }

void CKeyDescriptionPage2::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_CUT_COUNT, m_nCutCount);
    vm::DDX_CBIndex(dx, IDC_ALIGNMENT, m_nAlignment);
    vm::DDX_CBIndex(dx, IDC_SIDE, m_nSideIndex);
    vm::DDX_Check(dx, IDC_WIDTH_MODE, m_bWidthMode);
    vm::DDX_Text(dx, IDC_EDIT, m_strEdit);
    // The key's arrays hold 20 cuts.
    if (dx.saving())
        m_nCutCount = qBound(0, m_nCutCount, CKey::kMaxCuts);
}

bool CKeyDescriptionPage2::OnInitDialog()
{
    if (auto* combo = itemAs<QComboBox>(IDC_ALIGNMENT))
        combo->addItems({vm::LoadString(IDS_SHOULDER), vm::LoadString(IDS_TIP)});
    vm::SetUpCellList(List(IDC_LIST_A), 20, 42);
    vm::SetUpCellList(List(IDC_LIST_B), 20, 42);
    // The spin covers 2 to 15, though a count typed in can go up to kMaxCuts.
    vm::AttachSpin(*this, IDC_CUT_COUNT_SPIN, IDC_CUT_COUNT, 2, 15);
    vm::KeyDescriptionStep::OnInitDialog();
    // The client area is watched so that a click on it hides the edit and clears the selection
    // (see eventFilter).
    if (Client())
        Client()->installEventFilter(this);
    ShowItem(2, vm::IsHandheld());
    return true;
}

// The type comes from step 1's choice when there is one, else from the key: flat types use 169 and
// 170, Tibbe 293 at the tip, other types 172 and 171.
int CKeyDescriptionPage2::AlignmentPicture() const
{
    const int type = m_pChoices ? m_pChoices->type : m_pKey->m_nType;
    const bool flat = type == CKey::TypeBitDouble || type == CKey::TypeBitSingle;
    if (m_nAlignment == 0)
        return flat ? 169 : 172;
    if (flat)
        return 170;
    return type == CKey::TypeTibbe ? 293 : 171;
}

void CKeyDescriptionPage2::FillSideCombo()
{
    auto* combo = itemAs<QComboBox>(IDC_SIDE);
    if (!combo)
        return;
    const int type = m_pChoices ? m_pChoices->type : m_pKey->m_nType;
    combo->clear();
    for (const SideItem& s : SideItems(type))
        combo->addItem(vm::LoadString(s.text), s.mode);
    // Tibbe and LDV keys have one side layout and are always aligned at the tip, so the side combo
    // hides and the alignment is locked to index 1.
    const bool fixed = type == CKey::TypeTibbe || type == CKey::TypeLDV;
    ShowItem(IDC_SIDE_LABEL, !fixed);
    ShowItem(IDC_SIDE, !fixed);
    if (fixed) {
        m_nAlignment = 1;
        if (auto* align = itemAs<QComboBox>(IDC_ALIGNMENT))
            align->setCurrentIndex(1);
        EnableItem(IDC_ALIGNMENT, false);
    } else if (type >= CKey::TypeBitDouble && type <= CKey::TypeLaserRoute) {
        EnableItem(IDC_ALIGNMENT, true);
    }
    // Keeps the side mode when the type offers it, else falls back to the first item: side B (1)
    // chosen for a single bit key becomes mode 2 once the type is double bit.
    m_nSideIndex = combo->findData(m_nSideMode);
    if (m_nSideIndex < 0 && combo->count() > 0) {
        m_nSideIndex = 0;
        m_nSideMode = combo->itemData(0).toInt();
    }
    combo->setCurrentIndex(m_nSideIndex);
}

bool CKeyDescriptionPage2::OnSetActive()
{
    // The combo is rebuilt first because step 1's type may have changed since the last visit; the
    // base call runs under m_bBusy so selection changes it raises are ignored.
    FillSideCombo();
    m_bBusy = true;
    const bool ok = vm::KeyDescriptionStep::OnSetActive();
    m_bBusy = false;
    OnAlignmentChanged();
    OnCountChanged();
    OnSideChanged();
    return ok;
}

// The key model walks the cuts from the shoulder towards the tip: from the
// shoulder the positions grow, from the tip they shrink (cut 1 lies
// farthest from it). Positions not entered yet (0) do not count.
int CKeyDescriptionPage2::ListOutOfOrder() const
{
    // From the shoulder positions must rise, from the tip fall: from the tip 900, 0, 700, 750
    // fails at 750, because the 0 is skipped and 750 > 700.
    const bool fromTip = m_nAlignment == 1;
    for (int id : {IDC_LIST_A, IDC_LIST_B}) {
        // Same visibility rule as FillList: list A for every mode but 1, list B for modes 1 and 3;
        // a hidden list is not checked.
        const bool shown = id == IDC_LIST_A ? m_nSideMode != 1 : m_nSideMode == 1 || m_nSideMode == 3;
        if (!shown)
            continue;
        const Values& positions = id == IDC_LIST_A ? m_nPositionA : m_nPositionB;
        int previous = 0;
        for (int i = 0; i < m_nCutCount; ++i) {
            const int p = positions[static_cast<size_t>(i)];
            if (p == 0)
                continue;
            if (previous != 0 && (fromTip ? p > previous : p < previous))
                return id;
            previous = p;
        }
    }
    return 0;
}

bool CKeyDescriptionPage2::OnKillActive()
{
    if (!vm::KeyDescriptionStep::OnKillActive())
        return false;
    // The first out-of-order list keeps the page open and takes focus; the message names the rule
    // for the current alignment.
    if (const int list = ListOutOfOrder()) {
        vm::Prompter::Current().MessageBox(vm::LoadString(m_nAlignment == 1 ? IDS_TIP_ORDER : IDS_SHOULDER_ORDER), {},
                                           vm::MB_OK, this);
        HideEdit();
        FocusItem(list);
        return false;
    }
    // Only a page that passed the check hands its choices on.
    if (m_pChoices) {
        m_pChoices->alignment = m_nAlignment;
        m_pChoices->sideMode = m_nSideMode;
        m_pChoices->cutCount = m_nCutCount;
    }
    return true;
}

void CKeyDescriptionPage2::OnAlignmentChanged()
{
    if (auto* combo = itemAs<QComboBox>(IDC_ALIGNMENT))
        m_nAlignment = combo->currentIndex();
    // A change of alignment switches back to positions, since the picture and heading it sets are
    // the position ones.
    m_bWidthMode = 0;
    SetChecked(IDC_WIDTH_MODE, 0);
    SetItemText(IDC_HEADING, vm::LoadString(IDS_CUT_POSITION));
    vm::ShowPicture(*this, IDC_PICTURE, AlignmentPicture());
    FillLists();
    HideEdit();
}

void CKeyDescriptionPage2::ShowHeadings()
{
    ShowItem(IDC_HEADING_A, m_nSideMode != 1);
    ShowItem(IDC_HEADING_B, m_nSideMode == 1 || m_nSideMode == 3);
    SetItemText(IDC_HEADING_A, vm::LoadString(m_nSideMode == 2 ? IDS_SIDES_AB : IDS_SIDE_A));
}

void CKeyDescriptionPage2::OnCountChanged()
{
    // A count typed beyond what a key holds shows as that most, which is
    // what the lists show and the key takes.
    const int typed = vm::CAtoi(ItemText(IDC_CUT_COUNT));
    // Typing 25 stores 20 and writes 20 back into the field, and typing -3 stores 0; the lists are
    // refilled only when the typed value was already in range.
    m_nCutCount = qBound(0, typed, CKey::kMaxCuts);
    if (typed != m_nCutCount) {
        SetItemText(IDC_CUT_COUNT, QString::number(m_nCutCount));
        return;
    }
    ShowHeadings();
    FillLists();
    HideEdit();
}

void CKeyDescriptionPage2::OnSideChanged()
{
    if (auto* combo = itemAs<QComboBox>(IDC_SIDE); combo && combo->currentIndex() >= 0) {
        m_nSideIndex = combo->currentIndex();
        m_nSideMode = combo->currentData().toInt();
    }
    // The lists shown follow the side at once, not only after the next
    // change of the cut count.
    ShowHeadings();
    FillLists();
    HideEdit();
}

void CKeyDescriptionPage2::OnWidthModeChanged()
{
    // The heading, picture and lists all switch to the array the toggle now selects.
    m_bWidthMode = IsChecked(IDC_WIDTH_MODE);
    SetItemText(IDC_HEADING, vm::LoadString(m_bWidthMode ? IDS_CUT_WIDTH : IDS_CUT_POSITION));
    // Width mode shows one picture whatever the alignment.
    vm::ShowPicture(*this, IDC_PICTURE, m_bWidthMode ? 173 : AlignmentPicture());
    FillLists();
}

// The array a list currently edits: widths in width mode, positions otherwise.
CKeyDescriptionPage2::Values& CKeyDescriptionPage2::Array(int listId)
{
    if (listId == IDC_LIST_A)
        return m_bWidthMode ? m_nWidthA : m_nPositionA;
    return m_bWidthMode ? m_nWidthB : m_nPositionB;
}

void CKeyDescriptionPage2::FillLists()
{
    FillList(IDC_LIST_A);
    FillList(IDC_LIST_B);
}

void CKeyDescriptionPage2::FillList(int id)
{
    QTreeWidget* list = List(id);
    if (!list)
        return;
    const bool shown = id == IDC_LIST_A ? m_nSideMode != 1 : m_nSideMode == 1 || m_nSideMode == 3;
    // Signals are blocked so clearing and refilling raise no ItemChanged and therefore no
    // OnSelectRow.
    const QSignalBlocker block(list);
    list->setVisible(shown);
    list->clear();
    // The list is resized to fit the current cut count's rows.
    list->resize(list->width(), vm::CellListHeight(list, m_nCutCount));
    const Values& values = Array(id);
    // Values show in hundredths: 1250 is 12.50 mm.
    for (int i = 0; i < m_nCutCount; ++i)
        list->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(i + 1), QString::number(values[static_cast<size_t>(i)])}));
}

void CKeyDescriptionPage2::OnSelectRow(int id)
{
    if (m_bBusy)
        return;
    QTreeWidget* list = List(id);
    const int row = vm::SelectedRow(list);
    // No selected row, as after the selection is cleared, does nothing.
    if (row < 0)
        return;
    m_bBusy = true;
    // Clearing the other list keeps the selection in one list, so the edit writes only into the
    // list whose cell it covers.
    if (QTreeWidget* other = List(id == IDC_LIST_A ? IDC_LIST_B : IDC_LIST_A)) {
        const QSignalBlocker block(other);
        other->clearSelection();
    }
    // The edit's text is set under m_bBusy so OnEditChanged does not write it straight back into
    // the arrays.
    SetItemText(IDC_EDIT, list->topLevelItem(row)->text(1));
    vm::PlaceEditOverCell(item(IDC_EDIT), list, row, 1, 2);
    m_bBusy = false;
    // Focus moves into the edit 100 ms later through OnTimer rather than now.
    SetTimer(kFocusTimer, 100);
    // An auto-fill offer only comes when the second row of a list is picked.
    OfferAutoFill();
}

void CKeyDescriptionPage2::OnTimer(int id)
{
    if (id != kFocusTimer)
        return;
    KillTimer(kFocusTimer);
    // The edit may have been hidden in the meantime; focus then stays where it is.
    if (auto* edit = itemAs<QLineEdit>(IDC_EDIT); edit && !edit->isHidden()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void CKeyDescriptionPage2::OnEditChanged()
{
    if (m_bBusy || !IsItemShown(IDC_EDIT))
        return;
    m_strEdit = ItemText(IDC_EDIT);
    const int value = vm::CAtoi(m_strEdit);
    // Every selected row of either list takes the typed value, in the array the width toggle
    // selects now.
    for (int id : {IDC_LIST_A, IDC_LIST_B}) {
        QTreeWidget* list = List(id);
        if (!list)
            continue;
        Values& values = Array(id);
        // The loop also stops at kMaxCuts, the arrays' size.
        for (int i = 0; i < list->topLevelItemCount() && i < CKey::kMaxCuts; ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (!row->isSelected())
                continue;
            row->setText(1, m_strEdit);
            values[static_cast<size_t>(i)] = value;
        }
    }
}

void CKeyDescriptionPage2::OfferAutoFill()
{
    // List A is offered first; list B only when A's conditions do not hold.
    if (m_bWidthMode) {
        if (!OfferWidthFill(IDC_LIST_A))
            OfferWidthFill(IDC_LIST_B);
    } else if (!OfferPositionFill(IDC_LIST_A)) {
        OfferPositionFill(IDC_LIST_B);
    }
}

bool CKeyDescriptionPage2::OfferWidthFill(int id)
{
    Values& widths = id == IDC_LIST_A ? m_nWidthA : m_nWidthB;
    // Offered when the second row (index 1) is picked and the first width is set; yes copies it to
    // every cut, such as 120 to all 8 widths of an 8-cut key.
    if (vm::SelectedRow(List(id)) != 1 || widths[0] == 0)
        return false;
    if (vm::Prompter::Current().MessageBox(vm::LoadString(IDS_FILL_OTHERS), vm::LoadString(IDS_AUTO_INPUT),
                                           vm::MB_YESNO, this) == vm::IDYES) {
        for (int i = 1; i < m_nCutCount; ++i)
            widths[static_cast<size_t>(i)] = widths[0];
        FillLists();
        HideEdit();
    }
    // Declined: the edit stays over the second row for its own width.
    return true;
}

bool CKeyDescriptionPage2::OfferPositionFill(int id)
{
    Values& positions = id == IDC_LIST_A ? m_nPositionA : m_nPositionB;
    // Offered when the second row is picked, the first position is set and the second is still 0.
    if (vm::SelectedRow(List(id)) != 1 || positions[0] == 0 || positions[1] != 0)
        return false;
    CInputDialog dlg(this);
    dlg.m_strCaption = vm::LoadString(IDS_AUTO_INPUT);
    dlg.m_strPrompt = vm::LoadString(IDS_SPACING_PROMPT);
    // On cancel the edit stays over the second row for a value typed by hand.
    if (dlg.DoModal() != vm::IDOK) {
        FocusItem(IDC_EDIT);
        return true;
    }
    // Each position is the one before plus the spacing, negated from the tip: first 1000 with
    // spacing 250 gives 1000, 1250, 1500 from the shoulder and 1000, 750, 500 from the tip.
    int spacing = vm::CAtoi(dlg.m_strValue);
    if (m_nAlignment == 1)
        spacing = -spacing;
    for (int i = 1; i < m_nCutCount; ++i)
        positions[static_cast<size_t>(i)] = positions[static_cast<size_t>(i - 1)] + spacing;
    FillLists();
    HideEdit();
    return true;
}

void CKeyDescriptionPage2::HideEdit() { ShowItem(IDC_EDIT, false); }

void CKeyDescriptionPage2::DeselectAll()
{
    for (int id : {IDC_LIST_A, IDC_LIST_B})
        if (QTreeWidget* list = List(id)) {
            const QSignalBlocker block(list);
            list->clearSelection();
        }
}

bool CKeyDescriptionPage2::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press that reaches the client area hides the edit and clears the selection; the
    // event still goes on to the base filter.
    if (watched == Client() && event->type() == QEvent::MouseButtonPress) {
        HideEdit();
        DeselectAll();
    }
    return vm::KeyDescriptionStep::eventFilter(watched, event);
}

void CKeyDescriptionPage2::OnOK()
{
    m_pKey->m_nAlignment = m_nAlignment;
    m_pKey->m_nSideMode = m_nSideMode;
    m_pKey->m_nCutCount = m_nCutCount;
    // Converts every slot of the key's array from hundredths, including those past the cut count.
    const auto store = [](const Values& from, CKey::Cuts& to) {
        for (size_t i = 0; i < to.size(); ++i)
            to[i] = vm::FromHundredths(from[i]);
    };
    // Mode 0 writes only side A and mode 1 only side B, while modes 2 and 3 write both; a side not
    // written keeps the key's old values.
    const bool a = m_nSideMode == 0 || m_nSideMode == 2 || m_nSideMode == 3;
    const bool b = m_nSideMode == 1 || m_nSideMode == 2 || m_nSideMode == 3;
    if (a) {
        store(m_nPositionA, m_pKey->m_dPositionA);
        store(m_nWidthA, m_pKey->m_dWidthA);
    }
    if (b) {
        // Both sides alike take side A's values.
        const bool alike = m_nSideMode == 2;
        store(alike ? m_nPositionA : m_nPositionB, m_pKey->m_dPositionB);
        store(alike ? m_nWidthA : m_nWidthB, m_pKey->m_dWidthB);
    }
}
