// The key database's Cut command headless: the machine model and port
// checks, the options and clamping dialogs answered through the dialog
// runner, and the job arriving at a simulated machine.
#include "framework/commands.h"
#include "framework/profile.h"
#include "framework/propertysheet.h"
#include "framework/resource.h"
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "widgets/maskededit.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keypassword.h"
#include "machine/dialogs/codeadjustdlg.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "machine/dialogs/ldvkeycutpages.h"
#include "machine/link/transmit.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitfork2dlg.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "machine/dialogs/transmittibbedlg.h"
#include "machine/dialogs/transmitwaitwindow.h"
#include "machine/link/transmitprogress.h"
#include "widgets/progressdlg.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/machine/jobs/flatjobtexts.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tests/support/waitwindows.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "tools/sample-keys/samplekeys.h"

#include <QAbstractButton>
#include <QStandardItem>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes the commands nobody on the dialog's route handles.
class AppTarget : public vm::CommandTarget {
public:
    AppTarget()
    {
        OnCommand(32867, [this] { posted.push_back(32867); });
        m_old = App();
        SetApp(this);
    }
    ~AppTarget() override { SetApp(m_old); }
    std::vector<int> posted;

private:
    vm::CommandTarget* m_old = nullptr;
};

// The two-cut double key of the job's texts, its bitting 2 1 until typed.
void TwoCutKey(CKey& k)
{
    k.CopyFrom(*vm::test::TwoCutDoubleKey());
    k.m_dBittingA[0] = k.m_dBittingB[0] = 2;
    k.m_dBittingA[1] = k.m_dBittingB[1] = 1;
    k.m_szDepthLabels[0] = u'1';
    k.m_szDepthLabels[1] = u'2';
    k.m_dThickness = 3.0;
}

// A laser key of two cuts that a cutter of 2 mm can cut.
void LaserKey(CKey& k)
{
    k.m_nCutCount = 2;
    k.m_nDepthCount = 2;
    k.m_nSideMode = 2;
    k.m_dBladeWidth = 8.0;
    k.m_dThickness = 3.0;
    k.m_dCuttingDepth = 1.45;
    k.m_dTipDistance = 3.0;
    for (int i = 0; i < 2; ++i) {
        k.m_dPositionA[i] = k.m_dPositionB[i] = 3.0 + 3 * i;
        k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
        k.m_dDepthA[i] = k.m_dDepthB[i] = 1.0 + 0.5 * i;
        k.m_dBittingA[i] = k.m_dBittingB[i] = 1;
        k.m_szDepthLabels[i] = char16_t(u'1' + i);
    }
}

// A Tibbe key of one cut, depth number 2 of three.
void OneCutTibbeKey(CKey& k)
{
    k.m_nAlignment = 0;
    k.m_dBladeWidth = 6.0;
    k.m_dThickness = 6.0;
    k.m_nDepthCount = 3;
    k.m_nCutCount = 1;
    k.m_dPositionA[0] = 3.0;
    k.m_dWidthA[0] = 2.0;  // as wide as the default cutter, which a narrower notch refuses
    k.m_dBittingA[0] = 2;
    for (int i = 0; i < 3; ++i)
        k.m_dDepthA[i] = 0.3 * i;
}

// An LDV key of one cut, depth number 2 of two.
void OneCutLdvKey(CKey& k)
{
    k.m_nAlignment = 0;
    k.m_dBladeWidth = 4.0;
    k.m_dThickness = 3.0;
    k.m_nDepthCount = 2;
    k.m_dDepthA[0] = 1.5;
    k.m_dDepthA[1] = 1.0;
    k.m_nCutCount = 1;
    k.m_dPositionA[0] = 5.0;
    k.m_dWidthA[0] = 2.0;
    k.m_dBittingA[0] = 2;
}

class CutCommandTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
        runner.handler = [this](QDialog& d) { return Answer(d); };
    }
    void Store(const char* key, const QString& value) { vm::Profile::App().WriteString("MACHINING", key, value); }
    void Store(const char* key, int value) { vm::Profile::App().WriteInt("MACHINING", key, value); }
    int Stored(const char* key) { return vm::Profile::App().GetInt("MACHINING", key, -1); }
    // Machine model 2 with its origins, on port COM3 (confirmed) of the simulated machine.
    void SetUpModel2OnCom3(vm::test::MachineSimulator& machine)
    {
        Store("MODEL", 2);
        Store("PORT", "com3:");
        Store("PORT_CHECKED", 1);
        Store("OrgX1", "29.00mm");
        Store("OrgY", "-6.00mm");
        vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());
    }

    // The options: pitch, speed and cutter as a test sets them, auto-sense
    // and the auxiliary clamp as given; OK, or Cancel when cancelOptions.
    // Every clamping instruction is answered OK.
    int Answer(QDialog& d)
    {
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        if (auto* preview = qobject_cast<CKeyPreviewDlg*>(&d)) {
            previews.push_back(preview->m_bOption);
            if (cancelPreview)
                return int(vm::IDCANCEL);
            if (preview->IsItemShown(CKeyPreviewDlg::IDC_OPTION)) {
                dlg.SetChecked(CKeyPreviewDlg::IDC_OPTION, cutTip);
                dlg.SendCommand(CKeyPreviewDlg::IDC_OPTION);
            }
        }
        if (qobject_cast<CTransmitDlg*>(&d) || qobject_cast<CTransmitForK2Dlg*>(&d)) {
            if (cancelOptions) {
                dlg.SendCommand(vm::IDCANCEL);
                return dlg.result();
            }
            dlg.itemAs<QComboBox>(CTransmitDlg::IDC_PITCH)->setCurrentText(pitch);
            dlg.itemAs<QComboBox>(CTransmitDlg::IDC_SPEED)->setCurrentIndex(speed);
            dlg.itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->setCurrentText(cutter);
            if (qobject_cast<CTransmitDlg*>(&d)) {
                dlg.SetChecked(CTransmitDlg::IDC_AUTO_SENSE, autoSense);
                dlg.SetChecked(CTransmitDlg::IDC_AUX_CLAMP, auxClamp);
                if (stop >= 0)
                    for (int i = 0; i < 5; ++i)
                        dlg.SetChecked(i < 4 ? CTransmitDlg::IDC_STOP1 + i : CTransmitDlg::IDC_STOP5, i == stop);
            }
        }
        dlg.setResult(0);
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    }
    QString K(const QString& name) { return f.Model() + "1.Automobile/Arvena/" + name + ".vif"; }
    void Cut(CDatabaseDlg& dlg)
    {
        auto* button = qobject_cast<QAbstractButton*>(dlg.item(CDatabaseDlg::IDC_START_CUT));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    bool Waited() const
    {
        const std::vector<int> p = const_cast<vm::test::RecordingSleeper&>(sleeper).Pauses();
        return std::find(p.begin(), p.end(), 2000) != p.end();
    }

    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
    AppTarget app;
    bool cancelOptions = false;
    bool cancelPreview = false;
    int cutTip = 0;
    int stop = -1;  // the dialog's own choice
    std::vector<int> previews;
    QString pitch = "1.0 mm";
    int speed = 2;
    QString cutter = "2.0mm";
    int autoSense = 0;
    int auxClamp = 0;
};

} // namespace

// Without a machine model or a port the setup opens instead; the port is
// confirmed once, shown as it will be used; no leaves PORT_CHECKED alone and
// asks again next time.
TEST_F(CutCommandTest, MachineSetupAndThePortQuestion)
{
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));

    Store("MODEL", 2);
    Cut(dlg);  // PORT not set
    Store("PORT", "COM3:");
    Store("MODEL", -1);
    Cut(dlg);
    EXPECT_TRUE(app.posted.empty());  // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(app.posted, (std::vector<int>{32867, 32867}));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(runner.classNames.empty());

    Store("MODEL", 2);
    prompter.answers = {vm::IDNO};
    Cut(dlg);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "你选了 串列口为COM3:\r\n正确吗?");
    EXPECT_EQ(prompter.shown[0].caption, "串列口设定确认");
    EXPECT_EQ(prompter.shown[0].type & 0xF, unsigned(vm::MB_YESNO));
    EXPECT_EQ(prompter.shown[1].text, "Select correct COM port at Menu.");
    EXPECT_EQ(prompter.shown[1].caption, "Velmor 5");
    EXPECT_EQ(Stored("PORT_CHECKED"), -1);
    EXPECT_TRUE(runner.classNames.empty());

    // Yes: stored, and the options open; cancelled there, nothing more.
    cancelOptions = true;
    prompter.answers = {vm::IDYES};
    Cut(dlg);
    EXPECT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(Stored("PORT_CHECKED"), 1);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDlg"}));
    Cut(dlg);
    EXPECT_EQ(prompter.shown.size(), 3u);  // not asked again
    EXPECT_EQ(runner.classNames.size(), 2u);

    // A choice in the port menu asks again.
    dlg.SendCommand(32821);
    EXPECT_EQ(Stored("PORT_CHECKED"), 0);
    prompter.answers = {vm::IDNO};
    Cut(dlg);
    EXPECT_EQ(prompter.shown.size(), 5u);
    EXPECT_FALSE(Waited());
}

// Key files that are no keys, made from the sample AV21 (eight cuts 2.4 mm
// apart from 5 mm, four depths 7.6 ... 6.4 mm of width left of 8 mm), with
// one number damaged each: selecting one in the tree tells the field, and
// Cut refuses it with the same message before any option opens; nothing is
// sent. A key whose positions were never entered is told so at Cut only;
// depths numbered the other way round are a key's, and cut.
TEST_F(CutCommandTest, KeyFilesThatAreNoKeysAreToldAndNeverCut)
{
    std::unique_ptr<CKey> av21;
    for (vm::samples::SampleKey& s : vm::samples::SampleKeys())
        if (s.name == "AV21")
            av21 = std::move(s.key);
    ASSERT_NE(av21, nullptr);
    const QString refused = "The key %1 holds a number no key can have: %2.\r\nCorrect it in the key editor; nothing "
                            "is cut or sent with this key.";
    struct Row {
        const char* file;
        std::function<void(CKey&)> damage;
        QString field;  // empty: not told when selected
        QString atCut;  // empty: the options open
    };
    const Row rows[] = {
        {"ZW", [](CKey& k) { k.m_dWidthA.fill(-1.0), k.m_dWidthB.fill(-1.0); }, "width of cut A1, -1 mm", {}},
        {"ZP", [](CKey& k) { k.m_dPositionA.fill(10.0), k.m_dPositionB.fill(10.0); }, "cuts A1 and A2 both at 10 mm",
         {}},
        {"ZD", [](CKey& k) { k.m_dDepthA[2] = -3.0; }, "depth 3 of side A, -3 mm", {}},
        {"ZB", [](CKey& k) { k.m_dBladeWidth = -4.0; }, "key width -4 mm", {}},
        {"ZS",
         [](CKey& k) {
             for (int i = 0; i < 8; ++i)
                 k.m_dPositionA[i] = k.m_dPositionB[i] = 21.8 - 2.4 * i;
         },
         "cut A2 at 19.4 mm, not nearer the tip than cut A1 at 21.8 mm", {}},
        {"ZC", [](CKey& k) { k.m_nDepthCount = 0; }, "8 cuts, but no depths", {}},
        {"ZT", [](CKey& k) { k.m_nType = 99; }, "key type 99", {}},
        {"ZN", [](CKey& k) { k.m_dPositionA.fill(0.0), k.m_dPositionB.fill(0.0); }, {},
         "The cut positions of the key ZN have not been entered yet.\r\nEnter them in the key editor; nothing is cut "
         "or sent before."},
        {"ZR",
         [](CKey& k) {
             for (int i = 0; i < 4; ++i)
                 k.m_dDepthA[i] = k.m_dDepthB[i] = 6.4 + 0.4 * i;
         },
         {}, {}},
    };
    for (const Row& r : rows)
        ASSERT_TRUE(f.Key(K(r.file), CKey::TypeBitDouble, [&](CKey& k) {
            k.CopyFrom(*av21);
            r.damage(k);
        }));
    Store("MODEL", 2);
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    cancelOptions = true;
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        prompter.shown.clear();
        runner.classNames.clear();
        QStandardItem* item = dlg.Database().Tree(vm::KeyDatabase::KeyTreeId).FindItemContaining(nullptr, r.file);
        ASSERT_NE(item, nullptr);
        dlg.KeyTreeView()->setCurrentIndex(item->index());  // as a click does
        ASSERT_NE(dlg.CurrentKey(), nullptr);
        const QString told = r.field.isEmpty() ? QString() : refused.arg(r.file, r.field);
        if (told.isEmpty()) {
            EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text.toStdString();
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text.toStdString(), told.toStdString());
        }

        prompter.shown.clear();
        Cut(dlg);
        const QString atCut = told.isEmpty() ? r.atCut : told;
        if (atCut.isEmpty()) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDlg"}));
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text.toStdString(), atCut.toStdString());
            EXPECT_TRUE(runner.classNames.empty());
        }
        EXPECT_FALSE(Waited());
    }
}

// A key without cuts is refused before anything opens.
TEST_F(CutCommandTest, KeyWithoutCutsIsRefused)
{
    ASSERT_TRUE(f.Key(K("N"), CKey::TypeLaserInside, [](CKey& k) {
        LaserKey(k);
        k.m_nCutCount = 0;
    }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("N")));
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    dlg.SendCommand(CDatabaseDlg::IDC_START_CUT);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, vm::NoCutsText());
    EXPECT_TRUE(runner.classNames.empty());
    EXPECT_FALSE(Waited());
}

// The clamp-touch question answered no: the cancel box, nothing sent, the
// side mode the auxiliary clamp changed back.
TEST_F(CutCommandTest, ClampTouchNoSendsNothing)
{
    ASSERT_TRUE(f.Key(K("L"), CKey::TypeLaserInside, LaserKey));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("L")));
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    auxClamp = 1;
    prompter.answers = {vm::IDNO};
    dlg.SendCommand(CDatabaseDlg::IDC_START_CUT);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDlg", "CViseChangeDlg"}));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].caption, "Clamp Touch Warning");
    EXPECT_EQ(prompter.shown[0].text,
              "The endmill can touch clamp if you use current clamp set.\r\nThis can hurt the endmill and clamp\r\n\r\n"
              "Do you want to continue anyway?");
    EXPECT_EQ(prompter.shown[0].type, unsigned(vm::MB_YESNO | vm::MB_ICONWARNING));
    EXPECT_EQ(prompter.shown[1].caption, "Cancelled");
    EXPECT_EQ(prompter.shown[1].text,
              "Cutting is cancelled.\r\nTry again after changing cutting depth or use another clamp positon.");
    EXPECT_EQ(dlg.CurrentKey()->m_nSideMode, 2);
    EXPECT_EQ(TransmitThreadId.load(), 0u);
    EXPECT_FALSE(Waited());
}

// The whole road: a key opened, its bitting typed, Cut pressed, the options
// and the clamping instruction answered, and the machine receives the job
// worked out by hand, ended by one zero byte.
TEST_F(CutCommandTest, TypedBittingReachesTheMachine)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    SetUpModel2OnCom3(machine);

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
    auto* edit = dlg.itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "__");
    // Typed as the key opened: the caret is on the first cut.
    QTest::keyClicks(edit, "12");
    ASSERT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "12");
    const CKey& key = *dlg.CurrentKey();
    ASSERT_EQ(key.m_dBittingA[1], 2.0);
    ASSERT_EQ(key.m_dBittingB[1], 2.0);
    dlg.item(CDatabaseDlg::IDC_KEY_TREE)->setFocus();

    Cut(dlg);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDlg", "CViseChangeDlg"}));
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 1 && !machine.PortHeld(); }));
    using namespace vm::test;
    const std::string job = std::string("IN;!BP1;!XY0;!SR1;!ZC4000;VS3;!VZ6;!ZR0;!ZC8000;!PZ-400;") + kTwoCutSideA +
                            kTwoCutSideB + kEnd;
    EXPECT_EQ(machine.Transmissions()[0].bytes.toStdString(), job + std::string(1, '\0'));
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    EXPECT_TRUE(Waited());
    EXPECT_EQ(dlg.focusWidget(), dlg.item(CDatabaseDlg::IDC_BITTING));
    machine.Stop();
}

// The auxiliary clamp chosen for a flat key is kept in the key and its file.
// A file that cannot take it (here its place is taken by a folder, which
// stops the administrator too) is said: when the cut stores the choice, and
// again when another key opens and the key would go back to its file. The
// cut goes on; once the file can be written, the choice reaches it.
TEST_F(CutCommandTest, AChoiceTheKeysFileCannotTakeIsSaid)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    for (const char* name : {"T", "U", "V"})
        ASSERT_TRUE(f.Key(K(name), CKey::TypeBitDouble, TwoCutKey));
    SetUpModel2OnCom3(machine);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    // The operator cuts the open key with the auxiliary clamp while its file
    // cannot be written.
    auto cutWithAuxClamp = [&](const QString& key) {
        ASSERT_TRUE(dlg.OpenKeyFile(key));
        QTest::keyClicks(dlg.itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING), "12");
        ASSERT_TRUE(QFile::remove(key));
        ASSERT_TRUE(QDir().mkpath(key));
        auxClamp = 1;
        const std::size_t sent = machine.Transmissions().size();
        prompter.shown.clear();
        Cut(dlg);
        ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == sent + 1 && !machine.PortHeld(); }));
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QString told = prompter.shown[0].text;
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(key))) << told.toStdString();
        EXPECT_TRUE(told.contains("directory")) << told.toStdString();
        EXPECT_TRUE(told.contains("The file keeps the choices it had before")) << told.toStdString();
        EXPECT_EQ(dlg.CurrentKey()->m_nClampChoice, 1);
    };

    // Still not writable when the next key opens: said again.
    cutWithAuxClamp(K("T"));
    prompter.shown.clear();
    ASSERT_TRUE(dlg.OpenKeyFile(K("U")));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(QDir::toNativeSeparators(K("T"))));

    // Writable again: the choice goes back with the next key that opens.
    cutWithAuxClamp(K("U"));
    ASSERT_TRUE(QDir().rmdir(K("U")));
    prompter.shown.clear();
    ASSERT_TRUE(dlg.OpenKeyFile(K("V")));
    EXPECT_TRUE(prompter.shown.empty());
    const std::unique_ptr<CKey> written = CKey::LoadFromFile(K("U"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->m_nClampChoice, 1);
    machine.Stop();
}

namespace {

using vm::test::OpenWaitWindows;

// Where the pictures of what the operator sees go, when asked for.
void KeepPicture(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VM_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace

// A job written in one piece (the cable): the wait window is there before
// the machine has a byte, stays while the machine takes the job, then says
// the job was sent and goes; the interface thread never sleeps meanwhile.
TEST_F(CutCommandTest, AOneWriteJobShowsTheWaitWindowUntilTheMachineHasItAndSaysItWasSent)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    Store("MODEL", 3);
    Store("PORT_TYPE", 1);
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());
    vm::InstallTransmitWaitWindow();

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
    QTest::keyClicks(dlg.itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING), "12");
    machine.PauseReading();
    Cut(dlg);

    std::vector<CProgressDlg*> open = OpenWaitWindows();
    ASSERT_EQ(open.size(), 1u);
    const QString transmitting = QString::fromUtf8("传送... (COM3:)");
    EXPECT_EQ(open[0]->ItemText(CProgressDlg::IDC_MESSAGE), transmitting);
    EXPECT_EQ(machine.BytesReceived(), 0);
    KeepPicture(open[0], "wait-window-sending");
    machine.ResumeReading();

    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 1 && !machine.PortHeld(); }));
    const qint64 bytes = machine.Transmissions()[0].bytes.size();
    ASSERT_TRUE(vm::test::PumpUntil([&] {
        return OpenWaitWindows().size() == 1 && open[0]->ItemText(CProgressDlg::IDC_MESSAGE) != transmitting;
    }));
    EXPECT_EQ(open[0]->ItemText(CProgressDlg::IDC_MESSAGE),
              transmitting + QStringLiteral("\nSent: the machine has the whole job (%1 bytes).").arg(bytes));
    KeepPicture(open[0], "wait-window-sent");
    EXPECT_TRUE(vm::test::PumpUntil([] { return OpenWaitWindows().empty(); }));

    EXPECT_TRUE(sleeper.InterfaceSleeps().empty());
    EXPECT_EQ(sleeper.PaintingWaits(), std::vector<int>({2000}));
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    vm::TransmitProgress::SetDefault(nullptr);
    machine.Stop();
}

// The fine adjustment from the key page: side mode 2 gives side B the
// values of side A; a depth between steps disables the bitting text.
TEST_F(CutCommandTest, FineAdjustmentGoesBackIntoTheBitting)
{
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
    QString typed;
    runner.handler = [&](QDialog& d) {
        auto* adjust = qobject_cast<CCodeAdjustDlg*>(&d);
        EXPECT_NE(adjust, nullptr);
        adjust->EnsureInitialized();
        EXPECT_EQ(adjust->m_nSideMode, 2);
        EXPECT_EQ(adjust->m_nCutCount, 2);
        EXPECT_EQ(adjust->ItemText(CCodeAdjustDlg::EditOfSideA(0)), "0");  // nothing typed yet
        adjust->SetItemText(CCodeAdjustDlg::EditOfSideA(1), typed);
        adjust->SetItemText(CCodeAdjustDlg::EditOfSideB(1), "4");
        adjust->setResult(0);
        adjust->SendCommand(vm::IDOK);
        return adjust->result();
    };
    typed = "1.5";
    dlg.SendCommand(CDatabaseDlg::IDC_FINE_ADJUST);
    const CKey& key = *dlg.CurrentKey();
    EXPECT_EQ(key.m_dBittingA[1], 1.5);
    EXPECT_EQ(key.m_dBittingB[1], 1.5);
    EXPECT_FALSE(dlg.IsItemEnabled(CDatabaseDlg::IDC_BITTING));
    typed = "2";
    dlg.SendCommand(CDatabaseDlg::IDC_FINE_ADJUST);
    EXPECT_EQ(key.m_dBittingB[1], 2.0);
    EXPECT_TRUE(dlg.IsItemEnabled(CDatabaseDlg::IDC_BITTING));
}

// The preview from the key page shows the key with the stored cutter and
// pitch, for viewing only.
TEST_F(CutCommandTest, PreviewShowsTheStoredCutter)
{
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
    Store("CutLength", 1);
    std::vector<std::tuple<double, double, int, int, bool>> seen;
    runner.handler = [&](QDialog& d) {
        auto* preview = qobject_cast<CKeyPreviewDlg*>(&d);
        EXPECT_NE(preview, nullptr);
        preview->EnsureInitialized();
        seen.emplace_back(preview->m_dCutterDiameter, preview->m_dPassStep, preview->m_bCutTip, preview->m_nTransmit,
                          preview->IsItemShown(vm::IDOK));
        return int(vm::IDCANCEL);
    };
    dlg.SendCommand(CDatabaseDlg::IDC_PREVIEW);
    Store("EndMillDiameter", "2.0mm");
    Store("PITCH_MM", "1.0 mm");
    dlg.SendCommand(CDatabaseDlg::IDC_PREVIEW);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(1.5, 0.75, 1, 0, false));
    EXPECT_EQ(seen[1], std::make_tuple(2.0, 1.0, 1, 0, false));
}

// Machine model 1: the options, the preview in transmit mode, and the job
// worked out by hand at the machine; the cut across the tip chosen in the
// preview is kept for the next cut. A cancelled preview sends nothing.
TEST_F(CutCommandTest, ModelK2JobReachesTheMachine)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
    Store("MODEL", 1);
    Store("PORT", "com3");
    Store("PORT_CHECKED", 1);
    Store("OrgX1", "29.00mm");
    Store("OrgY", "-6.00mm");
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
    dlg.CurrentKey()->SetCode("12");

    cancelPreview = true;
    Cut(dlg);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitForK2Dlg", "CKeyPreviewDlg"}));
    EXPECT_EQ(TransmitThreadId.load(), 0u);
    EXPECT_EQ(vm::RunningTransmitThreads(), 0);

    cancelPreview = false;
    cutTip = 1;
    Cut(dlg);
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 1 && !machine.PortHeld(); }));
    using namespace vm::test;
    // A key 3 mm thick: (3 + 4) x 160 = 1120.
    const std::string job = std::string("IN;!BP1;!XY0;!SR1;!ZC3200;PU1450,-300;!ZC800;VS3;!VZ6;!PZ120;!ZR0;!ZC1120;") +
                            kTwoCutSideA + kTwoCutSideB + "PA;PU2100,449;PD;PR;PD0,-298;" + kEnd;
    EXPECT_EQ(machine.Transmissions()[0].bytes.toStdString(), job + std::string(1, '\0'));
    EXPECT_EQ(Stored("CutLength"), 1);
    EXPECT_EQ(previews, (std::vector<int>{0, 0}));
    EXPECT_EQ(dlg.focusWidget(), dlg.item(CDatabaseDlg::IDC_BITTING));
    EXPECT_FALSE(Waited());  // no pause after sending on these models
    machine.Stop();
}

// A pass step so fine that the cutter path would take millions of passes:
// the key draws no path, so the operator is told and nothing reaches the
// machine, on both flows that cut flat keys.
TEST_F(CutCommandTest, APathTheKeyCannotDrawSendsNothingAndSaysSo)
{
    for (const int model : {2, 1}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(f.Key(K("T"), CKey::TypeBitDouble, TwoCutKey));
        Store("MODEL", model);
        Store("PORT", "COM3:");
        Store("PORT_CHECKED", 1);
        prompter.shown.clear();
        runner.classNames.clear();
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(dlg.OpenKeyFile(K("T")));
        dlg.CurrentKey()->SetCode("12");
        pitch = "0.00001 mm";
        Cut(dlg);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, vm::NoCutterPathText());
        EXPECT_EQ(TransmitThreadId.load(), 0u);
        EXPECT_EQ(vm::RunningTransmitThreads(), 0);
        EXPECT_FALSE(Waited());
    }
}

// Model 0 with a cutter the bitting cannot take: the refusal naming the
// cutter and the narrowest cut, nothing more.
TEST_F(CutCommandTest, ModelK5RefusesATooThickCutter)
{
    ASSERT_TRUE(f.Key(K("L"), CKey::TypeLaserInside, LaserKey));
    Store("MODEL", 0);
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("L")));
    cutter = "2.5mm";
    dlg.CurrentKey()->SetCode("11");
    dlg.CurrentKey()->m_dBladeWidth = 4.4;  // a groove of 4.4 - 2 x 1.0 = 2.4 mm
    Cut(dlg);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitForK2Dlg"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Both cuts leave a groove of 2.4 mm; the first is named.
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("The 2.5 mm cutter cannot cut the key ")))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("the narrowest place is at cut 1.")))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(TransmitThreadId.load(), 0u);
}

// A tip-aligned key on the top or bottom clamp at the shoulder stop has no
// origin: "Error!!!", nothing sent, the changed stop already in the file.
TEST_F(CutCommandTest, TipAlignedKeyAtTheShoulderStopIsAnError)
{
    ASSERT_TRUE(f.Key(K("L"), CKey::TypeLaserInside, [](CKey& k) {
        LaserKey(k);
        k.m_nAlignment = 1;
        // Measured from the tip, the cut nearer the head comes first.
        std::swap(k.m_dPositionA[0], k.m_dPositionA[1]);
        std::swap(k.m_dPositionB[0], k.m_dPositionB[1]);
    }));
    Store("PORT", "COM3:");
    Store("PORT_CHECKED", 1);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("L")));
    stop = 0;
    dlg.SendCommand(CDatabaseDlg::IDC_START_CUT);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Error!!!");
    EXPECT_EQ(TransmitThreadId.load(), 0u);
    EXPECT_FALSE(Waited());
    const std::unique_ptr<CKey> saved = CKey::LoadFromFile(K("L"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nStopperChoice, 0);
}

// A dimple key (which only the handheld opens) on model 2: the dimple
// options, their clamping instruction and the preview, then the job worked
// out by hand at the machine.
TEST_F(CutCommandTest, DimpleKeyReachesTheMachine)
{
    // The handheld with the desktop's dialogs.
    const vm::ResourceSet templates{"handheld-test", vm::res::Desktop().strings, vm::res::Desktop().dialogs,
                                    vm::res::Desktop().menus, vm::res::Desktop().pictureFolder, nullptr};
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Handheld, &templates);
    struct Restore {
        const vm::ResourceSet* old;
        ~Restore() { vm::InstallResources(vm::Edition::Handheld, old); }
    } restore{old};
    vm::EditionScope handheld(vm::Edition::Handheld);
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("D"), CKey::TypeDimple, [](CKey& k) {
        auto& d = static_cast<CKeyDimple&>(k);
        d.m_nAlignment = 0;
        d.m_dBladeWidth = 9.0;
        d.m_dThickness = 2.0;
        d.m_nRowCount = 1;
        d.m_dRowY[0] = 5.5;
        d.m_nDimpleCount[0] = 1;
        d.m_dDimplePos[0][0] = 10.0;
        d.m_dDimpleDiameter[0][0] = 2.4;
        d.m_nRowDepthCount[0] = 1;
        d.m_dRowDepth[0][0] = 1.0;
        d.m_dDimpleBitting[0][0] = 1;
    }));
    Store("MODEL", 2);
    Store("PORT", "com3:");
    Store("PORT_CHECKED", 1);
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("D")));
    // The bitting as the keypad would set it.
    static_cast<CKeyDimple*>(dlg.CurrentKey())->m_dDimpleBitting[0][0] = 1;
    // The handheld cuts from its key details screen, where the bitting is.
    dlg.SendCommand(32893);
    Cut(dlg);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDimpleDlg", "CViseChangeDlg", "CKeyPreviewDlg"}));
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 1 && !machine.PortHeld(); }));
    // The options' defaults: speed "3.High", pitch 0.75 mm, cutter 1.4 mm.
    const std::string level = "VS1;PR;PD0,0;!DL250;VS3;PR;PD-25,0;CI-25;PR;PD25,0;";
    const std::string job = "!VE6;IN;!BP1;!XY0;!ZC7000;!PZ-7000;PU1450,50;!SR1;!ZC800;!WT0;VS3;!VZ2;!ZR-300;"
                            "PA;PU1451,50;!PZ-251;" + level + "!PZ-199;" + level + "PU;!VO;!BP1;\r\n";
    EXPECT_EQ(machine.Transmissions()[0].bytes.toStdString(), job + std::string(1, '\0'));
    EXPECT_TRUE(Waited());
    EXPECT_EQ(dlg.focusWidget(), dlg.item(CDatabaseDlg::IDC_BITTING));
    machine.Stop();
}

namespace {

bool TransmissionsIdle() { return TransmitThreadId.load() == 0 && vm::RunningTransmitThreads() == 0; }

} // namespace

// A Tibbe key without sensing: the positioning text as the cutting dialog
// opens, level 2 once turned, the closing text as it closes.
TEST_F(CutCommandTest, TibbeKeyLevelByLevel)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("TB"), CKey::TypeTibbe, OneCutTibbeKey));
    Store("MODEL", 2);
    Store("PORT", "com3:");
    Store("PORT_CHECKED", 1);
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("TB")));
    dlg.CurrentKey()->m_dBittingA[0] = 2;
    runner.handler = [](QDialog& d) {
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        dlg.setResult(0);
        if (QString(d.metaObject()->className()) == "CTransmitTibbeDlg")
            dlg.SetChecked(CTransmitTibbeDlg::IDC_AUTO_SENSE, 0);
        if (QString(d.metaObject()->className()) == "CCutTibbeDlg") {
            EXPECT_TRUE(vm::test::PumpUntil(TransmissionsIdle));
            dlg.SendCommand(vm::IDOK);
            EXPECT_TRUE(vm::test::PumpUntil(TransmissionsIdle));
            dlg.SendCommand(vm::IDCANCEL);
            return dlg.result();
        }
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    };
    Cut(dlg);
    EXPECT_EQ(runner.classNames,
              (std::vector<QString>{"CTransmitTibbeDlg", "CCutTibbeDlg", "CTibbeAnglePosChangeDlg"}));
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 3 && !machine.PortHeld(); }));
    const auto t = machine.Transmissions();
    // Clamp 12.2 mm and half the 6 mm key: 3040 steps; the origin is
    // (26 - 4.5) x 50 = 1075 steps, the cut at 3 mm 150 more.
    EXPECT_EQ(t[0].Text().toStdString(), "!BP1;IN;!XY0;!ZC8000;!PZ-8000;PA;PU1225,400;PD;!ZC3040;!PZ-3040;PD;!BP1;\r\n");
    EXPECT_EQ(t[1].Text().toStdString(),
              "!BP1;!XY0;!SR1;!ZC3040;!PZ-3040;VS10;PA;PU1225,400;PD;PA;PU1225,210;PD;VS1;"
              "PR;PD0,0,0,-358,0,0,0,358;VS10;PR;PD0,190;!SR0;!BP1;\r\n");
    EXPECT_EQ(t[2].Text().toStdString(), "VS32;!VO;!BP1;\r\n");
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    machine.Stop();
}

// An LDV key without sensing: side A, then side B with the depth numbers
// mirrored; the key's bitting is unchanged afterwards.
TEST_F(CutCommandTest, LdvKeySideBySide)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    ASSERT_TRUE(f.Key(K("L"), CKey::TypeLDV, OneCutLdvKey));
    Store("MODEL", 3);
    Store("PORT", "com3:");
    Store("PORT_CHECKED", 1);
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("L")));
    dlg.CurrentKey()->m_dBittingA[0] = 2;
    runner.handler = [](QDialog& d) {
        if (auto* sheet = qobject_cast<vm::PropertySheet*>(&d)) {
            sheet->EnsureInitialized();
            sheet->ActivePage()->SendCommand(CLDVKeyCutPage1::IDC_TRANSMIT);
            EXPECT_TRUE(vm::test::PumpUntil(TransmissionsIdle));
            sheet->PressButton(vm::PSBTN_NEXT);
            sheet->ActivePage()->SetChecked(CLDVKeyCutPage2::IDC_SENSE_AGAIN, 0);
            sheet->ActivePage()->SendCommand(CLDVKeyCutPage2::IDC_TRANSMIT);
            EXPECT_TRUE(vm::test::PumpUntil(TransmissionsIdle));
            sheet->PressButton(vm::PSBTN_FINISH);
            return sheet->result();
        }
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        dlg.setResult(0);
        dlg.SetChecked(CTransmitLDVDlg::IDC_AUTO_SENSE, 0);
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    };
    Cut(dlg);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitLDVDlg", "vm::PropertySheet"}));
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 2 && !machine.PortHeld(); }));
    const auto t = machine.Transmissions();
    // Speed "3.High" of the options' defaults, cutter 2 mm, clamp 12.2 mm;
    // side A at depth 1.0 mm, side B at the mirrored depth number 1 (1.5 mm).
    auto job = [](const char* depth) {
        return std::string("IN;!BP1;!XY0;!ZR2440;!ZC5000;PU;PR;PU0,3000;PA;!SR1;"
                           "VS10;PA;PU1325,5000;PA;PU1325,400;VS3;") +
               depth + "PR;PD0,-150,0,-403;VS10;PR;PD0,403;VS3;!ZC5000;PU;PR;PU0,3000;PA;!VO;!BP1;\r\n";
    };
    EXPECT_EQ(t[0].Text().toStdString(), job("!PZ-195;"));
    EXPECT_EQ(t[1].Text().toStdString(), job("!PZ-295;"));
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[0], 2.0);
    EXPECT_EQ(vm::Profile::App().GetInt("LDVKeyCutPage2", "SenseKeyAgain", -1), 0);
    machine.Stop();
}


// A length of the profile that the machine cannot hold (2147483647 steps at
// most: 42949672.94 mm at 50 steps a millimetre, 10737418.23 mm at 200), or
// that lies where nothing of the machine can be (a clamp position more than
// 150 mm along or 50 mm across from its zero, a V1 offset past 20 mm, a depth
// correction past 5 mm, a Tibbe clamp height outside 0 to 50 mm), is named with its text before any option opens, and
// nothing is sent, on every flow; a value within, and text that reads as 0
// as ever, go on.
TEST_F(CutCommandTest, AProfileLengthTheMachineCannotHoldIsNamedAndNothingIsSent)
{
    const struct {
        int model;
        int type;
        void (*make)(CKey&);
        const char* setting;
        const char* value;
        bool refused;
        const char* firstDialog;
    } cases[] = {
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX1", "1e10", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX7", "-1e10", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgY", "nan", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "V1_Y_Org", "1e999", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX4", "42949673", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "DEPTH_CALIBRATION", "10737419", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX1", "150", false, "CTransmitDlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX1", "150.01", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX4", "40000029", true, ""}, // a typed slip, stored before
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX2", "99999", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX7", "-150", false, "CTransmitDlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgX7", "-150.5", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgY", "-88888", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgY", "50", false, "CTransmitDlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "V1_Y_Org", "99999", true, ""},
        {2, CKey::TypeBitDouble, TwoCutKey, "V1_Y_Org", "-20mm", false, "CTransmitDlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "DEPTH_CALIBRATION", "-5", false, "CTransmitDlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "DEPTH_CALIBRATION", "-9999999", true, ""},
        {0, CKey::TypeBitDouble, TwoCutKey, "OrgX4", "99999", true, ""},
        {0, CKey::TypeBitDouble, TwoCutKey, "OrgX4", "91.5", false, "CTransmitForK2Dlg"},
        {2, CKey::TypeBitDouble, TwoCutKey, "OrgY", "garbage", false, "CTransmitDlg"},
        {1, CKey::TypeBitDouble, TwoCutKey, "OrgX3", "1e10", true, ""},
        {1, CKey::TypeBitDouble, TwoCutKey, "OrgY", "-inf", true, ""},
        {0, CKey::TypeLaserInside, LaserKey, "DEPTH_CALIBRATION", "nan", true, ""},
        {1, CKey::TypeBitDouble, TwoCutKey, "OrgX5", "", false, "CTransmitForK2Dlg"},
        {2, CKey::TypeTibbe, OneCutTibbeKey, "TIBBE_ClampHeight", "1e10", true, ""},
        {2, CKey::TypeTibbe, OneCutTibbeKey, "TIBBE_ClampHeight", "1220", true, ""}, // hundredths for mm
        {2, CKey::TypeTibbe, OneCutTibbeKey, "TIBBE_ClampHeight", "50mm", false, "CTransmitTibbeDlg"},
        {2, CKey::TypeTibbe, OneCutTibbeKey, "OrgX3", "-42949673", true, ""},
        {2, CKey::TypeTibbe, OneCutTibbeKey, "OrgX3", "26.5", false, "CTransmitTibbeDlg"},
        {3, CKey::TypeLDV, OneCutLdvKey, "LDV_ClampHeight", "nan", true, ""},
        {3, CKey::TypeLDV, OneCutLdvKey, "OrgY", "1e10", true, ""},
        {3, CKey::TypeLDV, OneCutLdvKey, "LDV_ClampHeight", "-12.2", false, "CTransmitLDVDlg"},
    };
    // Every dialog that opens is cancelled.
    runner.handler = [](QDialog& d) {
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        dlg.SendCommand(vm::IDCANCEL);
        return dlg.result();
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.setting + " = " + c.value);
        // A fresh profile each, so that one case's value does not stay for the next.
        vm::Profile::UseFile(runtime.filePath(QStringLiteral("profile%1.ini").arg(++n)));
        vm::Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
        Store("MODEL", c.model);
        Store("PORT", "COM3:");
        Store("PORT_CHECKED", 1);
        Store(c.setting, QString::fromLatin1(c.value));
        ASSERT_TRUE(f.Key(K("P"), c.type, c.make));
        prompter.shown.clear();
        runner.classNames.clear();
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(dlg.OpenKeyFile(K("P")));
        Cut(dlg);
        if (c.refused) {
            ASSERT_EQ(prompter.shown.size(), 1u);
            const QString& told = prompter.shown[0].text;
            EXPECT_TRUE(told.contains(QLatin1String(c.setting)) && told.contains(QLatin1String(c.value)))
                << told.toStdString();
            EXPECT_TRUE(runner.classNames.empty());
        } else {
            EXPECT_TRUE(prompter.shown.empty());
            ASSERT_FALSE(runner.classNames.empty());
            EXPECT_EQ(runner.classNames[0], c.firstDialog);
        }
        EXPECT_EQ(TransmitThreadId.load(), 0u);
        EXPECT_EQ(vm::RunningTransmitThreads(), 0);
        EXPECT_FALSE(Waited());
    }
}
