/*
 * Tests the handheld's initial setup dialog against a simulated machine on a pseudo-terminal. The
 * simulator is reached as Bluetooth port COM7 through the profile's SerialPorts section. The
 * fixture points XDG_RUNTIME_DIR at a temporary directory, starts the simulator, and replaces the
 * Bluetooth port sources with one non-Bluetooth active driver and a list of bound ports. Picking a
 * port sends a beep, which the simulator records and Beeped waits for. TearDown waits for transmit
 * threads to finish before undoing the sources and stopping the machine.
 */
#include "machine/dialogs/handheldsetupdlg.h"
#include "machine/dialogs/machinepropertydlg.h"

#include "framework/profile.h"
#include "framework/seams.h"
#include "widgets/xpbutton.h"
#include "machine/link/bluetoothportlist.h"
#include "machine/link/machinesettings.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;
using handheld::CInitialSetupDlg;
using vm::test::PumpUntil;

namespace {

// The length 6 keeps the trailing NUL. Building a QByteArray from the bare literal would stop at
// the NUL.
const QByteArray kBeep("!BP1;\0", 6);

// The setup on the handheld with a machine on a pseudo-terminal, reached as
// a Bluetooth port.
class HandheldSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        // The old value is kept and restored in TearDown, so the redirect stays within one test.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        Profile::UseFile(m_dir.filePath("profile.ini"));
        ASSERT_TRUE(machine.Start());
        TransmitThreadId = 0;
        // The profile maps COM7 to the simulator's pseudo-terminal, so a send to COM7 reaches the
        // simulated machine.
        Profile::App().WriteString("SerialPorts", "COM7", machine.PortPath());
        Ports({"COM7"});
    }
    void TearDown() override
    {
        // Waiting first means no transmission is still running when the simulator stops.
        EXPECT_TRUE(PumpUntil([] { return RunningTransmitThreads() == 0; }));
        SetBluetoothPortSources({});
        SetBluetoothPortLister({});
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    // Bound Bluetooth ports, and one active driver that is not Bluetooth.
    static void Ports(QStringList bound)
    {
        // The first source lists active drivers and the second lists bound ports. As the tests
        // show, the "Serial" driver on COM1 never reaches the dialog's list, while an active
        // driver described as Bluetooth does.
        SetBluetoothPortSources({
            [] { return QList<ActiveSerialDriver>{{"COM1:", QString("Serial")}}; },
            [bound] {
                QList<ConfiguredBluetoothPort> ports;
                for (const QString& p : bound)
                    ports.append(p);
                return ports;
            },
        });
    }
    static QComboBox* List(CInitialSetupDlg& dlg) { return dlg.itemAs<QComboBox>(CInitialSetupDlg::IDC_PORT); }
    static void Pick(CInitialSetupDlg& dlg, const QString& port)
    {
        QComboBox* list = List(dlg);
        // Items carry the port name with its colon as data, so tests pick by name rather than by
        // the displayed text.
        const int i = list->findData(port);
        ASSERT_GE(i, 0) << port.toStdString();
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
    testing::AssertionResult Beeped(size_t n)
    {
        // Success needs all three: no transmit thread running, at least n transmissions recorded,
        // and the port released. A failure reports how many transmissions arrived.
        if (PumpUntil([&] {
                return RunningTransmitThreads() == 0 && machine.Transmissions().size() >= n && !machine.PortHeld();
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "transmissions " << machine.Transmissions().size();
    }

    EditionScope m_edition{Edition::Handheld};
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
    test::MachineSimulator machine;
    test::ScriptedPrompter prompter;
    test::RecordingSleeper sleeper;
    SeamScope<Prompter> m_prompterScope{&prompter};
    SeamScope<Sleeper> m_sleeperScope{&sleeper};
};

} // namespace

TEST_F(HandheldSetup, OpensWithNoPortModelTwoAndOkDisabled)
{
    // A port bound twice is listed twice. The entries come out as COM7, COM7, COM9.
    Ports({"COM9", "COM7", "COM7"}); // bound twice: listed twice, sorted
    WriteSetting(setting::Port, QString("COM7:"));
    WriteSetting(setting::Model, 3);
    CInitialSetupDlg dlg;
    dlg.show();
    EXPECT_EQ(List(dlg)->count(), 3);
    EXPECT_EQ(List(dlg)->itemText(0), "COM7:  (Bluetooth)");
    EXPECT_EQ(List(dlg)->itemText(1), "COM7:  (Bluetooth)");
    EXPECT_EQ(List(dlg)->itemText(2), "COM9:  (Bluetooth)");
    EXPECT_EQ(List(dlg)->itemData(2), "COM9:");
    EXPECT_EQ(List(dlg)->currentIndex(), -1) << "the stored port is not shown";
    // Model 3 is stored, yet the K3 box is ticked, and a later test reads it back as m_nModel 2.
    EXPECT_TRUE(dlg.IsChecked(CInitialSetupDlg::IDC_MODEL_K3)) << "model 2 whatever is stored";
    EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
    EXPECT_NE(qobject_cast<CXPButton*>(dlg.item(IDOK)), nullptr);
    EXPECT_NE(qobject_cast<CXPButton*>(dlg.item(IDCANCEL)), nullptr);
    EXPECT_EQ(machine.Sessions(), 0);
}

TEST_F(HandheldSetup, PickingAPortBeepsOnItAndOkStoresOnlyTheSound)
{
    // The sound is stored as off, so the check box opens unticked. Ticking it and pressing OK
    // stores 1.
    Profile::App().WriteInt("GENERAL", "SOUND_ON", 0);
    CInitialSetupDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.IsChecked(CInitialSetupDlg::IDC_SOUND_ON));
    Pick(dlg, "COM7:");
    EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
    ASSERT_TRUE(Beeped(1));
    EXPECT_EQ(machine.Transmissions()[0].bytes, kBeep);
    // Picking a port sends only the beep; nothing else reaches the machine.
    EXPECT_EQ(machine.Transmissions().size(), 1u) << "opening tests nothing";
    EXPECT_TRUE(prompter.Snapshot().empty());

    dlg.SetChecked(CInitialSetupDlg::IDC_SOUND_ON, true);
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_strPort, "COM7:");
    EXPECT_EQ(dlg.m_nModel, 2);
    // The caller stores port and model; the dialog only the sound switch.
    EXPECT_EQ(Profile::App().GetInt("general", "sound_on", -1), 1);
    EXPECT_EQ(Profile::App().GetString("MACHINING", "PORT", "<none>"), "<none>");
}

TEST_F(HandheldSetup, CancelAfterATestStoresNothing)
{
    CInitialSetupDlg dlg;
    dlg.show();
    Pick(dlg, "COM7:");
    ASSERT_TRUE(Beeped(1));
    dlg.SetChecked(CInitialSetupDlg::IDC_SOUND_ON, false);
    dlg.SendCommand(IDCANCEL);
    // Cancel leaves SOUND_ON unwritten, even after a port was picked and beeped.
    EXPECT_EQ(Profile::App().GetInt("GENERAL", "SOUND_ON", -1), -1);
}

TEST_F(HandheldSetup, NoModelIsRefused)
{
    CInitialSetupDlg dlg;
    dlg.show();
    Pick(dlg, "COM7:");
    ASSERT_TRUE(Beeped(1));
    // Unticking K3 leaves no model chosen. OK then shows the message, keeps the dialog open and
    // stores nothing.
    dlg.SetChecked(CInitialSetupDlg::IDC_MODEL_K3, false);
    dlg.SendCommand(IDOK);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompter.Snapshot().size(), 1u);
    EXPECT_EQ(prompter.Snapshot()[0].text, "Machine model is not selected.");
    EXPECT_EQ(Profile::App().GetInt("GENERAL", "SOUND_ON", -1), -1);
}

TEST_F(HandheldSetup, TapsOnTheModelRevealTheHiddenModel)
{
    CInitialSetupDlg dlg;
    dlg.show();
    // One tap fewer than kRevealTaps leaves K2 hidden; the final tap shows it.
    for (int i = 1; i < CInitialSetupDlg::kRevealTaps; ++i)
        dlg.SendCommand(CInitialSetupDlg::IDC_MODEL_K3);
    EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
    dlg.SendCommand(CInitialSetupDlg::IDC_MODEL_K3);
    EXPECT_TRUE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
}

TEST_F(HandheldSetup, PropertyOpensTheMachineParametersFromTheHandheldsOwnTemplate)
{
    test::ScriptedDialogRunner runner;
    QStringList controls;
    // The handler inspects the property dialog while it is running, then closes it with 0.
    runner.handler = [&](QDialog& d) {
        if (auto* property = qobject_cast<CMachinePropertyDlg*>(&d))
            controls << property->ItemText(CMachinePropertyDlg::IDC_STATUS)
                     << QString::number(property->item(CMachinePropertyDlg::IDC_KEY_CUTTER) != nullptr);
        return 0;
    };
    SeamScope<DialogRunner> scope(&runner);
    CInitialSetupDlg dlg;
    dlg.show();
    dlg.SendCommand(CInitialSetupDlg::IDC_PROPERTY);
    ASSERT_EQ(runner.classNames, std::vector<QString>{"CMachinePropertyDlg"});
    EXPECT_EQ(controls, (QStringList{"Receiving information from machine...", "1"}));
}

TEST_F(HandheldSetup, WithoutPortsOnlyCancelRemains)
{
    // With no bound ports the list is empty, and OK stays disabled because nothing can be picked.
    Ports({});
    CInitialSetupDlg dlg;
    dlg.show();
    EXPECT_EQ(List(dlg)->count(), 0);
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
}

TEST_F(HandheldSetup, AnEmptyPortSendsToTheLastBluetoothPort)
{
    // COM8 points at a device that does not exist. A beep reaching the simulator therefore shows
    // that the empty port went to COM7, the last port bound.
    Profile::App().WriteString("SerialPorts", "COM8", "/dev/vm-no-such-port");
    Ports({"COM8", "COM7"});
    UseBluetoothPortListForTransmission();
    ASSERT_TRUE(SendToMachine(QString(), QStringLiteral("!BP1;")));
    ASSERT_TRUE(Beeped(1));
    EXPECT_EQ(machine.Transmissions()[0].bytes, kBeep);
}

TEST_F(HandheldSetup, ThePortListShowsEachPortsDescriptionAndStoresItsName)
{
    SetBluetoothPortSources({
        [] { return QList<ActiveSerialDriver>{{"COM5:", QString("Bluetooth Serial Link")}}; },
        [] { return QList<ConfiguredBluetoothPort>{QString("COM7")}; },
    });
    CInitialSetupDlg dlg;
    dlg.show();
    ASSERT_EQ(List(dlg)->count(), 2);
    // The active driver's description is shown upper-cased. A bound port gets "(Bluetooth)"
    // instead.
    EXPECT_EQ(List(dlg)->itemText(0), "COM5:  (BLUETOOTH SERIAL LINK)");
    EXPECT_EQ(List(dlg)->itemText(1), "COM7:  (Bluetooth)");
    Pick(dlg, "COM7:");
    EXPECT_EQ(dlg.m_strPort, "COM7:");
    ASSERT_TRUE(Beeped(1));
}
