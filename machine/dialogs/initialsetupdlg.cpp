/*
 * Sets up the machine: the serial port, the port type, the model and a hidden SD scramble switch.
 * RunInitialSetup loads the stored setup into the members, runs the dialog and stores port, port
 * type and model on OK. Picking a port sends a test beep. Each model radio asks ModelClicked what
 * it does to the serial radio and the port type; at opening ModelAtOpening is asked instead.
 * Clicks on the radios counted this way reveal the K2 radio. Left clicks on the background go to
 * one counter that lasts for the whole program. When it reports a hit, they reveal the SD switch
 * and the machine parameters button.
 */
#include "machine/dialogs/initialsetupdlg.h"

#include "framework/clickcounter.h"
#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "machine/link/comxmgr.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/machinesettings.h"
#include "machine/link/machinesetup.h"
#include "machine/dialogs/portlistbox.h"

#include <QComboBox>
#include <QMouseEvent>

namespace {


// Counted for the whole run of the program.
vm::ClickCounter& SetupBackgroundClicks()
{
    // Built once on first use, with kRevealServiceClicks as its target.
    static vm::ClickCounter clicks(vm::kRevealServiceClicks);
    return clicks;
}

} // namespace

CInitialSetupDlg::CInitialSetupDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnNotify(IDC_PORT, vm::Notify::SelChange, [this] { OnSelendokComPort(); });
    // One handler for ids 1129 to 1132, so the model index is the id minus IDC_MODEL_K5.
    OnCommandRange(IDC_MODEL_K5, IDC_MODEL_K4, [this](int id) { OnModelRadio(id); });
    OnCommand(vm::IDOK, [this] { OnOkButton(); });
    OnCommand(IDC_MACHINE_PROPERTY, [this] { OnMachineProperty(); });
}

void CInitialSetupDlg::OnMachineProperty()
{
    CMachinePropertyDlg dlg(this);
    dlg.DoModal();
}

void CInitialSetupDlg::ResetBackgroundClicks() { SetupBackgroundClicks().Restart(); }

void CInitialSetupDlg::DoDataExchange(vm::DataExchange& dx)
{
    // The box's own search (vm::FindPortEntry); a text it does not find
    // leaves the selection as it is.
    if (auto* combo = itemAs<QComboBox>(IDC_PORT); combo && !dx.failed()) {
        if (dx.saving()) {
            m_strPort = vm::SelectedPortName(*combo);
        } else {
            QStringList names;
            for (int i = 0; i < combo->count(); ++i)
                names.append(combo->itemData(i).toString());
            if (const int found = vm::FindPortEntry(names, m_strPort); found >= 0)
                combo->setCurrentIndex(found);
        }
    }
    vm::DDX_Radio(dx, IDC_MODEL_K5, m_nModel);
    vm::DDX_Radio(dx, IDC_BLUETOOTH, m_nPortType);
    vm::DDX_Check(dx, IDC_ENCRYPT_SD, m_bEncryptSD);
}

bool CInitialSetupDlg::OnInitDialog()
{
    m_bEncryptSD = vm::ReadSettingInt(vm::setting::EncryptedSD, vm::ReadSite::MachineSetup);
    vm::Dialog::OnInitDialog();

    // The box lists the ports as the system has them now.
    auto* combo = itemAs<QComboBox>(IDC_PORT);
    CCOMxMgr& ports = TheCOMxMgr();
    ports.EnumeratePorts();
    vm::FillPortList(*combo, ports.PortNames(), ports.Descriptions());
    const int found = vm::FindPortEntry(ports.PortNames(), m_strPort);
    // An index of -1 leaves no selection when the stored port is not among the current ports.
    combo->setCurrentIndex(found);
    // m_strPort is rewritten from the box, so it holds the entry's own name rather than the loaded
    // text.
    m_strPort = vm::SelectedPortName(*combo);

    UpdateData(false);

    // Only a model within ModelK5 to ModelK46 gets its opening effect; -1 or a value out of range
    // leaves the radios as loaded.
    if (m_nModel >= vm::ModelK5 && m_nModel <= vm::ModelK46)
        ShowModelEffect(m_nModel, false);

    ShowItem(IDC_MODEL_K2, false);
    ShowItem(IDC_MACHINE_PROPERTY, false);
    ShowItem(IDC_MODEL_K3, true);
    return true;
}

void CInitialSetupDlg::ShowModelEffect(int model, bool clicked)
{
    const vm::ModelRadioEffect e = clicked ? vm::ModelClicked(model) : vm::ModelAtOpening(model);
    EnableItem(IDC_SERIAL, e.serialEnabled);
    m_nPortType = e.portType;
    // Pushes the port type the model chose back to the radios.
    UpdateData(false);
    if (e.countsClick)
        CountModelClick();
}

void CInitialSetupDlg::CountModelClick()
{
    if (++m_nModelClicks >= vm::kRevealModelClicks)
        ShowItem(IDC_MODEL_K2, true);
}

void CInitialSetupDlg::OnModelRadio(int id)
{
    // Reads the radios first, so the write-back in ShowModelEffect does not restore stale values.
    UpdateData(true);
    // Example: radio 1131 gives model 1131 - 1129 = 2.
    ShowModelEffect(id - IDC_MODEL_K5, true);
}

void CInitialSetupDlg::OnSelendokComPort()
{
    m_strPort = vm::SelectedPortName(*itemAs<QComboBox>(IDC_PORT));
    vm::SendPortTest(m_strPort);
}

void CInitialSetupDlg::OnOkButton()
{
    OnOK();
    // Stored even when OK was refused.
    vm::WriteSetting(vm::setting::EncryptedSD, IsChecked(IDC_ENCRYPT_SD));
}

void CInitialSetupDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // SetupRefusal judges port, port type and model together; a non-empty text keeps the dialog
    // open.
    const QString refusal = vm::SetupRefusal({m_strPort, m_nPortType, m_nModel});
    if (!refusal.isEmpty()) {
        vm::AppMessageBox(refusal, vm::MB_OK, this);
        return;
    }
    EndDialog(vm::IDOK);
}

void CInitialSetupDlg::mousePressEvent(QMouseEvent* event)
{
    // Only left clicks count; the event is passed to the base either way.
    if (event->button() == Qt::LeftButton && SetupBackgroundClicks().Click()) {
        ShowItem(IDC_ENCRYPT_SD, true);
        ShowItem(IDC_MACHINE_PROPERTY, true);
    }
    vm::Dialog::mousePressEvent(event);
}

namespace vm {

int RunInitialSetup(QWidget* parent)
{
    const MachineSetupValues loaded = LoadMachineSetup();
    CInitialSetupDlg dlg(parent);
    dlg.m_nPortType = loaded.portType;
    dlg.m_strPort = loaded.port;
    dlg.m_nModel = loaded.model;
    // Starts each run with no model clicks counted.
    dlg.m_nModelClicks = 0;
    const int result = dlg.DoModal();
    if (result == IDOK)
        StoreMachineSetup({dlg.m_strPort, dlg.m_nPortType, dlg.m_nModel});
    return result;
}

} // namespace vm
