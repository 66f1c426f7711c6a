/*
 * Sets up the handheld: the Bluetooth port, the model radios and the sound switch. The port list
 * is filled from the Bluetooth enumeration, sorted, and left without a selection. Picking an entry
 * stores its name, enables OK and sends a test beep. Editing the text enables OK only while the
 * port is not empty. Five or more taps on the K3 radio reveal the hidden K2 radio. OK refuses
 * while no model is set and otherwise stores only the sound switch; the port and model stay in the
 * members for the caller.
 */
#include "machine/dialogs/handheldsetupdlg.h"

#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "framework/resource.h"
#include "widgets/xpbutton.h"
#include "machine/link/bluetoothportlist.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/machinesetup.h"
#include "machine/dialogs/portlistbox.h"

#include <QComboBox>

namespace handheld {
namespace {

// The string resource for the message shown when OK is pressed without a model.
constexpr int kModelNotSelected = 186;

} // namespace

CInitialSetupDlg::CInitialSetupDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnNotify(IDC_PORT, vm::Notify::SelChange, [this] { OnSelEndOkPort(); });
    OnNotify(IDC_PORT, vm::Notify::EditChange, [this] { OnEditChangePort(); });
    OnCommand(IDC_CHECK_PORT, [this] { OnCheckPort(); });
    OnCommand(IDC_MODEL_K3, [this] { OnModelButton(); });
    OnCommand(IDC_PROPERTY, [this] {
        CMachinePropertyDlg property(this);
        property.DoModal();
    });
}

void CInitialSetupDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Control(dx, vm::IDOK, m_ok);
    vm::DDX_Control(dx, vm::IDCANCEL, m_cancel);
    // An empty port selects nothing, so the dialog opens with no port and
    // nothing is tested until the operator picks one.
    if (auto* list = itemAs<QComboBox>(IDC_PORT); list && !dx.failed()) {
        if (dx.saving())
            m_strPort = vm::SelectedPortName(*list);
        else if (!m_strPort.isEmpty())
            list->setCurrentIndex(list->findData(m_strPort));
    }
    vm::DDX_Radio(dx, IDC_MODEL_K5, m_nModel);
    vm::DDX_Check(dx, IDC_SOUND_ON, m_bSoundOn);
}

bool CInitialSetupDlg::OnInitDialog()
{
    m_bSoundOn = vm::ReadSettingInt(vm::setting::SoundOn, vm::ReadSite::MachineSetup);
    vm::Dialog::OnInitDialog();

    // The template's "COM1:" to "COM8:" make way for the ports there are.
    auto* list = itemAs<QComboBox>(IDC_PORT);
    CBluetoothPortList ports;
    ports.Enumerate();
    vm::FillPortList(*list, ports.PortNames(), ports.FriendlyNames());
    // Sorted after filling, then cleared, so the dialog opens with no port picked.
    list->model()->sort(0);
    list->setCurrentIndex(-1);

    UpdateData(false);
    // With no selection this returns at once: OK stays disabled and no test is sent.
    OnSelEndOkPort();

    ShowItem(IDC_MODEL_K2, false);
    m_nModel = vm::ModelK3;
    UpdateData(false);
    // OK is disabled regardless of the call above, until a port is picked or typed.
    EnableItem(vm::IDOK, false);
    return true;
}

void CInitialSetupDlg::OnSelEndOkPort()
{
    UpdateData(true);
    auto* list = itemAs<QComboBox>(IDC_PORT);
    // A cleared selection stores nothing and sends no test.
    if (list->currentIndex() < 0)
        return;
    m_strPort = vm::SelectedPortName(*list);
    UpdateData(false);
    EnableItem(vm::IDOK, true);
    // Picking a port tests it at once with the stored name.
    OnCheckPort();
}

void CInitialSetupDlg::OnEditChangePort()
{
    UpdateData(true);
    EnableItem(vm::IDOK, !m_strPort.isEmpty());
}

void CInitialSetupDlg::OnCheckPort()
{
    UpdateData(true);
    // Whether the machine beeps is the test; nothing is read back.
    vm::SendPortTest(m_strPort);
}

void CInitialSetupDlg::OnModelButton()
{
    // The count is never reset, so every tap from the fifth on shows K2 again.
    if (++m_nTapCount >= kRevealTaps)
        ShowItem(IDC_MODEL_K2, true);
}

void CInitialSetupDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The message uses the dialog as its owner and the dialog stays open.
    if (m_nModel == -1) {
        vm::AppMessageBox(vm::LoadString(kModelNotSelected), vm::MB_OK, this);
        return;
    }
    vm::WriteSetting(vm::setting::SoundOn, m_bSoundOn);
    EndDialog(vm::IDOK);
}

} // namespace handheld
