/*
 * Edits the key's thickness, tip distance, cutting depth, tip opening, valet depth, fixed-depth
 * mask, preset code and extra shape values. The constructor copies the key's values in hundredths.
 * OnSetActive reads the earlier steps' choices, or the key's own when there are none; it shows and
 * enables the groups for the type, fills zero fields with defaults and builds both masked edits.
 * The preset mask is derived from the fixed-depth text and rebuilt whenever that text changes.
 * m_bSetUp is false while OnSetActive works, so DoDataExchange and the update handler leave the
 * masked edits alone until they are built. OnOK writes everything back to the key.
 */
#include "keyeditor/keydescriptionpage4.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "widgets/maskededit.h"
#include "keyeditor/editorunits.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "platform/cnumber.h"

#include <algorithm>

#include <QLineEdit>

namespace {

// Fields, labels and pictures of tip distance, cutting depth and tip opening.
using Page4 = CKeyDescriptionPage4;
using Page4Group = std::array<int, 3>;
// Each group is field, label and picture, so the show and enable loops treat all three alike.
constexpr Page4Group kTipDistance = {Page4::IDC_TIP_DISTANCE, Page4::IDC_TIP_DISTANCE_LABEL,
                                     Page4::IDC_TIP_DISTANCE_PICTURE};
constexpr Page4Group kCuttingDepth = {Page4::IDC_CUTTING_DEPTH, Page4::IDC_CUTTING_DEPTH_LABEL,
                                      Page4::IDC_CUTTING_DEPTH_PICTURE};
constexpr Page4Group kTipOpening = {Page4::IDC_TIP_OPENING, Page4::IDC_TIP_OPENING_LABEL,
                                    Page4::IDC_TIP_OPENING_PICTURE};

} // namespace

namespace vm {

// Each prompt '_' becomes 'A', each digit becomes '*', and anything else such as '-' stays:
// "1_2-__" gives "*A*-AA".
QString PresetMaskOf(const QString& fixedDepths)
{
    QString mask = fixedDepths;
    for (QChar& c : mask) {
        if (c == u'_')
            c = u'A';
        else if (c.isDigit())
            c = u'*';
    }
    return mask;
}

} // namespace vm

void CKeyExtraShapeDlg::DoDataExchange(vm::DataExchange& dx)
{
    // The five value fields use consecutive ids starting at IDC_VALUE_1.
    for (int i = 0; i < 5; ++i)
        vm::DDX_Text(dx, IDC_VALUE_1 + i, m_nValues[static_cast<size_t>(i)]);
}

CKeyDescriptionPage4::CKeyDescriptionPage4(CKey* key, vm::DescriptionChoices* choices)
    : vm::KeyDescriptionStep(IDD), m_pKey(key), m_pChoices(choices)
{
    m_nThickness = vm::ToHundredths(key->m_dThickness);
    m_nTipDistance = vm::ToHundredths(key->m_dTipDistance);
    m_nTipOpening = vm::ToHundredths(key->m_dTipOpening);
    const bool flat = key->m_nType == 0 || key->m_nType == 1;
    // Flat types 0 and 1 start with no cutting depth, whatever the key holds.
    m_nCuttingDepth = flat ? 0 : vm::ToHundredths(key->m_dCuttingDepth);
    m_strFixedMask = key->m_strFixedDepthMask;
    m_strPresetCode = key->m_strPresetCode;
    m_dValetNumber = key->m_dValetDepth;
    m_nExtraShapeCount = key->m_nExtraShapeCount;
    for (size_t i = 0; i < m_nExtraShape.size(); ++i)
        m_nExtraShape[i] = vm::ToHundredths(key->m_dExtraShape[i]);

    OnCommand(IDC_VALET, [this] { OnValet(); });
    OnCommand(IDC_OTHERS, [this] { OnOthers(); });
}

COXMaskedEdit* CKeyDescriptionPage4::FixedDepthEdit() const { return itemAs<COXMaskedEdit>(IDC_FIXED_DEPTHS); }
COXMaskedEdit* CKeyDescriptionPage4::PresetEdit() const { return itemAs<COXMaskedEdit>(IDC_PRESET); }

void CKeyDescriptionPage4::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_THICKNESS, m_nThickness);
    vm::DDX_Text(dx, IDC_TIP_DISTANCE, m_nTipDistance);
    vm::DDX_Text(dx, IDC_CUTTING_DEPTH, m_nCuttingDepth);
    vm::DDX_Text(dx, IDC_TIP_OPENING, m_nTipOpening);
    vm::DDX_Text(dx, IDC_VALET_NUMBER, m_dValetNumber);
    vm::DDX_Check(dx, IDC_VALET, m_bValet);
    // The masked edits take their texts when the page becomes active.
    if (dx.saving() && m_bSetUp && FixedDepthEdit())
        m_strFixedMask = FixedDepthEdit()->text();
    // The preset as the operator left it, once it differs from what was
    // shown; else the key's own text stays, to its last character.
    if (dx.saving() && m_bSetUp && PresetEdit()) {
        // The preset counts as typed only once its text differs from what OnSetActive put there;
        // trailing prompts are dropped, so "12__" is stored as "12".
        const QString entered = PresetEdit()->GetEnteredData();
        if (entered != m_strPresetShown) {
            QString code = entered;
            while (code.endsWith(u'_'))
                code.chop(1);
            m_strPresetCode = code;
            m_bPresetTyped = true;
        }
    }
}

bool CKeyDescriptionPage4::OnInitDialog()
{
    for (int id : {IDC_FIXED_DEPTHS, IDC_PRESET})
        if (auto* edit = SubclassItem<COXMaskedEdit>(id))
            edit->setFont(vm::GuiFont(16, 700));
    // Before setup ends, OnSetActive rebuilds the preset mask itself after filling the fixed-depth
    // edit.
    if (COXMaskedEdit* fixed = FixedDepthEdit())
        connect(fixed, &COXMaskedEdit::updated, this, [this] {
            if (m_bSetUp)
                RebuildPresetMask();
        });
    vm::KeyDescriptionStep::OnInitDialog();
    ShowItem(2, vm::IsHandheld());
    return true;
}

bool CKeyDescriptionPage4::OnSetActive()
{
    const bool ok = vm::KeyDescriptionStep::OnSetActive();
    // A copy of the choices, so this page never changes the caller's choices.
    const vm::DescriptionChoices c = m_pChoices ? *m_pChoices : vm::DescriptionChoices::Of(*m_pKey);
    // A Tibbe key has no tip distance, cutting depth or tip opening; its
    // fixed depths, preset and valet are set up as any other key's.
    const bool tibbe = c.type == 7;
    for (const Page4Group& group : {kTipDistance, kCuttingDepth, kTipOpening})
        for (int id : group)
            ShowItem(id, !tibbe);

    m_bSetUp = false;
    // Everything is enabled first; the flat and valet rules below then disable what does not
    // apply.
    for (int id : ItemIds())
        EnableItem(id, true);

    if (COXMaskedEdit* fixed = FixedDepthEdit()) {
        // One place per cut; side mode 3 adds a dash and a second run, so 6 cuts give
        // "AAAAAA-AAAAAA".
        const int cuts = qBound(0, c.cutCount, CKey::kMaxCuts);
        QString mask(cuts, u'A');
        if (c.sideMode == 3)
            mask += u'-' + QString(cuts, u'A');
        // Overwriting: a depth typed at one cut never moves the others.
        fixed->ParseMask(mask);
        fixed->SetOptionFlag(false);
        fixed->SetPromptSymbol(u'_');
        fixed->SetEnteredData(m_strFixedMask, true);
    }

    const bool flat = c.type == 0 || c.type == 1;
    if (!tibbe) {
        // Defaults apply only to zero fields, in hundredths: alignment 0 or type 4 give 580, and
        // alignment 1 on any type but 5 gives 250; any other case stays 0.
        if (m_nTipDistance == 0) {
            if (c.alignment == 0 || c.type == 4)
                m_nTipDistance = 580;
            else if (c.alignment == 1 && c.type != 5)
                m_nTipDistance = 250;
        }
        if (flat) {
            m_nCuttingDepth = 0;
            if (m_nThickness == 0)
                m_nThickness = 230;
        } else {
            if (m_nCuttingDepth == 0)
                m_nCuttingDepth = 100;
            if (m_nThickness == 0)
                m_nThickness = 300;
        }
    }
    // Valet applies only to type 0; its value is reloaded from the key on each activation and is
    // checked when nonzero.
    if (c.type != 0) {
        m_dValetNumber = 0.0;
        m_bValet = 0;
    } else {
        m_dValetNumber = m_pKey->m_dValetDepth;
        m_bValet = m_dValetNumber != 0.0 ? 1 : 0;
    }
    SetItemText(IDC_THICKNESS, QString::number(m_nThickness));
    SetItemText(IDC_TIP_DISTANCE, QString::number(m_nTipDistance));
    SetItemText(IDC_CUTTING_DEPTH, QString::number(m_nCuttingDepth));
    SetItemText(IDC_VALET_NUMBER, vm::CFormat("%.15g", m_dValetNumber));
    SetChecked(IDC_VALET, m_bValet);

    for (const Page4Group& group : {kCuttingDepth, kTipOpening})
        for (int id : group)
            EnableItem(id, !flat);
    for (int id : {IDC_VALET, IDC_VALET_NUMBER, IDC_VALET_NUMBER_LABEL})
        ShowItem(id, c.type == 0);
    // Brings the valet number's enabled state in line with the check box just set.
    OnValet();

    if (!tibbe) {
        vm::ShowPicture(*this, IDC_CUTTING_DEPTH_PICTURE, flat ? 241 : 240);
        vm::ShowPicture(*this, IDC_TIP_OPENING_PICTURE, flat ? 214 : 213);
        vm::ShowPicture(*this, IDC_TIP_DISTANCE_PICTURE, c.alignment == 1 ? 212 : 211);
    }

    // The mask is rebuilt before the preset text goes in, so that text fits the current
    // fixed-depth layout.
    RebuildPresetMask();
    if (COXMaskedEdit* preset = PresetEdit()) {
        QString code = m_strPresetCode;
        // Stars are taken out of the stored code before it is shown.
        code.remove(u'*');
        preset->SetEnteredData(code, true);
        // Recorded so DoDataExchange can tell an edit by the operator from this initial fill.
        m_strPresetShown = preset->GetEnteredData();
    }
    m_bSetUp = true;
    return ok;
}

void CKeyDescriptionPage4::RebuildPresetMask()
{
    COXMaskedEdit* fixed = FixedDepthEdit();
    COXMaskedEdit* preset = PresetEdit();
    if (!fixed || !preset)
        return;
    // The preset's entered text is kept across the mask change and put back afterwards.
    const QString entered = preset->GetEnteredData();
    preset->ParseMask(vm::PresetMaskOf(fixed->text()));
    preset->SetOptionFlag(false);
    preset->SetPromptSymbol(u'_');
    preset->SetEnteredData(entered, true);
}

void CKeyDescriptionPage4::OnValet()
{
    const bool on = IsChecked(IDC_VALET) != 0;
    EnableItem(IDC_VALET_NUMBER, on);
    EnableItem(IDC_VALET_NUMBER_LABEL, on);
}

void CKeyDescriptionPage4::OnOthers()
{
    CKeyExtraShapeDlg dlg(this);
    dlg.m_nValues = m_nExtraShape;
    // The page's values change only when the dialog is confirmed.
    if (dlg.DoModal() == vm::IDOK)
        m_nExtraShape = dlg.m_nValues;
}

bool CKeyDescriptionPage4::OnKillActive()
{
    if (!vm::KeyDescriptionStep::OnKillActive())
        return false;
    const int type = m_pChoices ? m_pChoices->type : m_pKey->m_nType;
    // Type 7 may leave the thickness at zero; any other type is held on the page with the field
    // selected.
    if (m_nThickness == 0 && type != 7) {
        vm::Prompter::Current().MessageBox(vm::LoadString(IDS_THICKNESS_ZERO), {}, vm::MB_OK, this);
        FocusItem(IDC_THICKNESS);
        if (auto* edit = itemAs<QLineEdit>(IDC_THICKNESS))
            edit->selectAll();
        return false;
    }
    return true;
}

void CKeyDescriptionPage4::OnOK()
{
    m_pKey->m_dThickness = vm::FromHundredths(m_nThickness);
    m_pKey->m_dTipDistance = vm::FromHundredths(m_nTipDistance);
    m_pKey->m_strFixedDepthMask = m_strFixedMask;
    m_pKey->m_dTipOpening = vm::FromHundredths(m_nTipOpening);
    m_pKey->m_dCuttingDepth = vm::FromHundredths(m_nCuttingDepth);
    // The valet depth is kept only when the key's own type is 0 and the box is checked; otherwise
    // it is stored as zero.
    m_pKey->m_dValetDepth = m_pKey->m_nType == 0 && m_bValet ? m_dValetNumber : 0.0;
    if (m_bPresetTyped)
        m_pKey->m_strPresetCode = m_strPresetCode;
    // The extra shape goes to the key only when every value is nonzero; otherwise the page's
    // values are zeroed and the key's stay as they were.
    const bool all = std::all_of(m_nExtraShape.begin(), m_nExtraShape.end(), [](int v) { return v != 0; });
    if (all) {
        for (size_t i = 0; i < m_nExtraShape.size(); ++i)
            m_pKey->m_dExtraShape[i] = vm::FromHundredths(m_nExtraShape[i]);
    } else {
        m_nExtraShape.fill(0);
    }
}
