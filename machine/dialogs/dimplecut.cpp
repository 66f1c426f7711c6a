/*
 * Runs the cut of a dimple key or a tubular key as a series of modal steps, each of which can end
 * the flow with false. The dimple flow first refuses with a warning when the job origins do not
 * allow a job. It then asks for the options and then the preview. CheckCutterFits tests the chosen
 * cutter and pitch against the cutters on offer, and the job is built and sent. The tubular flow
 * uses its own options dialog on the handheld and the dimple options elsewhere. It checks the
 * cutter against the flat cutters on the handheld and the dimple cutters elsewhere. Send refuses
 * an empty job, then waits and gives focus to the bitting input.
 */
#include "machine/dialogs/dimplecut.h"

#include "framework/dialog.h"
#include "framework/seams.h"
#include "keymodel/key.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "machine/dialogs/transmitdimpledlg.h"
#include "machine/dialogs/transmittubulardlg.h"
#include "machine/link/transmit.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

namespace vm {
namespace {

// The preview after the options; false when it was cancelled.
bool AskPreview(Dialog& owner, CKey& key, DimpleJobOptions& options)
{
    CKeyPreviewDlg preview(&owner);
    preview.m_pKey = &key;
    // A non-zero m_nTransmit makes the preview show OK and pick its transmit caption for Cancel.
    preview.m_nTransmit = 1;
    // The cutter is text; CAtof turns it into the diameter the preview draws with.
    preview.m_dCutterDiameter = CAtof(options.cutter);
    if (preview.DoModal() != IDOK)
        return false;
    options.cutTip = preview.m_bCutTip != 0;
    return true;
}

// The dimple options, then the preview; false when either was cancelled.
bool AskOptions(Dialog& owner, CKey& key, DimpleJobOptions& options)
{
    CTransmitDimpleDlg dlg(&owner);
    dlg.m_pKey = &key;
    if (dlg.DoModal() != IDOK)
        return false;
    options.speedIndex = dlg.m_nSpeed;
    options.pitch = dlg.m_strPitch;
    options.cutter = dlg.m_strCutter;
    options.autoSense = dlg.m_bAutoSense != 0;
    // The preview is reached only after OK on the options.
    return AskPreview(owner, key, options);
}

// The handheld has tubular options of its own.
bool AskTubularOptions(Dialog& owner, CKey& key, DimpleJobOptions& options)
{
    if (!IsHandheld())
        return AskOptions(owner, key, options);
    CTransmitTubularDlg dlg(&owner);
    dlg.m_pKey = &key;
    if (dlg.DoModal() != IDOK)
        return false;
    options.speedIndex = dlg.m_nSpeed;
    options.pitch = dlg.m_strPitch;
    options.cutter = dlg.m_strCutter;
    // The tubular dialog sets no autoSense, so it keeps the value DimpleJobOptions starts with.
    return AskPreview(owner, key, options);
}

bool Fits(Dialog& owner, CKey& key, const DimpleJobOptions& options, const std::vector<double>& offered)
{
    return CheckCutterFits(key, CAtof(options.cutter), CAtof(options.pitch), offered, &owner);
}

bool Send(Dialog& owner, const QString& port, const QString& job, const JobSender& send)
{
    if (job.isEmpty()) {
        ReportNoCutterPath(&owner);
        return false;
    }
    // The job goes to the port FlatJobPortName derives from the confirmed port, not to the port
    // itself.
    send(FlatJobPortName(port), job);
    // The job's first moves before the dialog answers again; it keeps painting.
    Sleeper::Current().Pause(2000);
    owner.FocusItem(1013);
    owner.repaint();
    return true;
}

} // namespace

JobSender MachineSender()
{
    return [](const QString& port, const QString& text) { return SendToMachine(port, text); };
}

bool CutDimpleKey(Dialog& owner, CKey& key, const QString& port, const JobSender& send)
{
    const DimpleJobOrigins origins = ReadDimpleJobOrigins();
    // A non-empty refusal stops the flow before any dialog opens.
    if (const QString refusal = DimpleOriginsRefusal(origins); !refusal.isEmpty()) {
        Prompter::Current().MessageBox(refusal, {}, MB_OK | MB_ICONWARNING, &owner);
        return false;
    }
    DimpleJobOptions options;
    if (!AskOptions(owner, key, options) || !Fits(owner, key, options, DimpleOptionCutters()))
        return false;
    return Send(owner, port, BuildDimpleJob(key, options, origins), send);
}

bool CutTubularKey(Dialog& owner, CKey& key, const QString& port, const JobSender& send)
{
    DimpleJobOptions options;
    if (!AskTubularOptions(owner, key, options) ||
        !Fits(owner, key, options, IsHandheld() ? FlatOptionCutters() : DimpleOptionCutters()))
        return false;
    return Send(owner, port, BuildTubularJob(key, options), send);
}

} // namespace vm
