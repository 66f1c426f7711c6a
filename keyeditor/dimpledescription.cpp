/*
 * Edits a dimple key's rows, width and dimple shape on one page, keeping all five rows in a
 * working copy, m_rows, that only OnOK copies into the key. OnInitDialog loads the key into the
 * members and rows and shows row 0. After that, the row radios store the shared position and depth
 * fields into the row being left and load the one picked, so those fields always belong to m_nRow.
 * m_bBusy keeps the change handlers quiet while members are pushed into the controls, and
 * m_bOpened keeps a radio click before set-up ends from storing fields into a row. On the
 * handheld, thickness and shape are neither exchanged nor written here.
 */
#include "keyeditor/dimpledescription.h"

#include "framework/messagetexts.h"
#include "framework/dataexchange.h"
#include "keyeditor/editorunits.h"
#include "keyeditor/spinbuddy.h"
#include "keyeditor/valuefields.h"
#include "keymodel/keydimple.h"
#include "platform/edition.h"
#include "widgets/pictureitem.h"

#include <QBitmap>
#include <QComboBox>
#include <QPixmap>

namespace {

// The row radios in row order; the index into this array is the row number OnRowRadio receives and
// the radio CheckRadioButton restores.
constexpr std::array<int, 5> kRowRadios = {CDimpleKeyDescription1::IDC_ROW_1, CDimpleKeyDescription1::IDC_ROW_2,
                                           CDimpleKeyDescription1::IDC_ROW_3, CDimpleKeyDescription1::IDC_ROW_4,
                                           CDimpleKeyDescription1::IDC_ROW_5};

// The count fields take any whole number; the key holds 20 of each.
int Stored(int count) { return qBound(0, count, 20); }

} // namespace

// Wires each row radio to OnRowRadio with its index, and the row count, both field counts,
// alignment and dimple type to the handlers that show or hide what depends on them.
CDimpleKeyDescription1::CDimpleKeyDescription1(CKeyDimple* key)
    : vm::PropertyPage(vm::IsHandheld() ? IDD_HANDHELD : IDD), m_pKey(key)
{
    for (size_t i = 0; i < kRowRadios.size(); ++i)
        OnCommand(kRowRadios[i], [this, i] { OnRowRadio(static_cast<int>(i)); });
    OnNotify(IDC_ROWS, vm::Notify::SelChange, [this] { OnRowsChanged(); });
    OnNotify(IDC_SPACES, vm::Notify::Change, [this] { OnCountChanged(); });
    OnNotify(IDC_DEPTHS, vm::Notify::Change, [this] { OnCountChanged(); });
    OnNotify(IDC_ALIGNMENT, vm::Notify::SelChange, [this] { OnAlignmentChanged(); });
    OnNotify(IDC_DIMPLE_TYPE, vm::Notify::SelChange, [this] { OnDimpleTypeChanged(); });
}

// Exchanges only the fields of the row being edited, eight positions and eight depths; whole rows
// move between these members and m_rows through StoreCurrentRow and ShowRow.
void CDimpleKeyDescription1::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_CBIndex(dx, IDC_ALIGNMENT, m_nAlignment);
    vm::DDX_CBIndex(dx, IDC_ROWS, m_nRowIndex);
    vm::DDX_Radio(dx, IDC_ROW_1, m_nRow);
    vm::DDX_Text(dx, IDC_ROW_Y, m_nRowY);
    vm::DDX_Text(dx, IDC_SPACES, m_nSpaces);
    for (size_t k = 0; k < 8; ++k)
        vm::DDX_Text(dx, vm::kSpaceFields[k], m_nPositions[k]);
    vm::DDX_Text(dx, IDC_DEPTHS, m_nDepths);
    for (size_t k = 0; k < 8; ++k)
        vm::DDX_Text(dx, vm::kDepthFields[k], m_nDepthValues[k]);
    vm::DDX_Text(dx, IDC_WIDTH, m_nWidth);
    // The handheld has these on its second page.
    if (vm::IsHandheld())
        return;
    vm::DDX_Text(dx, IDC_THICKNESS, m_nThickness);
    vm::DDX_CBIndex(dx, IDC_DIMPLE_TYPE, m_nDimpleType);
    vm::DDX_Text(dx, IDC_DIAMETER, m_nDiameter);
    vm::DDX_Text(dx, IDC_LENGTH, m_nLength);
}

bool CDimpleKeyDescription1::OnInitDialog()
{
    if (auto* align = itemAs<QComboBox>(IDC_ALIGNMENT))
        align->addItems({vm::msg::Text(vm::msg::kAlignShoulder), vm::msg::Text(vm::msg::kAlignTip)});
    if (auto* rows = itemAs<QComboBox>(IDC_ROWS))
        rows->addItems({"1", "2", "3", "4", "5"});
    if (auto* type = itemAs<QComboBox>(IDC_DIMPLE_TYPE)) {
        // Two 24-pixel images side by side, red is transparent.
        const QPixmap strip = QPixmap::fromImage(vm::LoadPicture(311));
        // Item 0 is the round dimple and item 1 the long one, as m_nDimpleType reads them; a
        // missing strip still adds both items, with empty icons.
        for (int i = 0; i < 2; ++i) {
            QPixmap image = strip.isNull() ? QPixmap() : strip.copy(i * 24, 0, 24, strip.height());
            if (!image.isNull())
                image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
            type->addItem(QIcon(image), QString());
        }
    }

    m_nAlignment = m_pKey->m_nAlignment;
    m_nWidth = vm::ToHundredths(m_pKey->m_dBladeWidth);
    m_nThickness = vm::ToHundredths(m_pKey->m_dThickness);
    // The combo offers one to five rows as index 0 to 4, so the key's count is clamped: a count of
    // 0 shows as index 0, one row.
    m_nRowIndex = qBound(0, m_pKey->m_nRowCount - 1, CKeyDimple::kMaxRows - 1);
    // The shape is judged from the first dimple of the first row only: a non-zero length there
    // means long.
    m_nDimpleType = m_pKey->m_dDimpleLength[0][0] != 0.0 ? 1 : 0;
    m_nDiameter = vm::ToHundredths(m_pKey->m_dDimpleDiameter[0][0]);
    m_nLength = vm::ToHundredths(m_pKey->m_dDimpleLength[0][0]);
    // All five rows are copied whole, every slot included, whatever the key's row count.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        row.y = m_pKey->m_dRowY[i];
        row.dimples = m_pKey->m_nDimpleCount[i];
        row.positions = m_pKey->m_dDimplePos[i];
        row.depths = m_pKey->m_nRowDepthCount[i];
        row.depthValues = m_pKey->m_dRowDepth[i];
    }
    m_nRow = 0;

    vm::AttachSpin(*this, IDC_SPACES_SPIN, IDC_SPACES, 1, 8);
    vm::AttachSpin(*this, IDC_DEPTHS_SPIN, IDC_DEPTHS, 1, 8);
    // m_bBusy covers the base class's first exchange into the controls, so the handlers it may set
    // off do not read a half-filled page back.
    m_bBusy = true;
    vm::PropertyPage::OnInitDialog();
    m_bBusy = false;
    // ShowRow fills the fields from row 0; the calls after it set the radios, the picture and the
    // length field from the controls just filled.
    ShowRow();
    ShowRowRadios();
    OnAlignmentChanged();
    OnDimpleTypeChanged();
    // From here on, a row radio click stores the fields into the row being left.
    m_bOpened = true;
    return true;
}

void CDimpleKeyDescription1::ShowMembers()
{
    m_bBusy = true;
    UpdateData(false);
    m_bBusy = false;
}

void CDimpleKeyDescription1::StoreCurrentRow()
{
    // m_nRow is clamped to 0..4 so a stray value still writes into one of the five rows.
    const auto at = static_cast<size_t>(qBound(0, m_nRow, 4));
    Row& row = m_rows[at];
    // Values go back from hundredths of a millimetre: 150 stores 1.5.
    row.y = vm::FromHundredths(m_nRowY);
    row.dimples = m_nSpaces;
    // All eight fields are stored whatever the counts say; the counts only decide which fields
    // show.
    for (size_t k = 0; k < 8; ++k)
        row.positions[k] = vm::FromHundredths(m_nPositions[k]);
    row.depths = m_nDepths;
    for (size_t k = 0; k < 8; ++k)
        row.depthValues[k] = vm::FromHundredths(m_nDepthValues[k]);
}

void CDimpleKeyDescription1::ShowRow()
{
    const Row& row = m_rows[static_cast<size_t>(qBound(0, m_nRow, 4))];
    m_nRowY = vm::ToHundredths(row.y);
    m_nSpaces = row.dimples;
    m_nDepths = row.depths;
    for (size_t k = 0; k < 8; ++k) {
        m_nPositions[k] = vm::ToHundredths(row.positions[k]);
        m_nDepthValues[k] = vm::ToHundredths(row.depthValues[k]);
    }
    // The controls are set under m_bBusy, then the value fields and labels are shown or hidden to
    // match this row's counts.
    ShowMembers();
    vm::ShowValueFields(*this, vm::kSpaceFields, vm::kSpaceLabels, m_nSpaces);
    vm::ShowValueFields(*this, vm::kDepthFields, vm::kDepthLabels, m_nDepths);
}

void CDimpleKeyDescription1::OnRowRadio(int now)
{
    // Ignores clicks raised while members are being pushed into the controls.
    if (m_bBusy)
        return;
    const int previous = qBound(0, m_nRow, 4);
    // The fields belong to the row selected before the click; a field that
    // is not a whole number keeps that row selected.
    CheckRadioButton(kRowRadios.front(), kRowRadios.back(), kRowRadios[static_cast<size_t>(previous)]);
    // Reads the fields back; when one is not a whole number, the old radio stays checked and
    // nothing is stored or switched.
    if (!UpdateData(true))
        return;
    // Before set-up ends the fields hold nothing of a row yet, so nothing is stored.
    if (m_bOpened)
        StoreCurrentRow();
    m_nRow = now;
    ShowRow();
}

void CDimpleKeyDescription1::ShowRowRadios()
{
    // Radio i shows only for i up to the row index: with 3 rows (index 2), radios 1 to 3 show and
    // 4 and 5 hide.
    for (size_t i = 0; i < kRowRadios.size(); ++i)
        ShowItem(kRowRadios[i], m_nRowIndex + 1 >= static_cast<int>(i) + 1);
}

void CDimpleKeyDescription1::OnRowsChanged()
{
    // The row count is read back first; a field that is not a whole number leaves the radios as
    // they were.
    if (m_bBusy || !UpdateData(true))
        return;
    ShowRowRadios();
}

void CDimpleKeyDescription1::OnCountChanged()
{
    if (m_bBusy || !UpdateData(true))
        return;
    // Each count decides how many of the eight value fields and their labels show.
    vm::ShowValueFields(*this, vm::kSpaceFields, vm::kSpaceLabels, m_nSpaces);
    vm::ShowValueFields(*this, vm::kDepthFields, vm::kDepthLabels, m_nDepths);
}

void CDimpleKeyDescription1::OnAlignmentChanged()
{
    const auto* align = itemAs<QComboBox>(IDC_ALIGNMENT);
    // Index 1, the tip, picks picture 306; the shoulder or a missing combo picks 305.
    vm::ShowPicture(*this, IDC_ALIGNMENT_PICTURE, align && align->currentIndex() == 1 ? 306 : 305);
}

void CDimpleKeyDescription1::OnDimpleTypeChanged()
{
    const auto* type = itemAs<QComboBox>(IDC_DIMPLE_TYPE);
    // Only the long dimple, index 1, has a length to enter.
    const bool slot = type && type->currentIndex() == 1;
    ShowItem(IDC_LENGTH, slot);
    ShowItem(IDC_LENGTH_LABEL, slot);
}

void CDimpleKeyDescription1::OnOK()
{
    // The row still in the fields is stored first, since otherwise only a radio click stores a
    // row; the combo's current index then wins over the exchanged type.
    StoreCurrentRow();
    if (auto* type = itemAs<QComboBox>(IDC_DIMPLE_TYPE))
        m_nDimpleType = type->currentIndex();
    // A round dimple is written with length 0, which is how OnInitDialog reads it back as round.
    if (m_nDimpleType == 0)
        m_nLength = 0;
    // The handheld's step 2 stores the thickness and the dimples' shape.
    const bool shape = !vm::IsHandheld();
    m_pKey->m_nAlignment = m_nAlignment;
    m_pKey->m_dBladeWidth = vm::FromHundredths(m_nWidth);
    if (shape)
        m_pKey->m_dThickness = vm::FromHundredths(m_nThickness);
    // Only the first m_nRowCount rows reach the key; the key's rows beyond it keep their old
    // values.
    m_pKey->m_nRowCount = m_nRowIndex + 1;
    for (int i = 0; i < m_pKey->m_nRowCount && i < CKeyDimple::kMaxRows; ++i) {
        const auto r = static_cast<size_t>(i);
        const Row& row = m_rows[r];
        m_pKey->m_dRowY[r] = row.y;
        // Counts are clamped to 0..20 so the loops below stay inside the 20 slots: a row of 25
        // dimples stores 20.
        m_pKey->m_nDimpleCount[r] = Stored(row.dimples);
        m_pKey->m_nRowDepthCount[r] = Stored(row.depths);
        for (int j = 0; j < Stored(row.dimples); ++j) {
            const auto d = static_cast<size_t>(j);
            // The working copy already holds millimetres, so positions go across unconverted.
            m_pKey->m_dDimplePos[r][d] = row.positions[d];
            if (!shape)
                continue;
            // Every dimple of the row gets the page's one diameter and length.
            m_pKey->m_dDimpleDiameter[r][d] = vm::FromHundredths(m_nDiameter);
            m_pKey->m_dDimpleLength[r][d] = vm::FromHundredths(m_nLength);
        }
        for (int j = 0; j < Stored(row.depths); ++j) {
            const auto d = static_cast<size_t>(j);
            m_pKey->m_dRowDepth[r][d] = row.depthValues[d];
            // Depth labels run '1', '2', and so on in order: the third depth is labelled '3'.
            m_pKey->m_szRowLabels[r][d] = static_cast<char16_t>(u'1' + j);
        }
    }
}
