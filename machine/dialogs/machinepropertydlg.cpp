/*
 * Shows the machine's stored parameters. At open it sends the query, starts a detached reader
 * thread and animates a progress bar. The reader waits, opens the serial device, collects the
 * reply and queues it back to the user-interface thread, where ParseMachineReply fills the edits
 * only if the answer is whole. OK checks every edit, asks twice, sends the values and closes;
 * Recover sends the reset, waits and queries again. MachinePropertyDialog and the shared m_alive
 * flag tie each reader to its dialog.
 */
#include "machine/dialogs/machinepropertydlg.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "framework/workerthread.h"
#include "machine/link/machineparameters.h"
#include "machine/link/portaliases.h"
#include "machine/link/replyreader.h"
#include "machine/link/transmit.h"
#include "machine/dialogs/lengthfield.h"
#include "platform/ansicodec.h"
#include "platform/edition.h"
#include "platform/serialline.h"

#include <QCoreApplication>
#include <QProgressBar>

// Set by RequestMachineData and cleared in the destructor; being a QPointer, it also becomes null
// when the dialog object is destroyed, so the queued callbacks that test it never reach a dialog
// that is gone.
QPointer<CMachinePropertyDlg> MachinePropertyDialog;
std::atomic<std::int32_t> MachinePropertyReadsLeft{0};

namespace {

// Hidden and shown together with the parameter labels by ShowLabels.
constexpr int kGroups[] = {CMachinePropertyDlg::IDC_CUTTER_GROUP, CMachinePropertyDlg::IDC_PROBE_GROUP};
constexpr int kLabels[] = {CMachinePropertyDlg::IDC_KEY_CUTTER_LABEL,    CMachinePropertyDlg::IDC_DIMPLE_CUTTER_LABEL,
                           CMachinePropertyDlg::IDC_TUBULAR_CUTTER_LABEL, CMachinePropertyDlg::IDC_NOSE_LENGTH_LABEL,
                           CMachinePropertyDlg::IDC_V1_CLAMP_Y_LABEL,     CMachinePropertyDlg::IDC_V2_CLAMP_Y_LABEL,
                           CMachinePropertyDlg::IDC_TIBBE_CLAMP_X_LABEL,  CMachinePropertyDlg::IDC_TIBBE_CLAMP_Z_LABEL,
                           CMachinePropertyDlg::IDC_LDV_CLAMP_X_LABEL,    CMachinePropertyDlg::IDC_LDV_CLAMP_Z_LABEL};
// Timer 1 steps the progress bar; timer 2 re-evaluates whether Save is enabled.
constexpr int kProgressTimer = 1;
constexpr int kCheckTimer = 2;

// The reader reads five times, waits five seconds before opening the port, and tries to open it
// five times, one second apart.
constexpr int kPropertyReads = 5;
constexpr int kPropertyFirstWaitMs = 5000;
constexpr int kOpenAttempts = 5;
constexpr vm::ReadTimeouts kPropertyTimeouts{1000, 1, 1000};


// Passed to StartSelfDeletingThread for each reader; RunningReaders reports its value.
std::atomic<int> g_propertyReadsRunning{0};

// The port stored under MACHINING/PORT; when none is stored, COM6 on the handheld and COM1
// elsewhere.
QString StoredPort()
{
    return vm::Profile::App().GetString(QStringLiteral("MACHINING"), QStringLiteral("PORT"),
                                        vm::IsHandheld() ? QStringLiteral("COM6") : QStringLiteral("COM1"));
}

// Queues f on the application object, so it runs later on the user-interface thread; with no
// application object, nothing runs.
void OnGuiThreadLater(std::function<void()> f)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

// The reader gives up: the dialog, if still open, closes, and the operator
// is told why.
void GiveUpLater(const QString& message)
{
    // Closing the dialog and showing the message both run on the user-interface thread, because Qt
    // widgets must not be touched from the reader thread.
    OnGuiThreadLater([message] {
        if (MachinePropertyDialog)
            MachinePropertyDialog->EndDialog(vm::IDCANCEL);
        vm::Prompter::Current().MessageBox(message, {}, vm::MB_OK | vm::MB_SYSTEMMODAL);
    });
}

} // namespace

void MachinePropertyReaderThread(const QString& portName, const QString& devicePath,
                                 const std::shared_ptr<std::atomic<bool>>& alive)
{
    // The query went out just before this thread started; a dialog that closed during this wait
    // ends the thread here, before any port is opened.
    vm::Sleeper::Current().Sleep(kPropertyFirstWaitMs);
    if (!alive->load())
        return;
    // Each new reader resets the count, so the query that follows a Recover again gets five reads.
    MachinePropertyReadsLeft.store(kPropertyReads);

    vm::SerialLine line;
    bool open = false;
    // An empty device path fails every attempt without calling Open, so an unresolved port ends in
    // the not-ready message that names the port.
    for (int attempt = 0; attempt < kOpenAttempts && !open; ++attempt) {
        if (attempt > 0)
            vm::Sleeper::Current().Sleep(1000);
        open = !devicePath.isEmpty() && line.Open(devicePath, QIODevice::ReadOnly);
    }
    if (!open) {
        GiveUpLater(portName + u' ' + vm::msg::Text(vm::msg::kNotReady));
        return;
    }
    vm::Sleeper::Current().Sleep(500);
    line.SetUp(19200);
    const vm::ReadTimeouts t = vm::EffectiveReadTimeouts(kPropertyTimeouts);
    // CollectReply drives the reads through the shared counter; each read waits with the effective
    // timeouts, and the total wait depends on the requested size.
    QByteArray bytes = vm::CollectReply(MachinePropertyReadsLeft, [&](char* data, qint64 size) {
        return line.Read(data, size, t.intervalMs, t.TotalMs(size));
    });
    line.Close();
    // The answer is a zero-terminated text.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    // An empty reply, including one that starts with a zero byte, closes the dialog with the
    // no-response message.
    if (bytes.isEmpty()) {
        GiveUpLater(vm::msg::Text(vm::msg::kNoMachineResponse));
        return;
    }
    // The bytes are decoded on this thread but parsed on the user-interface thread, and only if a
    // dialog is still registered.
    OnGuiThreadLater([reply = vm::AnsiCodec::Decode(bytes)] {
        if (MachinePropertyDialog)
            MachinePropertyDialog->ParseMachineReply(reply);
    });
}

// m_alive is shared with every reader this dialog starts and outlives the dialog, so a late reader
// can still test it.
CMachinePropertyDlg::CMachinePropertyDlg(QWidget* parent)
    : vm::Dialog(vm::IsHandheld() ? IDD_HANDHELD : IDD, parent), m_alive(std::make_shared<std::atomic<bool>>(true))
{
    OnCommand(IDC_RECOVER, [this] { OnRecoverDefaults(); });
}

CMachinePropertyDlg::~CMachinePropertyDlg()
{
    // What DestroyWindow did: the reader stops reading.
    m_alive->store(false);
    // Clears the global only if it still names this dialog.
    if (MachinePropertyDialog == this)
        MachinePropertyDialog = nullptr;
    MachinePropertyReadsLeft.store(0);
}

int CMachinePropertyDlg::RunningReaders() { return g_propertyReadsRunning.load(); }

bool CMachinePropertyDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // Save stays hidden until the machine's values are shown.
    ShowItem(vm::IDOK, false);
    if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS)) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    RequestMachineData();
    SetTimer(kCheckTimer, 1000);
    return true;
}

void CMachinePropertyDlg::RequestMachineData()
{
    // The template's own line, in the build's language.
    const vm::ControlTemplate* receiving = Template() ? Template()->Find(IDC_STATUS) : nullptr;
    SetItemText(IDC_STATUS, receiving ? QString::fromUtf8(receiving->text) : QString());
    ShowItem(IDC_STATUS);
    ShowItem(IDC_PROGRESS);
    if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS))
        bar->setValue(0);
    SendToMachine(StoredPort(), QString::fromLatin1(vm::kQueryMachineParameters));
    // The dialog registers itself before the reader starts, so the reader's queued reply finds
    // this dialog.
    MachinePropertyDialog = this;
    StartReader();
    SetTimer(kProgressTimer, 500);
}

void CMachinePropertyDlg::StartReader()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Read here: the profile belongs to the user-interface thread.
    vm::Profile& profile = vm::Profile::App();
    const QString port = vm::ReaderPortName(StoredPort());
    const QString device = vm::LoadPortResolver(profile).DevicePath(port);
    // The thread gets copies of port and device and a share of m_alive; it reaches the dialog only
    // through MachinePropertyDialog on the user-interface thread.
    vm::StartSelfDeletingThread(
        [port, device, alive = m_alive] { MachinePropertyReaderThread(port, device, alive); }, g_propertyReadsRunning);
}

void CMachinePropertyDlg::ShowLabels(bool show)
{
    for (int id : kGroups)
        ShowItem(id, show);
    for (int id : kLabels)
        ShowItem(id, show);
}

void CMachinePropertyDlg::ParseMachineReply(const QString& reply)
{
    // Stopping the animation first leaves the bar still, whichever way the answer turns out.
    KillTimer(kProgressTimer);
    const vm::MachineReply answer = vm::ReadMachineReply(reply);
    if (answer.problem != vm::MachineReply::Whole) {
        // No part of it is shown: what is not shown can never be saved back.
        EndDialog(vm::IDCANCEL);
        vm::Prompter::Current().MessageBox(vm::MachineReplyRefusal(answer, reply), {},
                                           vm::MB_OK | vm::MB_ICONWARNING);
        return;
    }
    for (size_t i = 0; i < answer.values.size(); ++i) {
        // Each value is kept in m_fromMachine as well as written to its edit, so OnOK can tell an
        // edit that still shows the machine's text from one the operator changed.
        m_fromMachine[i] = answer.values[i];
        SetItemText(vm::kMachineParameterEdits[i], vm::MachineParameterText(answer.values[i]));
        ShowItem(vm::kMachineParameterEdits[i]);
    }
    ShowValues();
}

void CMachinePropertyDlg::ShowValues()
{
    ShowItem(IDC_STATUS, false);
    ShowItem(IDC_PROGRESS, false);
    ShowLabels(true);
    ShowItem(vm::IDOK);
    ShowItem(vm::IDCANCEL);
    ShowItem(IDC_RECOVER);
}

void CMachinePropertyDlg::OnTimer(int id)
{
    if (id == kProgressTimer) {
        if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS))
            bar->setValue(bar->value() + 10 > bar->maximum() ? bar->minimum() : bar->value() + 10);
    } else if (id == kCheckTimer) {
        // Save is on once the machine's values are shown; a value that cannot
        // be saved is named when Save is pressed, never by a greyed button.
        EnableItem(vm::IDOK, m_fromMachine[0].has_value());
    } else {
        vm::Dialog::OnTimer(id);
    }
}

const vm::MachineParameterValue* CMachinePropertyDlg::Shown(size_t index) const
{
    return m_fromMachine[index] ? &*m_fromMachine[index] : nullptr;
}

void CMachinePropertyDlg::OnOK()
{
    // Every value is checked before the operator is asked to save them.
    vm::MachineParameters values{};
    // Stops at the first refused edit, in edit order, and puts the focus there; values is sent
    // only when every edit passes.
    for (size_t i = 0; i < values.size(); ++i) {
        const int edit = vm::kMachineParameterEdits[i];
        const vm::ParameterToSave p = vm::MachineParameterToSave(int(i), ItemText(edit), Shown(i));
        if (p.status != vm::TypedLength::Ok) {
            const vm::LengthRange range = vm::MachineParameterRange(int(i));
            // A bad value that is still the machine's own text is reported with that text and the
            // range; other bad text is reported as not a number or as out of range.
            const bool fromMachine = Shown(i) && ItemText(edit) == vm::MachineParameterText(*Shown(i));
            vm::RefuseLength(*this, edit,
                             fromMachine ? vm::msg::Text(vm::msg::kMachineValue)
                                               .arg(ItemText(edit), vm::RangeMessage(range))
                             : p.status == vm::TypedLength::NotANumber ? vm::NotANumberMessage()
                                                                       : vm::RangeMessage(range));
            return;
        }
        // Zero is refused on its own, even after the range check has passed.
        if (vm::MachineParameterIsZero(ItemText(edit), Shown(i))) {
            vm::RefuseLength(*this, edit, vm::msg::Text(vm::msg::kParameterZero));
            return;
        }
        values[i] = p.hundredths;
    }
    // The handheld's 234 is another text.
    const QString question = vm::LoadStringOr(vm::IsHandheld() ? 235 : 234, "这数值对装置操作很重要\n你要储存吗");
    // The operator must answer Yes twice; any other answer leaves the dialog open and sends
    // nothing.
    for (int ask = 0; ask < 2; ++ask)
        if (vm::AppMessageBox(question, vm::MB_YESNO | vm::MB_ICONQUESTION, this) != vm::IDYES)
            return;
    // Nothing went out when the operator kept a running transmission: the
    // values stay on show instead of the dialog closing as if saved.
    if (!SendToMachine(StoredPort(), vm::SaveMachineParametersCommand(values)))
        return;
    // From here the dialog shows only the saving text until it closes.
    SetItemText(IDC_STATUS, vm::msg::Text(vm::msg::kSavingChanges));
    ShowItem(IDC_STATUS);
    ShowItem(IDC_PROGRESS, false);
    ShowLabels(false);
    // The status stays on show for a second; the window keeps painting.
    vm::Sleeper::Current().Pause(1000);
    EndDialog(vm::IDOK);
}

void CMachinePropertyDlg::OnRecoverDefaults()
{
    // The edits, labels and all buttons are hidden, so nothing can be pressed during the reset;
    // the status is repainted at once so the recovering text shows before the send.
    for (int edit : vm::kMachineParameterEdits)
        ShowItem(edit, false);
    SetItemText(IDC_STATUS, vm::msg::Text(vm::msg::kRecovering));
    ShowItem(IDC_STATUS);
    ShowItem(IDC_PROGRESS, false);
    ShowItem(IDC_RECOVER, false);
    ShowLabels(false);
    ShowItem(vm::IDOK, false);
    ShowItem(vm::IDCANCEL, false);
    if (QWidget* status = item(IDC_STATUS))
        status->repaint();
    // An empty parameter set is what is sent for the reset.
    if (!SendToMachine(StoredPort(), vm::SaveMachineParametersCommand({}))) {
        // Nothing was reset: the values the machine holds stay on show.
        for (int edit : vm::kMachineParameterEdits)
            ShowItem(edit, !ItemText(edit).isEmpty());
        ShowValues();
        return;
    }
    // The machine takes six seconds to reset; the window keeps painting.
    vm::Sleeper::Current().Pause(6000);
    // After the reset the dialog queries again as it does at open, with a new reader and a new
    // progress animation.
    RequestMachineData();
    update();
}
