// The Cut command (IDC_START_CUT) of the key database: the machine model and port
// checks and the flows of the machine models.
#include "browser/databasedlg.h"

#include "framework/messagetexts.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "keydb/keydatabase.h"
#include "keymodel/key.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/dimplecut.h"
#include "machine/jobs/flatcutjob.h"
#include "machine/jobs/k2cutjob.h"
#include "machine/jobs/cutflow.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "machine/dialogs/ldvcut.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/tibbecut.h"
#include "machine/link/transmit.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitfork2dlg.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

namespace {

// The job the builder makes, asking first when a pass may reach the clamp;
// nothing when the operator said no, or when no cutter path could be drawn
// (the operator is told).
std::optional<QString> JobAskingClampTouch(QWidget* owner,
                                           const std::function<std::optional<QString>(const vm::ClampTouchQuestion&)>& build)
{
    // Tells an operator's refusal apart from a builder failure.
    bool declined = false;
    // The builder calls the passed question only when a pass may reach the clamp; the answer is
    // recorded and true lets the build go on.
    std::optional<QString> job = build([&] {
        declined = !vm::ConfirmClampTouch(owner);
        return !declined;
    });
    // The no-path report is shown only when the builder failed without the operator saying no, so
    // a refusal gives no second message.
    if (!job && !declined)
        vm::ReportNoCutterPath(owner);
    return job;
}

} // namespace

void CDatabaseDlg::OnCut()
{
    CKey* key = CurrentKey();
    // The key is checked before any setting is read; a failed check ends the command.
    if (!key || !vm::CheckKeyForJob(*key, this))
        return;
    using vm::ReadSite;
    namespace setting = vm::setting;
    const int model = vm::ReadSettingInt(setting::Model, ReadSite::CutCommand);
    // One reading of the port for the question and the job: what is
    // confirmed is what is used. No port is set up like no model, except on
    // the handheld, where the link takes its last Bluetooth port.
    const QString port = vm::ReadSettingText(setting::Port, ReadSite::CutCommand);
    // A port of only spaces counts as empty. Either gap opens the setup command instead of
    // cutting.
    if (model == vm::ModelNone || (port.trimmed().isEmpty() && !vm::IsHandheld())) {
        PostCommand(ID_SETUP);
        return;
    }
    if (vm::IsHandheld())
        vm::WriteSetting(setting::ModelChecked, 1);
    // The port confirmed here is the one handed to the flows below.
    if (!ConfirmComPort(port))
        return;

    // The flow depends on the model and the key type. The K2 and flat flows first need the key to
    // have cuts; the Tibbe and LDV flows take no port argument.
    switch (vm::CutFlowFor(model, key->m_nType)) {
    case vm::CutFlow::ModelK2:
        if (vm::CheckKeyHasCuts(*key, this))
            CutKeyForK2(model, port);
        break;
    case vm::CutFlow::Flat:
        if (vm::CheckKeyHasCuts(*key, this))
            CutFlatKey(port);
        break;
    case vm::CutFlow::Dimple:
        CutDimpleKey(port);
        break;
    case vm::CutFlow::Tubular:
        CutTubularKey(port);
        break;
    case vm::CutFlow::Tibbe:
        CutTibbeKey();
        break;
    case vm::CutFlow::Ldv:
        CutLdvKey();
        break;
    // No flow for this model and key type: the command ends without a message.
    case vm::CutFlow::None:
        break;
    }
}

bool CDatabaseDlg::ConfirmComPort(const QString& port)
{
    return vm::ConfirmCutPort(port, this);
}

void CDatabaseDlg::CutFlatKey(const QString& port)
{
    CKey* key = CurrentKey();
    if (!key)
        return;
    // A non-empty refusal stops the flow before the options dialog opens.
    if (const QString refusal = vm::FlatCutOriginsRefusal(); !refusal.isEmpty()) {
        vm::AppMessageBox(refusal, vm::MB_OK | vm::MB_ICONWARNING, this);
        return;
    }
    CTransmitDlg options(this);
    options.m_pKey = key;
    if (options.DoModal() != vm::IDOK)
        return;

    const bool flat = key->m_nType == CKey::TypeBitDouble || key->m_nType == CKey::TypeBitSingle;
    // Only when the options changed the key: flat bit types keep the auxiliary clamp choice, other
    // types the stopper choice, and the key is saved.
    if (options.m_bKeyChanged) {
        if (flat)
            key->m_nClampChoice = options.m_bAuxClamp;
        else
            key->m_nStopperChoice = options.m_nStop;
        m_db->SaveCurrentKey();
    }

    vm::FlatCutChoices choices;
    choices.passIndex = options.m_nDepthPass;
    choices.stop = options.m_nStop;
    choices.clamp = options.m_nClamp;
    choices.speed = options.m_nSpeed;
    // Cutter diameter and pitch come back from the dialog as text and are converted here.
    choices.cutter = vm::CAtof(options.m_strCutter);
    choices.passStep = vm::CAtof(options.m_strPitch);
    choices.autoSense = options.m_bAutoSense != 0;
    choices.auxClamp = options.m_bAuxClamp != 0;
    const vm::FlatCutOrigins origins = vm::ReadFlatCutOrigins();
    const std::optional<vm::FlatJobFrame> frame = vm::FlatJobFrameOf(*key, choices, origins);
    // No frame for these choices ends the flow with the cut error message.
    if (!frame) {
        vm::AppMessageBox(vm::msg::Text(vm::msg::kCutError), vm::MB_OK, this);
        return;
    }

    // Held for the rest of the method, so it spans the cutter check, the job build and the send.
    const vm::SideModeScope sideA(*key, choices.auxClamp);
    // A false answer ends the flow before any job is built.
    if (!vm::CheckCutterFits(*key, choices.cutter, choices.passStep, vm::FlatOptionCutters(), this))
        return;
    const std::optional<QString> job = JobAskingClampTouch(this, [&](const vm::ClampTouchQuestion& clampTouch) {
        return vm::BuildFlatCutJob(*key, choices, origins, *frame, GetKeyProgram(0), clampTouch);
    });
    if (!job)
        return;
    // The port name goes through FlatJobPortName before sending.
    SendToMachine(vm::FlatJobPortName(port), *job);
    // The wait window and the dialog go on painting meanwhile.
    vm::Sleeper::Current().Pause(2000);
    // Focus returns to the bitting entry after the send.
    if (QWidget* bitting = item(IDC_BITTING))
        bitting->setFocus();
    update();
}

void CDatabaseDlg::CutDimpleKey(const QString& port)
{
    if (CKey* key = CurrentKey())
        vm::CutDimpleKey(*this, *key, port);
}

void CDatabaseDlg::CutTubularKey(const QString& port)
{
    if (CKey* key = CurrentKey())
        vm::CutTubularKey(*this, *key, port);
}

// The Tibbe and LDV flows send to the port as it stands at each text.
void CDatabaseDlg::CutTibbeKey()
{
    if (CKey* key = CurrentKey())
        vm::CutTibbeKey(this, *key);
}

void CDatabaseDlg::CutLdvKey()
{
    if (CKey* key = CurrentKey())
        vm::CutLdvKey(this, *key);
}

void CDatabaseDlg::CutKeyForK2(int model, const QString& port)
{
    CKey* key = CurrentKey();
    if (!key)
        return;
    if (const QString refusal = vm::K2OriginsRefusal(); !refusal.isEmpty()) {
        vm::AppMessageBox(refusal, vm::MB_OK | vm::MB_ICONWARNING, this);
        return;
    }
    const vm::K2Origins origins = vm::ReadK2Origins(model);
    // Every type other than the two bit types counts as laser here.
    const bool laser = key->m_nType != CKey::TypeBitDouble && key->m_nType != CKey::TypeBitSingle;
    CTransmitForK2Dlg options(this);
    options.m_pKey = key;
    options.m_bLaser = laser ? 1 : 0;
    // Laser keys show their cutting depth with two decimals, so 1.5 reads "1.50mm"; other keys
    // show no depth.
    options.m_strDepth = laser ? vm::CFormat("%.2fmm", key->m_dCuttingDepth) : QString();
    // A laser route key has its depth pass fixed at 1.
    if (key->m_nType == CKey::TypeLaserRoute) {
        options.m_bFixedDepthPass = 1;
        options.m_nDepthPass = 1;
    }
    const int initialStop = vm::K2InitialStop(*key, origins);
    options.m_nInitialPosition = initialStop;
    if (options.DoModal() != vm::IDOK)
        return;

    vm::K2CutChoices choices;
    choices.cutter = vm::CAtof(options.m_strCutter);
    // The cutter check reads the pitch straight from the dialog, before choices.passStep is set.
    if (!vm::CheckCutterFits(*key, choices.cutter, vm::CAtof(options.m_strPitch), vm::FlatOptionCutters(), this))
        return;
    if (laser) {
        // The depth typed in the dialog is written back into the key itself.
        key->m_dCuttingDepth = vm::CAtof(options.m_strDepth);
        choices.passIndex = options.m_nDepthPass;
    }
    choices.stop = options.m_nStop;
    // The key is saved only when the operator moved off the initial stop to one that differs from
    // the stored choice.
    if (choices.stop != initialStop && choices.stop != key->m_nStopperChoice) {
        key->m_nStopperChoice = choices.stop;
        m_db->SaveCurrentKey();
    }
    choices.clamp = options.m_nClamp;
    choices.speed = options.m_nSpeed;
    choices.passStep = vm::CAtof(options.m_strPitch);

    CKeyPreviewDlg preview(this);
    preview.m_pKey = key;
    // Opened with m_nTransmit 1 as a last confirmation; cancelling ends the flow, and the cut-tip
    // choice is taken from it.
    preview.m_nTransmit = 1;
    preview.m_dCutterDiameter = choices.cutter;
    preview.m_dPassStep = choices.passStep;
    if (preview.DoModal() != vm::IDOK)
        return;
    choices.cutTip = preview.m_bCutTip != 0;

    // The frame depends on the model as well as on the key and choices.
    const std::optional<vm::K2JobFrame> frame = vm::K2JobFrameOf(model, *key, choices, origins);
    if (!frame) {
        vm::AppMessageBox(vm::msg::Text(vm::msg::kCutError), vm::MB_OK, this);
        return;
    }
    const std::optional<QString> job = JobAskingClampTouch(this, [&](const vm::ClampTouchQuestion& clampTouch) {
        return vm::BuildK2CutJob(model, *key, choices, origins, *frame, clampTouch);
    });
    if (!job)
        return;
    // Unlike the flat flow, no pause follows the send before focus returns to the bitting entry.
    SendToMachine(vm::K2JobPortName(port), *job);
    if (QWidget* bitting = item(IDC_BITTING))
        bitting->setFocus();
}
