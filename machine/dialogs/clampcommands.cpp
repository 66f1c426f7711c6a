/*
 * Opens the clamp origin and depth calibration dialogs. The depth correction lives in the
 * application profile under MACHINING/DEPTH_CALIBRATION and is shown with two decimals and a unit.
 */
#include "machine/dialogs/clampcommands.h"

#include "framework/profile.h"
#include "machine/dialogs/depthcalibrationdlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

namespace vm {
namespace {

const QString kSection = QStringLiteral("MACHINING");
const QString kDepthCalibration = QStringLiteral("DEPTH_CALIBRATION");

} // namespace

void RunViseOrigin(QWidget* parent)
{
    CViseOriginDlg dlg(parent);
    dlg.DoModal();
}

void RunDepthCalibration(QWidget* parent)
{
    Profile& profile = Profile::App();
    CDepthCalibrationDlg dlg(parent);
    // A missing entry reads as "-0.10" before it is converted and formatted.
    dlg.m_strCorrection =
        CFormat("%.2fmm", MillimetresOf(profile.GetString(kSection, kDepthCalibration, QStringLiteral("-0.10"))));
    // The text shows 0.01 mm: a stored correction left as shown keeps its
    // every digit, and its form.
    const QString shown = dlg.m_strCorrection;
    if (dlg.DoModal() != IDOK)
        return;
    // An unchanged text is written only when the entry is absent, so the shown default becomes
    // stored; a stored value left as shown is not rewritten.
    if (dlg.m_strCorrection == shown && profile.Contains(kSection, kDepthCalibration))
        return;
    profile.WriteString(kSection, kDepthCalibration, dlg.m_strCorrection);
}

} // namespace vm
