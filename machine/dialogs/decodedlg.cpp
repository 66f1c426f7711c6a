/*
 * Sets up where the source key is held before decoding. The first stopper follows from the key's
 * alignment and the tip-stop setting, only the relevant stopper radios and labels are shown, and
 * the Correction and Reverse checks re-show them and switch the picture. Confirming opens the
 * clamp change dialog; if that is not confirmed this dialog is cancelled, and a confirmed reverse
 * clamp turns the stopper into 5 or 6.
 */
#include "machine/dialogs/decodedlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "machine/link/machinesettings.h"
#include "framework/resource.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

namespace {

constexpr int kStops = 5;
constexpr int kStopRadios[kStops] = {CDecodeDlg::IDC_STOP1, CDecodeDlg::IDC_STOP2, CDecodeDlg::IDC_STOP3,
                                     CDecodeDlg::IDC_STOP4, CDecodeDlg::IDC_STOP5};
constexpr int kStopLabels[kStops]
    = {CDecodeDlg::IDC_STOP1_LABEL, CDecodeDlg::IDC_STOP2_LABEL, CDecodeDlg::IDC_STOP3_LABEL,
       CDecodeDlg::IDC_STOP4_LABEL, CDecodeDlg::IDC_STOP5_LABEL};
// Picture per stopper, indexed the same as the radios.
constexpr int kStopPictures[kStops] = {275, 276, 277, 278, 279};
constexpr int kReverseShoulderPicture = 281;
constexpr int kReverseTipPicture = 307;

bool TipAligned(const CKey& key) { return key.m_nAlignment == 1; }

// Dimple and tubular keys keep the template's picture and have no correction.
bool DimpleOrTubular(const CKey& key) { return key.m_nType == CKey::TypeDimple || key.m_nType == CKey::TypeTubular; }

} // namespace

CDecodeDlg::CDecodeDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    for (int id : kStopRadios)
        OnCommand(id, [this] { OnPositionSelected(); });
    OnCommand(IDC_CORRECTION, [this] { OnCorrectionOrReverse(); });
    // The Reverse check's id differs on the handheld, so the same id function serves the command
    // and the data exchange.
    OnCommand(ReverseCheckId(), [this] { OnCorrectionOrReverse(); });
}

int CDecodeDlg::ReverseCheckId() { return vm::IsHandheld() ? IDC_REVERSE_HANDHELD : IDC_REVERSE; }

int CDecodeDlg::InitialStopPosition(const CKey& key, double orgX4)
{
    // A key that is not tip-aligned starts at stopper 0.
    if (!TipAligned(key))
        return 0;
    const double reach = orgX4 + 0.5;
    // Stopper 4 when either side's first cut, counted from the tip, reaches orgX4 + 0.5; with
    // orgX4 10, a tip distance of 3 and a first A position of 8, 11 ≥ 10.5 gives 4, else 3.
    return key.m_dTipDistance + key.m_dPositionA[0] >= reach || reach <= key.m_dTipDistance + key.m_dPositionB[0] ? 4
                                                                                                                  : 3;
}

void CDecodeDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_MESSAGE, m_strMessage);
    vm::DDX_Radio(dx, kStopRadios[0], m_nStopPosition);
    vm::DDX_Check(dx, IDC_CORRECTION, m_bCorrection);
    vm::DDX_Check(dx, ReverseCheckId(), m_bReverse);
}

bool CDecodeDlg::OnInitDialog()
{
    if (!m_pKey)
        return vm::Dialog::OnInitDialog();
    const CKey& key = *m_pKey;
    m_strMessage = key.m_strName
                 + vm::LoadStringOr(206, " 即将判读\n请将原钥匙如下图固定.\n唯有立銑钥匙的定位点可以改变");
    // Read before the base OnInitDialog so its data exchange selects the computed stopper.
    const double orgX4 = vm::CAtof(vm::ReadSettingText(vm::setting::OrgX4, vm::ReadSite::DecodeCommand));
    m_nStopPosition = InitialStopPosition(key, orgX4);
    vm::Dialog::OnInitDialog();

    // At first only the chosen stopper is shown; the Reverse check is shown only for the laser
    // types from inside to route.
    ShowItem(IDC_CORRECTION, TipAligned(key));
    for (int i = 0; i < kStops; ++i) {
        ShowItem(kStopRadios[i], i == m_nStopPosition);
        ShowItem(kStopLabels[i], i == m_nStopPosition);
    }
    ShowItem(ReverseCheckId(), key.m_nType >= CKey::TypeLaserInside && key.m_nType <= CKey::TypeLaserRoute);
    // Reads the checks back so OnCorrectionOrReverse works from what the controls show.
    UpdateData(true);
    OnCorrectionOrReverse();
    return true;
}

void CDecodeDlg::OnCorrectionOrReverse()
{
    if (!m_pKey)
        return;
    UpdateData(true);
    const CKey& key = *m_pKey;
    const bool tip = TipAligned(key);
    // On the reverse clamp no stopper applies, so every stopper and the correction check are
    // hidden.
    if (m_bReverse) {
        for (int i = 0; i < kStops; ++i) {
            ShowItem(kStopRadios[i], false);
            ShowItem(kStopLabels[i], false);
        }
        ShowItem(IDC_CORRECTION, false);
    } else {
        // Stopper 0 is shown only for a shoulder-aligned key; the others show when selected, or
        // all together when correction is on for a tip-aligned key.
        ShowItem(kStopRadios[0], !tip);
        ShowItem(kStopLabels[0], !tip);
        for (int i = 1; i < kStops; ++i) {
            const bool shown = i == m_nStopPosition || (m_bCorrection && tip);
            ShowItem(kStopRadios[i], shown);
            ShowItem(kStopLabels[i], shown);
        }
        ShowItem(IDC_CORRECTION, tip && !DimpleOrTubular(key));
    }
    UpdatePicture();
}

void CDecodeDlg::OnPositionSelected()
{
    UpdateData(true);
    UpdatePicture();
}

void CDecodeDlg::UpdatePicture()
{
    // Dimple and tubular keys keep their picture, and an out-of-range stopper changes nothing.
    if (!m_pKey || DimpleOrTubular(*m_pKey))
        return;
    if (m_bReverse)
        vm::ShowPicture(*this, IDC_PICTURE, TipAligned(*m_pKey) ? kReverseTipPicture : kReverseShoulderPicture);
    else if (m_nStopPosition >= 0 && m_nStopPosition < kStops)
        vm::ShowPicture(*this, IDC_PICTURE, kStopPictures[m_nStopPosition]);
}

void CDecodeDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    CViseChangeDlg clamp(this);
    clamp.m_pKey = m_pKey;
    clamp.m_nStopPosition = m_nStopPosition;
    // Reverse passes clamp 2, otherwise 0, with the stopper chosen here.
    clamp.m_nClamp = m_bReverse ? 2 : 0;
    clamp.m_nDecode = 1;
    if (clamp.DoModal() != vm::IDOK) {
        // Not confirming the clamp dialog cancels this dialog too, so the decode does not go on.
        EndDialog(vm::IDCANCEL);
        return;
    }
    if (m_bReverse && m_pKey)
        m_nStopPosition = TipAligned(*m_pKey) ? 6 : 5;
    EndDialog(vm::IDOK);
}
