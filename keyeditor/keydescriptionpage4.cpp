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

constexpr int kFixed = 1020;
constexpr int kPreset = 1022;
// Fields, labels and pictures of tip distance, cutting depth and tip opening.
using Group = std::array<int, 3>;
constexpr Group kTipDistance = {1159, 1151, 1094};
constexpr Group kCuttingDepth = {1161, 1152, 1097};
constexpr Group kTipOpening = {1160, 1153, 1096};

} // namespace

namespace vm {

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
    for (int i = 0; i < 5; ++i)
        vm::DDX_Text(dx, 1124 + i, m_nValues[static_cast<size_t>(i)]);
}

CKeyDescriptionPage4::CKeyDescriptionPage4(CKey* key, vm::DescriptionChoices* choices)
    : vm::KeyDescriptionStep(IDD), m_pKey(key), m_pChoices(choices)
{
    m_nThickness = vm::ToHundredths(key->m_dThickness);
    m_nTipDistance = vm::ToHundredths(key->m_dTipDistance);
    m_nTipOpening = vm::ToHundredths(key->m_dTipOpening);
    const bool flat = key->m_nType == 0 || key->m_nType == 1;
    m_nCuttingDepth = flat ? 0 : vm::ToHundredths(key->m_dCuttingDepth);
    m_strFixedMask = key->m_strFixedDepthMask;
    m_strPresetCode = key->m_strPresetCode;
    m_dValetNumber = key->m_dValetDepth;
    m_nExtraShapeCount = key->m_nExtraShapeCount;
    for (size_t i = 0; i < m_nExtraShape.size(); ++i)
        m_nExtraShape[i] = vm::ToHundredths(key->m_dExtraShape[i]);

    OnCommand(1246, [this] { OnValet(); });
    OnCommand(1002, [this] { OnOthers(); });
}

COXMaskedEdit* CKeyDescriptionPage4::FixedDepthEdit() const { return itemAs<COXMaskedEdit>(kFixed); }
COXMaskedEdit* CKeyDescriptionPage4::PresetEdit() const { return itemAs<COXMaskedEdit>(kPreset); }

void CKeyDescriptionPage4::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, 1158, m_nThickness);
    vm::DDX_Text(dx, 1159, m_nTipDistance);
    vm::DDX_Text(dx, 1161, m_nCuttingDepth);
    vm::DDX_Text(dx, 1160, m_nTipOpening);
    vm::DDX_Text(dx, 1247, m_dValetNumber);
    vm::DDX_Check(dx, 1246, m_bValet);
    // The masked edits take their texts when the page becomes active.
    if (dx.saving() && m_bSetUp && FixedDepthEdit())
        m_strFixedMask = FixedDepthEdit()->text();
}

bool CKeyDescriptionPage4::OnInitDialog()
{
    for (int id : {kFixed, kPreset})
        if (auto* edit = SubclassItem<COXMaskedEdit>(id))
            edit->setFont(vm::GuiFont(16, 700));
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
    const vm::DescriptionChoices c = m_pChoices ? *m_pChoices : vm::DescriptionChoices::Of(*m_pKey);
    const bool tibbe = c.type == 7;
    for (const Group& group : {kTipDistance, kCuttingDepth, kTipOpening})
        for (int id : group)
            ShowItem(id, !tibbe);
    if (tibbe)
        return ok;

    m_bSetUp = false;
    for (int id : ItemIds())
        EnableItem(id, true);

    if (COXMaskedEdit* fixed = FixedDepthEdit()) {
        const int cuts = qBound(0, c.cutCount, CKey::kMaxCuts);
        QString mask(cuts, u'A');
        if (c.sideMode == 3)
            mask += u'-' + QString(cuts, u'A');
        fixed->ParseMask(mask);
        fixed->SetPromptSymbol(u'_');
        fixed->SetEnteredData(m_strFixedMask, true);
    }

    const bool flat = c.type == 0 || c.type == 1;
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
    if (c.type != 0) {
        m_dValetNumber = 0.0;
        m_bValet = 0;
    } else {
        m_dValetNumber = m_pKey->m_dValetDepth;
        m_bValet = m_dValetNumber != 0.0 ? 1 : 0;
    }
    SetItemText(1158, QString::number(m_nThickness));
    SetItemText(1159, QString::number(m_nTipDistance));
    SetItemText(1161, QString::number(m_nCuttingDepth));
    SetItemText(1247, vm::CFormat("%.15g", m_dValetNumber));
    SetChecked(1246, m_bValet);

    for (const Group& group : {kCuttingDepth, kTipOpening})
        for (int id : group)
            EnableItem(id, !flat);
    for (int id : {1246, 1247, 1248})
        ShowItem(id, c.type == 0);
    OnValet();

    vm::ShowPicture(*this, 1097, flat ? 241 : 240);
    vm::ShowPicture(*this, 1096, flat ? 214 : 213);
    vm::ShowPicture(*this, 1094, c.alignment == 1 ? 212 : 211);

    RebuildPresetMask();
    if (COXMaskedEdit* preset = PresetEdit()) {
        QString code = m_strPresetCode;
        code.remove(u'*');
        preset->SetEnteredData(code, true);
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
    const QString entered = preset->GetEnteredData();
    preset->ParseMask(vm::PresetMaskOf(fixed->text()));
    preset->SetPromptSymbol(u'_');
    preset->SetEnteredData(entered, true);
}

void CKeyDescriptionPage4::OnValet()
{
    const bool on = IsChecked(1246) != 0;
    EnableItem(1247, on);
    EnableItem(1248, on);
}

void CKeyDescriptionPage4::OnOthers()
{
    CKeyExtraShapeDlg dlg(this);
    dlg.m_nValues = m_nExtraShape;
    if (dlg.DoModal() == vm::IDOK)
        m_nExtraShape = dlg.m_nValues;
}

bool CKeyDescriptionPage4::OnKillActive()
{
    if (!vm::KeyDescriptionStep::OnKillActive())
        return false;
    const int type = m_pChoices ? m_pChoices->type : m_pKey->m_nType;
    if (m_nThickness == 0 && type != 7) {
        vm::Prompter::Current().MessageBox(vm::LoadString(182), {}, vm::MB_OK, this);
        FocusItem(1158);
        if (auto* edit = itemAs<QLineEdit>(1158))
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
    m_pKey->m_dValetDepth = m_pKey->m_nType == 0 && m_bValet ? m_dValetNumber : 0.0;
    const bool all = std::all_of(m_nExtraShape.begin(), m_nExtraShape.end(), [](int v) { return v != 0; });
    if (all) {
        for (size_t i = 0; i < m_nExtraShape.size(); ++i)
            m_pKey->m_dExtraShape[i] = vm::FromHundredths(m_nExtraShape[i]);
    } else {
        m_nExtraShape.fill(0);
    }
}
