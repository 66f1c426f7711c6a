/*
 * Tests for the initial setup dialog, its port box and model radios, its hidden controls, and the
 * COM port menu, run against a simulated machine on a pseudo-terminal. Table tests first check the
 * plain rule functions FindPortEntry, ModelClicked, ModelAtOpening and PortTestName. The fixture
 * then points the profile at a temporary file, starts the simulator, and swaps in test seams for
 * the serial device list, prompter, sleeper and dialog runner. Each dialog test either shows a
 * CInitialSetupDlg directly or goes through RunSetup, then reads the stored settings back. Beeped
 * and TearDown both wait until every transmit thread has ended, so no thread outlives the
 * simulator.
 */
#include "framework/commands.h"
#include "framework/profile.h"
#include "machine/dialogs/comportmenu.h"
#include "machine/link/comxmgr.h"
#include "machine/dialogs/initialsetupdlg.h"
#include "machine/link/machinesettings.h"
#include "machine/link/machinesetup.h"
#include "machine/link/transmit.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;
using vm::test::PumpUntil;

namespace {

// Six bytes including the trailing zero byte; passing the length keeps the embedded NUL, which a
// C-string constructor would stop at.
const QByteArray kBeep("!BP1;\0", 6);

// The search is by prefix and ignores case, and it returns the first hit even when an exact match
// comes later ("COM1" finds "COM10" at 0). A trailing colon matches nothing, and empty text or an
// empty list gives -1.
TEST(MachineSetupRules, ThePortBoxFindsTheFirstEntryBeginningWithTheText)
{
    struct Case {
        QStringList entries;
        QString text;
        // The expected index into entries, or -1 for no match.
        int found;
    };
    const Case cases[] = {
        {{"COM10", "COM1"}, "COM1", 0}, // the box's own prefix search, kept as it is
        {{"COM1", "COM10"}, "COM1", 0},
        {{"COM1", "COM10"}, "com10", 1},
        {{"COM10", "COM3"}, "COM3:", -1}, // as the port menu stores it
        {{"COM3"}, "", -1},
        {{}, "COM1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPortEntry(c.entries, c.text), c.found) << c.entries.join(',').toStdString() << " / "
                                                             << c.text.toStdString();
}

// Each model is checked both as a click and as the opening state. Opening always gives Bluetooth;
// a click gives serial only for K5. Serial is disabled only for K3, and only K3 and K46 count
// toward the hidden-model reveal. PortTestName uppercases the name and appends one colon, never
// two.
TEST(MachineSetupRules, ModelRadios)
{
    struct Case {
        int model;
        bool serialEnabled;
        int clickedPortType;
        bool countsClick;
    };
    const Case cases[] = {
        {ModelK5, true, PortSerialOrUsb, false},
        {ModelK2, true, PortBluetooth, false},
        {ModelK3, false, PortBluetooth, true},
        {ModelK46, true, PortBluetooth, true},
    };
    for (const Case& c : cases) {
        const ModelRadioEffect clicked = ModelClicked(c.model);
        EXPECT_EQ(clicked.serialEnabled, c.serialEnabled) << c.model;
        EXPECT_EQ(clicked.portType, c.clickedPortType) << c.model;
        EXPECT_EQ(clicked.countsClick, c.countsClick) << c.model;
        const ModelRadioEffect opening = ModelAtOpening(c.model);
        EXPECT_EQ(opening.serialEnabled, c.serialEnabled) << c.model;
        EXPECT_EQ(opening.portType, PortBluetooth) << c.model;
        EXPECT_EQ(opening.countsClick, c.countsClick) << c.model;
    }
    EXPECT_EQ(PortTestName("com3"), "COM3:");
    EXPECT_EQ(PortTestName("COM12"), "COM12:");
    EXPECT_EQ(PortTestName("com4:"), "COM4:");
}

// The setup against a port list of our own and a machine on a
// pseudo-terminal.
class MachineSetup : public ::testing::Test {
protected:
    // Each test gets a fresh profile file, runtime directory, simulator and device list; the old
    // XDG_RUNTIME_DIR is saved so TearDown can restore it.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        Profile::UseFile(m_dir.filePath("profile.ini"));
        // An ASSERT in SetUp skips the test body when the simulator cannot start.
        ASSERT_TRUE(machine.Start());
        TransmitThreadId = 0;
        // The background-click count survives from one dialog to the next, so it is cleared here
        // to keep tests apart.
        CInitialSetupDlg::ResetBackgroundClicks();
        // The machine is the only port: the list numbers it COM3.
        Devices({{machine.PortPath(), "simulator", -1}});
    }
    void TearDown() override
    {
        // Transmit threads must finish before the simulator stops, or a late write would find its
        // port gone.
        EXPECT_TRUE(PumpUntil([] { return RunningTransmitThreads() == 0; }));
        // Clears the seam so this test's device list does not leak into the next.
        SetSerialDeviceSource({});
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    void Devices(QList<SerialDevice> devices)
    {
        // The lambda captures the list by value, so the source stays valid after the caller's list
        // is gone.
        SetSerialDeviceSource([devices] { return devices; });
    }
    // Writes the three settings the dialog loads on opening; tests read them back with
    // ReadSite::Launcher.
    void Store(const QString& port, int portType, int model)
    {
        WriteSetting(setting::Port, port);
        WriteSetting(setting::PortType, portType);
        WriteSetting(setting::Model, model);
    }
    static QComboBox* Combo(CInitialSetupDlg& dlg) { return dlg.itemAs<QComboBox>(CInitialSetupDlg::IDC_PORT); }
    // As the operator picks an entry of the port box.
    static void Pick(CInitialSetupDlg& dlg, const QString& port)
    {
        QComboBox* combo = Combo(dlg);
        // Item data holds the bare port name, e.g. "COM3", while the text also carries the
        // description.
        const int i = combo->findData(port);
        ASSERT_GE(i, 0) << port.toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it
        // is emitted by hand to reach the dialog's handler.
        emit combo->activated(i);
    }
    static void Click(CInitialSetupDlg& dlg, int id)
    {
        // Near the left edge: a check box or radio button takes clicks only
        // on its indicator and its text.
        QWidget* w = dlg.item(id);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // The top-left corner of the dialog lies outside every control, so it counts as a background
    // click.
    static void ClickBackground(CInitialSetupDlg& dlg) { QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(3, 3)); }
    std::vector<QString> Boxes()
    {
        std::vector<QString> texts;
        for (const auto& s : prompter.Snapshot())
            texts.push_back(s.text);
        return texts;
    }
    // Returns an AssertionResult so ASSERT_TRUE prints the counts on failure. Success needs three
    // things: all transmit threads done, at least n transmissions, and the port released.
    testing::AssertionResult Beeped(size_t n)
    {
        if (PumpUntil([&] {
                return RunningTransmitThreads() == 0 && machine.Transmissions().size() >= n && !machine.PortHeld();
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "transmissions " << machine.Transmissions().size() << ", boxes "
                                           << Boxes().size();
    }
    // Runs the launcher's setup command; `operate` acts on the open dialog.
    int RunSetup(const std::function<void(CInitialSetupDlg&)>& operate)
    {
        // The handler replaces the modal run. It clears the result, shows the dialog and lets
        // operate act on it. If a refused OK leaves the dialog open, it closes it with reject. It
        // returns whatever result the dialog then reports.
        test::ScriptedDialogRunner runner;
        runner.handler = [&](QDialog& d) {
            auto& dlg = static_cast<CInitialSetupDlg&>(d);
            dlg.setResult(0);
            dlg.show();
            operate(dlg);
            if (dlg.isVisible())
                dlg.reject();
            return dlg.result();
        };
        // The scope puts the previous runner back when RunSetup returns.
        SeamScope<DialogRunner> scope(&runner);
        return RunInitialSetup(nullptr);
    }

    // Members are destroyed in reverse order. The seam scopes therefore go before the fakes they
    // point to, and the simulator goes before the temporary directories.
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
    test::MachineSimulator machine;
    test::ScriptedPrompter prompter;
    test::RecordingSleeper sleeper;
    SeamScope<Prompter> m_prompterScope{&prompter};
    SeamScope<Sleeper> m_sleeperScope{&sleeper};
};

TEST_F(MachineSetup, PickingAPortBeepsTheMachineOnIt)
{
    // No port is stored, so picking one is the only route to a transmission; picking beeps at
    // once, without OK and without any message box.
    Store("", 1, ModelK3);
    CInitialSetupDlg dlg;
    dlg.show();
    EXPECT_EQ(Combo(dlg)->count(), 1);
    Pick(dlg, "COM3");
    EXPECT_EQ(dlg.m_strPort, "COM3");
    ASSERT_TRUE(Beeped(1));
    ASSERT_EQ(machine.Transmissions().size(), 1u);
    EXPECT_EQ(machine.Transmissions()[0].bytes, kBeep);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MachineSetup, ThePortBoxShowsEachPortsDescriptionAndStoresItsName)
{
    // The SerialPorts section maps COM4 to the Bluetooth device. An empty description is shown as
    // "(Bluetooth)", and each entry reads as the name, two spaces, then the description in
    // parentheses.
    Profile::App().WriteString("SerialPorts", "COM4", "/dev/rfcomm0");
    Devices({{machine.PortPath(), "USB-Serial Controller", 0x067B}, {"/dev/rfcomm0", "", -1}});
    Store("COM4", 1, ModelK3);
    const int result = RunSetup([&](CInitialSetupDlg& dlg) {
        QStringList entries;
        for (int i = 0; i < Combo(dlg)->count(); ++i)
            entries << Combo(dlg)->itemText(i);
        EXPECT_EQ(entries, (QStringList{"COM3  (USB-Serial Controller)", "COM4  (Bluetooth)"}));
        EXPECT_EQ(Combo(dlg)->currentText(), "COM4  (Bluetooth)");
        Pick(dlg, "COM3");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The stored value is the bare name from the item data, not the shown text.
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::Launcher), "COM3");
    ASSERT_TRUE(Beeped(1));
}

TEST_F(MachineSetup, AStoredPortSelectsTheFirstEntryBeginningWithIt)
{
    // Two ports whose names both begin with the stored "COM1".
    Profile::App().WriteString("SerialPorts", "COM10", "/dev/vm-test-a");
    Profile::App().WriteString("SerialPorts", "COM11", "/dev/vm-test-b");
    // The devices are listed b before a, yet the stored "COM1" still selects COM10 first.
    Devices({{"/dev/vm-test-b", "b", -1}, {"/dev/vm-test-a", "a", -1}});
    Store("COM1", 1, ModelK46);
    const int result = RunSetup([](CInitialSetupDlg& dlg) {
        EXPECT_EQ(Combo(dlg)->currentText(), "COM10  (a)");
        EXPECT_EQ(dlg.m_strPort, "COM10");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::Launcher), "COM10");
    // Selecting a stored port at opening sends nothing; only a pick does.
    EXPECT_EQ(machine.Sessions(), 0); // nothing picked, nothing sent
}

TEST_F(MachineSetup, APortStoredWithAColonOpensEmptyAndOkWaitsForAPort)
{
    // The colon form matches no entry, so the box opens with no selection and m_strPort stays
    // empty.
    Store("COM3:", 1, ModelK3); // as the key database's port menu stores it
    const int result = RunSetup([&](CInitialSetupDlg& dlg) {
        EXPECT_EQ(Combo(dlg)->count(), 1);
        EXPECT_EQ(Combo(dlg)->currentIndex(), -1);
        EXPECT_TRUE(dlg.m_strPort.isEmpty());
        Click(dlg, IDOK);
        // A refused OK leaves the dialog open and shows exactly one message box.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Boxes(), std::vector<QString>{"COM Port is not selected."});
        // A model click shows the members again; the port stays unselected.
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K4);
        EXPECT_EQ(Combo(dlg)->currentIndex(), -1);
        Pick(dlg, "COM3");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::Launcher), "COM3");
    // The IDC_MODEL_K4 radio stores ModelK46.
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), ModelK46);
    ASSERT_TRUE(Beeped(1));
}

TEST_F(MachineSetup, OpeningWithAModelPreselectsBluetooth)
{
    // For every model, the stored serial type is replaced by Bluetooth at opening and saved as
    // Bluetooth on OK.
    for (int model : {ModelK5, ModelK2, ModelK3, ModelK46}) {
        Store("COM3", PortSerialOrUsb, model);
        const int result = RunSetup([&](CInitialSetupDlg& dlg) {
            // Radio ids follow the model values in order from IDC_MODEL_K5.
            EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_MODEL_K5 + model), 1) << model;
            EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_BLUETOOTH), 1) << model;
            EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_SERIAL), 0) << model;
            EXPECT_EQ(dlg.IsItemEnabled(CInitialSetupDlg::IDC_SERIAL), model != ModelK3) << model;
            // K2 stays hidden even when it is the stored model.
            EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2)) << model;
            Click(dlg, IDOK);
        });
        EXPECT_EQ(result, IDOK) << model;
        EXPECT_EQ(ReadSettingInt(setting::PortType, ReadSite::Launcher), PortBluetooth) << model;
        EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), model);
    }
}

TEST_F(MachineSetup, OnlyTheOperatorChoosesTheSerialPortType)
{
    // Serial is stored only after an explicit click on its radio; model clicks alone never select
    // it.
    Store("COM3", PortSerialOrUsb, ModelK46);
    const int result = RunSetup([](CInitialSetupDlg& dlg) {
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K3); // "Quintar-K3": the serial radio cannot be chosen
        EXPECT_FALSE(dlg.IsItemEnabled(CInitialSetupDlg::IDC_SERIAL));
        EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_BLUETOOTH), 1);
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K4);
        EXPECT_TRUE(dlg.IsItemEnabled(CInitialSetupDlg::IDC_SERIAL));
        Click(dlg, CInitialSetupDlg::IDC_SERIAL);
        EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_SERIAL), 1);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadSettingInt(setting::PortType, ReadSite::Launcher), PortSerialOrUsb);
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), ModelK46);
}

TEST_F(MachineSetup, NoModelIsRefusedUntilOneIsChosen)
{
    Store("COM3", PortSerialOrUsb, ModelNone);
    const int result = RunSetup([&](CInitialSetupDlg& dlg) {
        // With ModelNone stored, no model radio is checked, while the port-type radios keep their
        // loaded state.
        for (int id = CInitialSetupDlg::IDC_MODEL_K5; id <= CInitialSetupDlg::IDC_MODEL_K4; ++id)
            EXPECT_EQ(dlg.IsChecked(id), 0) << id;
        EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_SERIAL), 1); // the radios stay as loaded
        EXPECT_EQ(dlg.m_strPort, "COM3");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Boxes(), std::vector<QString>{"Product Model is not selected."});
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K3);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), ModelK3);
    // Choosing K3 disables serial, so Bluetooth is what gets stored.
    EXPECT_EQ(ReadSettingInt(setting::PortType, ReadSite::Launcher), PortBluetooth);
}

TEST_F(MachineSetup, ARefusedOkStillStoresTheScrambleSwitch)
{
    Store("", 1, ModelK3);
    // With no devices the port box is empty, so OK is refused.
    Devices({});
    const int result = RunSetup([&](CInitialSetupDlg& dlg) {
        EXPECT_EQ(Combo(dlg)->count(), 0);
        EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_ENCRYPT_SD), 0);
        dlg.SetChecked(CInitialSetupDlg::IDC_ENCRYPT_SD, 1);
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
    });
    // The refused OK is followed by the runner's reject, giving IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<QString>{"COM Port is not selected."});
    // The scramble switch is written under the MachinePrograms site even though the OK was
    // refused.
    EXPECT_EQ(ReadSettingInt(setting::EncryptedSD, ReadSite::MachinePrograms), 1);
    // Cancel stores none of the three.
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::Launcher), "");
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), ModelK3);
    EXPECT_EQ(ReadSettingInt(setting::PortType, ReadSite::Launcher), 1);

    // The next opening shows the stored switch; OK that closes stores it too.
    Devices({{machine.PortPath(), "simulator", -1}});
    Store("COM3", 1, ModelK3);
    EXPECT_EQ(RunSetup([](CInitialSetupDlg& dlg) {
                  EXPECT_EQ(dlg.IsChecked(CInitialSetupDlg::IDC_ENCRYPT_SD), 1);
                  dlg.SetChecked(CInitialSetupDlg::IDC_ENCRYPT_SD, 0);
                  Click(dlg, IDOK);
              }),
              IDOK);
    // A closing OK stores the cleared switch as 0.
    EXPECT_EQ(ReadSettingInt(setting::EncryptedSD, ReadSite::MachinePrograms), 0);
}

TEST_F(MachineSetup, CancelStoresNothing)
{
    const int result = RunSetup([](CInitialSetupDlg& dlg) {
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K4);
        Click(dlg, CInitialSetupDlg::IDC_SERIAL);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Nothing may reach the MACHINING section or the General EncryptedSD key after cancel, despite
    // the model and serial clicks made before it.
    EXPECT_TRUE(Profile::App().Keys("MACHINING").isEmpty());
    EXPECT_EQ(ReadSettingInt(setting::EncryptedSD, ReadSite::MachinePrograms), 0);
    EXPECT_FALSE(Profile::App().Contains("General", "EncryptedSD"));
}

TEST_F(MachineSetup, RepeatedModelClicksRevealTheHiddenModel)
{
    CInitialSetupDlg dlg;
    // The loop runs kRevealModelClicks - 2 times. With the one click counted at opening, the total
    // is kRevealModelClicks - 1, one short of the reveal, and the click after the loop supplies
    // the last one. Both the K3 and the K4 radio count.
    dlg.m_nModel = ModelK3; // opening with model 2 counts one click
    dlg.show();
    for (int i = 1; i < kRevealModelClicks - 1; ++i)
        Click(dlg, i % 2 ? CInitialSetupDlg::IDC_MODEL_K3 : CInitialSetupDlg::IDC_MODEL_K4);
    EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
    Click(dlg, CInitialSetupDlg::IDC_MODEL_K4);
    EXPECT_TRUE(dlg.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
    Click(dlg, CInitialSetupDlg::IDC_MODEL_K2);
    EXPECT_EQ(dlg.m_nModel, ModelK2);
    // Choosing K2 leaves serial enabled and keeps Bluetooth as the port type.
    EXPECT_TRUE(dlg.IsItemEnabled(CInitialSetupDlg::IDC_SERIAL));
    EXPECT_EQ(dlg.m_nPortType, PortBluetooth);

    // Each opening counts anew.
    CInitialSetupDlg again;
    again.m_nModel = ModelK46;
    again.show();
    Click(again, CInitialSetupDlg::IDC_MODEL_K3);
    // This opening counts one click for K46 and one for the K3 click, far short of the reveal, so
    // counts do not carry over between dialogs.
    EXPECT_FALSE(again.IsItemShown(CInitialSetupDlg::IDC_MODEL_K2));
}

TEST_F(MachineSetup, BackgroundClicksRevealTheServiceControlsAcrossOpenings)
{
    {
        CInitialSetupDlg dlg;
        dlg.show();
        // One click short of kRevealServiceClicks, in a dialog that is then destroyed. The count
        // survives into the next opening, and its single background click completes the reveal.
        for (int i = 0; i < kRevealServiceClicks - 1; ++i)
            ClickBackground(dlg);
        Click(dlg, CInitialSetupDlg::IDC_MODEL_K3); // clicks on controls do not count
        EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_ENCRYPT_SD));
        EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MACHINE_PROPERTY));
    }
    CInitialSetupDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.IsItemShown(CInitialSetupDlg::IDC_MACHINE_PROPERTY));
    ClickBackground(dlg);
    EXPECT_TRUE(dlg.IsItemShown(CInitialSetupDlg::IDC_ENCRYPT_SD));
    EXPECT_TRUE(dlg.IsItemShown(CInitialSetupDlg::IDC_MACHINE_PROPERTY));

    // The revealed button opens the machine parameters.
    test::ScriptedDialogRunner runner;
    SeamScope<DialogRunner> scope(&runner);
    Click(dlg, CInitialSetupDlg::IDC_MACHINE_PROPERTY);
    // The runner records the class name of each dialog it is asked to run.
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CMachinePropertyDlg"});
}

TEST_F(MachineSetup, PortMenuStoresThePortAndBeepsOnIt)
{
    // Maps COM5 to the simulator's port, so a menu pick reaches the machine.
    Profile::App().WriteString("SerialPorts", "COM5", machine.PortPath());
    WriteSetting(setting::PortChecked, 1);
    CommandTarget keyDatabase;
    BindComPortMenu(keyDatabase);

    // Collects the check mark of each of the eight port items. The EXPECT_TRUE also requires every
    // item to have an update handler on the key database target.
    auto checked = [&] {
        std::vector<int> marks;
        for (int id = ID_COM_PORT_FIRST; id <= ID_COM_PORT_LAST; ++id) {
            CmdUI ui(id);
            EXPECT_TRUE(RouteUpdate(&keyDatabase, ui));
            marks.push_back(ui.Check());
        }
        return marks;
    };
    EXPECT_EQ(checked(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1})); // no port reads as COM8:

    ASSERT_TRUE(RouteCommand(&keyDatabase, 32823)); // "COM5"
    // The menu stores the colon form and clears PortChecked.
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::KeyDatabase), "COM5:");
    EXPECT_EQ(ReadSettingInt(setting::PortChecked, ReadSite::CutCommand), 0);
    EXPECT_EQ(checked(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_TRUE(Beeped(1));
    EXPECT_EQ(machine.Transmissions()[0].bytes, kBeep);

    // The setup's own form has no colon: no menu item is checked.
    WriteSetting(setting::Port, QStringLiteral("COM5"));
    // The bare form matches no item's colon name, so every mark clears.
    EXPECT_EQ(checked(), std::vector<int>(8, 0));
}

} // namespace
