// The key database's decode and save-into-machine commands, end to end over
// the simulated machine: what goes out, and the bitting that comes back.
#include "framework/profile.h"
#include "browser/databasedlg.h"
#include "machine/jobs/cutdatacommand.h"
#include "widgets/inputdialog.h"
#include "keymodel/key.h"
#include "machine/dialogs/decodedlg.h"
#include "machine/dialogs/decodereader.h"
#include "machine/link/decodereply.h"
#include "machine/link/replyreader.h"
#include "machine/jobs/storeprogram.h"
#include "machine/link/transmit.h"
#include "machine/link/transmitprogress.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/ansicodec.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tests/support/waitwindows.h"
#include "widgets/progressdlg.h"
#include "tests/machine/dialogs/typedlengths.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using vm::test::PumpUntil;

namespace {

// Sets a four-cut key geometry shared by the tests. The cut positions are 4, 7, 10 and 13 mm and
// the depths are 7.5, 7.0, 6.5 and 6.0 mm. The depth labels are "1" to "4". In the expected "!SB"
// texts these show as hundredths: 800 for the blade width, 200 for the thickness,
// 400,700,1000,1300 for the positions, 100 for each width, 750,700,650,600 for the depths, and the
// labels as 1,2,3,4.
void FourBitCuts(CKey& k)
{
    k.m_nCutCount = 4;
    k.m_nDepthCount = 4;
    k.m_dBladeWidth = 8.0;
    k.m_dThickness = 2.0;
    for (int i = 0; i < 4; ++i) {
        k.m_dPositionA[i] = k.m_dPositionB[i] = 4.0 + i * 3.0;
        k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
        k.m_dDepthA[i] = k.m_dDepthB[i] = 7.5 - i * 0.5;
        k.m_szDepthLabels[i] = char16_t(u'1' + i);
    }
}

// Stands in for the transmit progress. It records the message of every wait window a transmission
// opens and hands back a fresh window, so the tests can count the windows and compare their texts.
class RecordingProgress : public vm::TransmitProgress {
public:
    std::unique_ptr<vm::TransmitWaitWindow> Open(const QString& message) override
    {
        messages.push_back(message);
        return std::make_unique<vm::TransmitWaitWindow>();
    }
    std::vector<QString> messages;
};

// The three values read off each clamping-instructions dialog. The defaulted == lets whole vectors
// of them be compared with EXPECT_EQ.
struct Clamp {
    int clamp, stop, decode;
    bool operator==(const Clamp&) const = default;
};

class MachineCommandsTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
        // The simulator must be running before its port path is written to the profile, so that
        // every command in the test goes to it.
        ASSERT_TRUE(machine.Start());
        vm::Profile::App().WriteString("MACHINING", "PORT", machine.PortPath());
        vm::OverrideReadTimeouts(vm::ReadTimeouts{30, 0, 40});
        // Only a 10000 ms sleep is held. That is the reader's wait before it listens. It lasts
        // until a test sets gate, or at most about 20000 pauses of 1 ms. Every other sleep returns
        // at once, so the test decides when the reader starts.
        sleeper.onSleep = [this](int ms) {
            if (ms != 10000)
                return;
            for (int i = 0; i < 20000 && !gate.load(); ++i)
                QThread::msleep(1);
        };
        // Every modal dialog is answered by Answer instead of waiting for a user.
        runner.handler = [this](QDialog& d) { return Answer(d); };
        // These globals outlive a single test, so they are reset before each one.
        DecodeReply.Clear();
        DecodeReadsLeft = 0;
        TransmitThreadId = 0;
    }
    void TearDown() override
    {
        // The gate is opened first so that a reader still parked in its 10 s sleep can finish.
        // Only then can Idle succeed and the machine be stopped under no running thread.
        gate = true;
        EXPECT_TRUE(Idle());
        vm::OverrideReadTimeouts(std::nullopt);
        DecodeReply.Clear();
        machine.Stop();
        DesktopDatabaseTest::TearDown();
    }
    bool Idle()
    {
        // This is false if PumpUntil gives up while a decode reader or a transmit thread is still
        // running.
        return PumpUntil([] { return vm::RunningDecodeReaders() == 0 && vm::RunningTransmitThreads() == 0; });
    }
    // The decode options: Reverse as the test asks, then OK; the clamping
    // instructions answered as the test asks.
    int Answer(QDialog& d)
    {
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        // A name prompt. The proposed value is recorded, then the next queued typed answer is
        // used. An empty queue cancels the prompt, which is how the tests cancel saving.
        if (auto* input = qobject_cast<CInputDialog*>(&d)) {
            proposed.push_back(input->m_strValue);
            if (typed.empty())
                return vm::IDCANCEL;
            input->m_strValue = typed.front();
            typed.pop_front();
            return vm::IDOK;
        }
        // The clamping instructions. The clamp, stop and decode values are recorded and
        // clampAnswer is returned, so a test can cancel at this step.
        if (qobject_cast<CViseChangeDlg*>(&d)) {
            auto* clamp = static_cast<CViseChangeDlg*>(&d);
            clamps.push_back({clamp->m_nClamp, clamp->m_nStopPosition, clamp->m_nDecode});
            return clampAnswer;
        }
        if (auto* options = qobject_cast<CDecodeDlg*>(&d)) {
            if (!decodeAnswer)
                return vm::IDCANCEL;
            // Ticking the checkbox alone would not be enough, so its command is also sent, letting
            // the dialog react as it does to a click.
            if (reverse) {
                options->SetChecked(CDecodeDlg::ReverseCheckId(), 1);
                options->SendCommand(CDecodeDlg::ReverseCheckId());
            }
            // The result is cleared before OK, so the value returned is the one the dialog's own
            // OK handling sets.
            options->setResult(0);
            options->SendCommand(vm::IDOK);
            return options->result();
        }
        return vm::IDCANCEL;
    }
    // For example, K("A") gives Model() + "1.Automobile/Arvena/A.vif". Under this folder the
    // proposed program name keeps the brand folder, as in "Arvena\ABC12".
    QString K(const QString& name) { return f.Model() + "1.Automobile/Arvena/" + name + ".vif"; }
    std::vector<QString> Texts() const
    {
        std::vector<QString> out;
        // The text of each transmission the simulator received, in order of arrival.
        for (const auto& t : machine.Transmissions())
            out.push_back(t.Text());
        return out;
    }

    // The request is out and the port free: the reader may start listening,
    // as it does ten seconds after the request.
    bool Sent(size_t n)
    {
        return PumpUntil([&] {
            // A free port means the sending side is done, so releasing the gate now lets the
            // reader find the answer on the port.
            return vm::RunningTransmitThreads() == 0 && machine.Transmissions().size() == n && !machine.PortHeld();
        });
    }

    vm::test::MachineSimulator machine;
    vm::test::ScriptedDialogRunner runner;
    // Each SeamScope installs its fake for the fixture's lifetime.
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
    RecordingProgress progress;
    // This is installed when the fixture is built and put back in the destructor, after TearDown
    // has run.
    vm::TransmitProgress* m_oldProgress = vm::TransmitProgress::Install(&progress);
    // Atomic because the sleeper reads it on the reader's thread while the test thread writes it.
    std::atomic<bool> gate{false};
    // These knobs steer Answer. They are set by each test before it sends a command.
    bool decodeAnswer = true;
    bool reverse = false;
    int clampAnswer = vm::IDOK;
    std::vector<Clamp> clamps;
    std::deque<QString> typed;
    std::vector<QString> proposed;

public:
    ~MachineCommandsTest() override { vm::TransmitProgress::Install(m_oldProgress); }
};

TEST_F(MachineCommandsTest, DecodeSendsTheRequestAndShowsTheBittingTheMachineRead)
{
    ASSERT_TRUE(f.Key(K("A"), CKey::TypeBitDouble, FourBitCuts));
    // The reply has a leading CRLF before the bitting and a further "!BP1;" after it. Only the
    // digits between "!RB" and ";" are taken as the bitting.
    machine.AddReply("!DE;", "\r\n!RB3142;!BP1;");
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    // Before decoding, the bitting shows one "_" per cut, four here.
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "____");

    dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
    EXPECT_EQ(DecodeTargetDialog.data(), &dlg);
    // A shoulder-aligned flat key gets clamp 0, stop 0 and decode 1, the first row of the mode
    // table below.
    EXPECT_EQ(clamps, (std::vector<Clamp>{{0, 0, 1}}));
    // One wait window from the request to the answer, saying what it waits
    // for and for how long at most: the reader's first 10 s and 0.2 s, then
    // 30 reads of 1023 bytes at 1 ms each plus 1 s, 70.89 s in all. The
    // request shows no window of its own beside it.
    EXPECT_TRUE(progress.messages.empty());
    std::vector<CProgressDlg*> waits = vm::test::OpenWaitWindows();
    ASSERT_EQ(waits.size(), 1u);
    // The count goes down once a second as the events are handled.
    const QStringList lines = waits[0]->ItemText(CProgressDlg::IDC_MESSAGE).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Decoding: waiting for the machine.");
    EXPECT_EQ(lines[1], "This can take up to 71 seconds.");
    EXPECT_TRUE(lines[2].startsWith("at most ") && lines[2].endsWith(" s left")) << lines[2].toStdString();
    EXPECT_LE(lines[2].section(u' ', 2, 2).toInt(), 71);
    if (const QByteArray folder = qgetenv("VM_SCREENSHOTS"); !folder.isEmpty())
        waits[0]->grab().save(QString::fromLocal8Bit(folder) + "/decode-wait.png");
    EXPECT_TRUE(DecodeReaderActive.load());
    EXPECT_EQ(sleeper.Pauses().front(), 100);
    EXPECT_EQ(sleeper.PaintingWaits().front(), 100);
    EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});

    // The request has gone out, so opening the gate ends the reader's 10 s sleep and it reads the
    // reply.
    ASSERT_TRUE(Sent(1));
    gate = true;
    ASSERT_TRUE(Idle());
    // The reader hands its result over through timer 3 on the dialog. The test delivers that timer
    // by hand below.
    ASSERT_TRUE(PumpUntil([&] { return dlg.HasTimer(3); }));
    ASSERT_EQ(Texts().size(), 1u);
    // This is the key's cut data followed by "!DE;". The field after 600 is the sensing mode: 1
    // here, where the store command below carries 0.
    EXPECT_EQ(Texts()[0].toStdString(), "!SB0,0,0,800,200,0,0,250,4,400,700,1000,1300,100,100,100,100,4,750,700,650,"
                                        "600,1,0,0,0,0,0,0,1,2,3,4,0;!DE;");
    EXPECT_EQ(vm::test::OpenWaitWindows().size(), 1u); // up until the answer is taken
    dlg.DeliverTimer(3);
    EXPECT_FALSE(dlg.HasTimer(3));
    EXPECT_TRUE(PumpUntil([] { return vm::test::OpenWaitWindows().empty(); }));
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "3142");
    // Each bitting digit becomes one depth. "3142" gives m_dBittingA[0] = 3 and m_dBittingA[3] =
    // 2.
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[0], 3.0);
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[3], 2.0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Exactly one message, holding the read bitting.
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("原钥匙判读为\n\n3142"));
    // The simulator found every transmission well framed.
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
}

struct ModeCase {
    const char* name;
    int type;
    int alignment;
    double firstPosition;
    bool reverse;
    // The tests compare it through BuildCutDataCommand, so they check which mode is chosen rather
    // than how it is encoded.
    int mode;  // sensing mode in the request
    Clamp clamp;
};

TEST_F(MachineCommandsTest, TheSensingModeFollowsTheStopperAndTheClamp)
{
    // Tip-aligned keys start at 30 mm (then 27, 24, 21) or 20 mm (then 17, 14, 11).
    // Shoulder-aligned keys start at 4 mm (then 7, 10, 13). The expected stop is 4 for the far
    // case and 3 for the near one. The reverse clamp goes with clamp 2 and modes 6 and 7.
    const ModeCase cases[] = {
        {"shoulder-aligned flat key", CKey::TypeBitDouble, 0, 4.0, false, 1, {0, 0, 1}},
        {"tip-aligned, first cut far from the tip", CKey::TypeBitDouble, 1, 30.0, false, 5, {0, 4, 1}},
        {"tip-aligned, first cut near the tip", CKey::TypeBitDouble, 1, 20.0, false, 4, {0, 3, 1}},
        {"reverse clamp, shoulder-aligned", CKey::TypeLaserInside, 0, 4.0, true, 6, {2, 0, 1}},
        {"reverse clamp, tip-aligned", CKey::TypeLaserInside, 1, 30.0, true, 7, {2, 4, 1}},
    };
    // One reply serves every case, since only the request is under test.
    machine.AddReply("!DE;", "!RB1;");
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    int n = 0;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = K(QStringLiteral("M%1").arg(++n));
        ASSERT_TRUE(f.Key(path, c.type, [&](CKey& k) {
            FourBitCuts(k);
            k.m_nAlignment = c.alignment;
            k.m_dTipDistance = 2.0;
            // A tip-aligned key counts its cuts from the tip: their positions fall.
            for (int i = 0; i < k.m_nCutCount; ++i)
                k.m_dPositionA[i] = k.m_dPositionB[i] = c.firstPosition + (c.alignment == 1 ? -3.0 : 3.0) * i;
        }));
        ASSERT_TRUE(dlg.OpenKeyFile(path));
        // Each case checks only its own clamping dialog.
        clamps.clear();
        reverse = c.reverse;
        const size_t before = machine.Transmissions().size();
        // The gate is closed again so that this case's reader waits until its request has gone
        // out.
        gate = false;
        dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
        ASSERT_TRUE(Sent(before + 1));
        gate = true;
        ASSERT_TRUE(Idle());
        EXPECT_EQ(clamps, std::vector<Clamp>{c.clamp});
        EXPECT_EQ(machine.Transmissions().back().Text(),
                  vm::BuildCutDataCommand(*dlg.CurrentKey(), c.mode, true) + QStringLiteral("!DE;"));
    }
}

TEST_F(MachineCommandsTest, CancelSendsNothingAndKeepsTheBitting)
{
    ASSERT_TRUE(f.Key(K("A"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    // With no key open, decode opens no dialog.
    dlg.SendCommand(CDatabaseDlg::IDC_DECODE); // no key: nothing at all
    EXPECT_TRUE(runner.classNames.empty());

    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    // Step 0 cancels the options. Step 1 passes the options and cancels the clamping instructions.
    // Either way the bitting stays and no reader runs.
    for (int step = 0; step < 2; ++step) {
        decodeAnswer = step != 0;           // cancel in the options
        clampAnswer = vm::IDCANCEL;         // or in the clamping instructions
        dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
        EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "____");
        EXPECT_FALSE(DecodeReaderActive.load());
    }
    EXPECT_TRUE(Idle());
    // Neither cancel sent anything to the machine.
    EXPECT_TRUE(machine.Transmissions().empty());
}

struct DecodeFailureCase {
    const char* name;
    QByteArray reply; // empty: the machine does not answer
    DecodeOutcome outcome;
};

TEST_F(MachineCommandsTest, ADecodeThatBringsNoBittingSaysWhyAndRestoresTheBitting)
{
    const DecodeFailureCase cases[] = {
        {"no answer", {}, DecodeOutcome::NoAnswer},
        {"an answer without its \";\"", "!RB3142", DecodeOutcome::NotABitting},
        {"an answer that is not digits", "!RBabc;", DecodeOutcome::NotABitting},
        {"an answer without \"!RB\"", "!BP1;", DecodeOutcome::NotABitting},
    };
    ASSERT_TRUE(f.Key(K("A"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    size_t sent = 0;
    for (const DecodeFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replies are cleared so that the "no answer" case is not answered by an earlier case's
        // reply.
        machine.ClearReplies();
        if (!c.reply.isEmpty())
            machine.AddReply("!DE;", c.reply);
        // A known bitting is typed first, so that its restoration can be checked.
        vm::test::TypeInto(dlg, CDatabaseDlg::IDC_BITTING, QStringLiteral("1234"));
        ASSERT_EQ(dlg.CurrentKey()->m_dBittingA[3], 4.0);
        prompter.shown.clear();
        gate = false;
        dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
        // While the decode runs, the bitting field shows "deco" in place of the digits.
        EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "deco");
        // Each case adds exactly one transmission, so the expected count grows by one.
        ASSERT_TRUE(Sent(++sent));
        gate = true;
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(PumpUntil([&] { return dlg.HasTimer(3); }));
        dlg.DeliverTimer(3);
        EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1234");
        EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[0], 1.0);
        EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[3], 4.0);
        ASSERT_EQ(prompter.shown.size(), 1u);
        // The text depends only on the outcome. Every failure text starts with the same sentence.
        EXPECT_EQ(prompter.shown[0].text, vm::DecodeFailureText(c.outcome));
        EXPECT_TRUE(prompter.shown[0].text.startsWith("The key could not be read.\n\n"));
    }
    // The two outcomes must give distinct texts.
    EXPECT_NE(vm::DecodeFailureText(DecodeOutcome::NoAnswer), vm::DecodeFailureText(DecodeOutcome::NotABitting));
}

TEST_F(MachineCommandsTest, ACutThatStopsTheDecodeRestoresTheBittingWithoutAWord)
{
    ASSERT_TRUE(f.Key(K("A"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    vm::test::TypeInto(dlg, CDatabaseDlg::IDC_BITTING, QStringLiteral("4321"));
    dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
    ASSERT_TRUE(Sent(1));
    // Another transmission while the reader still waits stops it.
    ASSERT_TRUE(SendToMachine(machine.PortPath(), QStringLiteral("IN;!BP1;")));
    ASSERT_TRUE(Sent(2));
    gate = true;
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(PumpUntil([&] { return dlg.HasTimer(3); }));
    dlg.DeliverTimer(3);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "4321");
    // The bitting comes back and no message is shown.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MachineCommandsTest, ASecondDecodeWhileTheReaderWaitsReArmsIt)
{
    ASSERT_TRUE(f.Key(K("A"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
    ASSERT_TRUE(Sent(1));
    // The reply exists only from the second request on, so the bitting that comes back answers
    // that second request.
    machine.AddReply("!DE;", "!RB2222;");
    dlg.SendCommand(CDatabaseDlg::IDC_DECODE);
    // The second decode resets the remaining reads to 30 on the one running reader instead of
    // starting another.
    EXPECT_EQ(DecodeReadsLeft.load(), 30);
    EXPECT_EQ(vm::RunningDecodeReaders(), 1);
    ASSERT_TRUE(Sent(2));
    gate = true;
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(PumpUntil([&] { return dlg.HasTimer(3); }));
    dlg.DeliverTimer(3);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "2222");
    EXPECT_EQ(machine.Transmissions().size(), 2u);
}

} // namespace

namespace {

TEST(StoreProgram, TheProposedName)
{
    // Only the last extension is dropped, and a name without one stays whole. The brand folder is
    // kept, joined by "\", only below a "1.Automobile" folder. "model" matches regardless of case,
    // but only as a whole folder name, so "modeller" does not count.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/v5/model/Arvena/ABC12.vif", "ABC12"},
        {"C:\\v5\\model\\Arvena\\ABC12.vif", "ABC12"},
        {"/opt/v5/Model/Arvena/ABC12.vif", "ABC12"},
        {"/opt/v5/model/1.Automobile/Arvena/ABC12.vif", "Arvena\\ABC12"},
        {"/home/modeller/model/Arvena/X.1.vif", "X.1"}, // "model" only as a whole folder
        {"/opt/v5/model/Arvena/NODOT", "NODOT"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(vm::ProposedProgramName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST(StoreProgram, TheCommand)
{
    // The name is trimmed, given a single trailing "." unless it already ends in one, and put
    // between "!ST " and the program. An empty name gives an empty string, as does one holding
    // ";", even after trimming, as " ; " shows.
    const std::pair<const char*, const char*> cases[] = {
        {"ABC12", "!ST ABC12.;!SB1;"},
        {"ABC12.", "!ST ABC12.;!SB1;"},
        {" AB C ", "!ST AB C.;!SB1;"},
        // A ";" would pass the rest to the machine as a command: nothing is made.
        {"A;!DL1", ""},
        {"", ""},
        {" ; ", ""},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(vm::StoreProgramCommand(QString::fromUtf8(name), QStringLiteral("!SB1;")), QString::fromUtf8(text))
            << name;
}

TEST_F(MachineCommandsTest, SaveToMachineStoresTheKeyProgramUnderTheTypedName)
{
    ASSERT_TRUE(f.Key(K("ABC12"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    // With no key open, saving prompts for nothing and sends nothing.
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_MACHINE); // no key: nothing asked, nothing sent
    EXPECT_TRUE(proposed.empty());

    ASSERT_TRUE(dlg.OpenKeyFile(K("ABC12")));
    // The typed queue is still empty here, so this save is cancelled at the name prompt.
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_MACHINE); // cancelled
    // "MINE." keeps its one trailing dot in the command.
    typed = {QStringLiteral("ABC12"), QStringLiteral("MINE.")};
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_MACHINE);
    ASSERT_TRUE(Sent(1));
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_MACHINE);
    // Every prompt, the cancelled one included, proposes the same name.
    EXPECT_EQ(proposed, (std::vector<QString>(3, QStringLiteral("Arvena\\ABC12"))));
    ASSERT_TRUE(Sent(2));
    // Storing uses sensing mode 0; compare the "1" in the same place in the decode request.
    const QString program = vm::BuildCutDataCommand(*dlg.CurrentKey(), 0, true);
    EXPECT_EQ(program.toStdString(), "!SB0,0,0,800,200,0,0,250,4,400,700,1000,1300,100,100,100,100,4,750,700,650,"
                                     "600,0,0,0,0,0,0,0,1,2,3,4,0;");
    EXPECT_EQ(Texts(), (std::vector<QString>{"!ST ABC12.;" + program, "!ST MINE.;" + program}));
    // The command's own wait window, and the transmit thread's for a long text.
    EXPECT_EQ(progress.messages, std::vector<QString>(4, QStringLiteral("传送... (") + machine.PortPath() + ')'));
    const std::vector<int> pauses = sleeper.Pauses();
    // The two saves together give two pauses of 1000 ms.
    EXPECT_EQ(std::count(pauses.begin(), pauses.end(), 1000), 2);
    EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});
}

// One byte of a valid key file changed: its first depth label becomes ";",
// which would end the key-data command early and hand the rest of it to the
// machine as commands.
TEST_F(MachineCommandsTest, AKeyWhoseLabelWouldBreakTheCommandIsRefusedByEveryMachineCommand)
{
    ASSERT_TRUE(f.Key(K("ABC12"), CKey::TypeBitDouble, FourBitCuts));
    QFile file(K("ABC12"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The bytes searched for are the UTF-16 text the comment names.
    const QByteArray labels = QByteArray::fromHex("3100320033003400"); // "1234" in UTF-16
    const qsizetype at = bytes.indexOf(labels);
    // The labels must occur exactly once, and not at the very start, so exactly one label byte is
    // changed.
    ASSERT_GT(at, 0);
    ASSERT_EQ(bytes.indexOf(labels, at + 1), -1);
    // The low byte of the first label's "1" becomes ";".
    bytes[at] = ';';
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    vm::Profile::App().WriteInt("MACHINING", "MODEL", 2);
    vm::Profile::App().WriteInt("MACHINING", "PORT_CHECKED", 1);
    typed = {QStringLiteral("ABC12")};

    {
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(dlg.OpenKeyFile(K("ABC12")));
        // Cut, decode, save to machine and save to SD each meet the same refusal.
        for (int command : {CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_DECODE, CDatabaseDlg::IDC_SAVE_TO_MACHINE,
                            CDatabaseDlg::IDC_SAVE_TO_SD})
            dlg.SendCommand(command);
    }
    const QString message = QStringLiteral("The key ABC12 has the depth label \";\" (U+003B), which the machine's "
                                           "commands cannot carry.\r\nNothing is sent or written for this key. Give "
                                           "the depth a letter or a digit in the key editor (step 3).");
    // One message for each of the four commands.
    ASSERT_EQ(prompter.shown.size(), 4u);
    for (const auto& shown : prompter.shown)
        EXPECT_EQ(shown.text, message);
    // No dialog opens before the refusal.
    EXPECT_TRUE(runner.classNames.empty()); // no options, no name, no file dialog
    EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
    EXPECT_TRUE(Texts().empty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file on disk is unchanged, so no command rewrote it.
    EXPECT_EQ(file.readAll(), bytes);
}

// A key file with a blade width no key has: told when the key opens, then
// refused by every machine command with the same message; the machine gets
// nothing and no dialog opens.
TEST_F(MachineCommandsTest, AKeyWithANumberNoKeyHasIsRefusedByEveryMachineCommand)
{
    ASSERT_TRUE(f.Key(K("ABC13"), CKey::TypeBitDouble, [](CKey& k) {
        FourBitCuts(k);
        k.m_dBladeWidth = -4.0;
    }));
    vm::Profile::App().WriteInt("MACHINING", "MODEL", 2);
    vm::Profile::App().WriteInt("MACHINING", "PORT_CHECKED", 1);
    typed = {QStringLiteral("ABC13")};
    {
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(dlg.OpenKeyFile(K("ABC13")));
        for (int command : {CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_DECODE, CDatabaseDlg::IDC_SAVE_TO_MACHINE,
                            CDatabaseDlg::IDC_SAVE_TO_SD})
            dlg.SendCommand(command);
    }
    const QString message = QStringLiteral("The key ABC13 holds a number no key can have: key width -4 mm.\r\nCorrect "
                                           "it in the key editor; nothing is cut or sent with this key.");
    // Five messages: one when the key opens, then one for each of the four commands.
    ASSERT_EQ(prompter.shown.size(), 5u);
    for (const auto& shown : prompter.shown)
        EXPECT_EQ(shown.text.toStdString(), message.toStdString());
    EXPECT_TRUE(runner.classNames.empty());
    EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
    EXPECT_TRUE(Texts().empty());
}

TEST(StoreProgram, NamesTheCharactersANameCannotCarry)
{
    // The name check uses this code page. "现代" passes, while of "Türk İğ" only "İğ" is reported.
    vm::AnsiCodec::SetCodePage("GBK");
    const std::pair<const char*, const char*> cases[] = {
        {"ABC12", ""},
        {"Arvena\\HU66, Side-A", ""},
        {"现代", ""},
        {"A;!DL1;", ";!"},
        {"A\tB\x01", "\t\x01"},
        {"Türk İğ", "İğ"},
    };
    for (const auto& [name, unsafe] : cases) {
        EXPECT_EQ(vm::UnsafeProgramNameCharacters(QString::fromUtf8(name)), QString::fromUtf8(unsafe)) << name;
        // The command is empty exactly when at least one character is reported. Commas,
        // backslashes, hyphens and spaces pass.
        EXPECT_EQ(vm::StoreProgramCommand(QString::fromUtf8(name), QStringLiteral("!SB1;")).isEmpty(), *unsafe != 0)
            << name;
    }
}

TEST_F(MachineCommandsTest, AStoreNameTheCommandCannotCarryIsNamedAndNothingIsSent)
{
    ASSERT_TRUE(f.Key(K("ABC12"), CKey::TypeBitDouble, FourBitCuts));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(K("ABC12")));
    typed = {QStringLiteral("AB;!DL7000")};
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_MACHINE);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Each character the name cannot carry is named with its code point, and nothing goes out.
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("The name AB;!DL7000 holds \";\" (U+003B), \"!\" (U+0021), which "
                                                     "the machine's commands cannot carry.\r\nNothing was sent."));
    EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
    EXPECT_TRUE(Texts().empty());
}

} // namespace
