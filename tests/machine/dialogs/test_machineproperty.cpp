// The machine parameter dialog and its reader: the answer "!RS", the save
// command "!SS", the factory reset, and the failures, over the simulated
// machine.
#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "machine/link/machineparameters.h"
#include "framework/resourcetexts.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/replyreader.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tests/machine/dialogs/typedlengths.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <climits>
#include <initializer_list>
#include <gtest/gtest.h>

using vm::test::PumpUntil;

namespace {

// The full query text the dialog sends for the values. It is the only transmission until a save or
// a reset.
constexpr char kQuery[] = "!DL7000;!QS;!BP1;";
// The simulated machine's reply: eleven values in hundredths of a millimetre, so 4520 is shown as
// 45.2mm.
constexpr char kAnswer[] = "!RS200,300,140,150,4520,400,400,1220,1220,1220,1220;";

TEST(MachineParameters, TheAnswerIsReadFieldByField)
{
    using V = vm::MachineParameterValue;
    struct Case {
        const char* reply;
        std::vector<V> values;
    };
    // ParseMachineParameters is lenient. A field keeps its leading digits as text, plus an int
    // when one fits: "12abc" gives 12, "007" gives "7", and "x" gives "0". A number past the int
    // range keeps only its text. "!RS;" yields a single field "0".
    const Case cases[] = {
        {"!RS200,300;!BP1;9,9", {{"200", 200}, {"300", 300}}},
        {"RS!S 7, x,-5,12abc,007", {{"7", 7}, {"0", 0}, {"-5", -5}, {"12", 12}, {"7", 7}}},
        {"!RS99999999999,2147483647,-2147483648,2147483648;",
         {{"99999999999", std::nullopt}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", {}}}},
        {"!RS;", {{"0", 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm::ParseMachineParameters(QString::fromLatin1(c.reply)), c.values) << c.reply;
    // Thirteen fields are given and eleven are kept.
    EXPECT_EQ(vm::ParseMachineParameters("!RS1,2,3,4,5,6,7,8,9,10,11,12,13;").size(), 11u); // further fields ignored
}

TEST(MachineParameters, ShownInMillimetresAsTheyCame)
{
    const std::pair<const char*, const char*> shown[] = {
        {"200", "2mm"},   {"140", "1.4mm"},      {"4520", "45.2mm"},           {"1220", "12.2mm"},
        {"0", "0mm"},     {"-5", "-0.05mm"},     {"7", "0.07mm"},              {"123456789", "1234567.89mm"},
        {"-100", "-1mm"}, {"99999999999", "999999999.99mm"},
    };
    // MachineParameterText works from the received text rather than the int. It divides by 100,
    // drops trailing zeros and appends "mm", so "140" becomes 1.4mm, "-5" becomes -0.05mm, and
    // 99999999999 is still shown.
    for (const auto& [number, text] : shown)
        EXPECT_EQ(vm::MachineParameterText({QString::fromLatin1(number), {}}), QString::fromLatin1(text)) << number;
    // Values are written in order between "!SS" and ";!BP1;". The empty list is padded to eleven
    // zeros.
    EXPECT_EQ(vm::SaveMachineParametersCommand({200, 140, 1, 2, 3, 4, 5, 6, 7, 8, -9}),
              "!SS200,140,1,2,3,4,5,6,7,8,-9;!BP1;");
    EXPECT_EQ(vm::SaveMachineParametersCommand({}), "!SS0,0,0,0,0,0,0,0,0,0,0;!BP1;");
}

// Typed millimetres round to hundredths half away from zero: 45.204 gives 4520, 0.005 gives 1,
// -0.005 gives -1, and -1.234 gives -123. Each index has its own range. A refused value saves 0
// hundredths.
TEST(MachineParameters, SavedInHundredthsRoundedHalfAwayFromZero)
{
    struct Case {
        int index;
        const char* text;
        vm::TypedLength::Status status;
        int saved;
        bool zero; // keeps Save disabled
    };
    // The ranges: diameters 0.5 to 6 mm (0 to 3), the nose length 10 to
    // 100 mm (4), Y and Z origins -50 to 50 mm (5, 6, 8, 10), X origins
    // -150 to 150 mm (7, 9).
    const Case cases[] = {
        {0, "2.0mm", vm::TypedLength::Ok, 200, false},      {4, "45.204mm", vm::TypedLength::Ok, 4520, false},
        {0, "0.004mm", vm::TypedLength::OutOfRange, 0, true}, {5, "0.005mm", vm::TypedLength::Ok, 1, false},
        {5, "-0.005mm", vm::TypedLength::Ok, -1, false},    {5, "-1.234", vm::TypedLength::Ok, -123, false},
        {0, "2,5mm", vm::TypedLength::Ok, 250, false},      {0, "", vm::TypedLength::NotANumber, 0, true},
        {0, "mm", vm::TypedLength::NotANumber, 0, false},   {0, "1e9", vm::TypedLength::NotANumber, 0, false},
        {0, "-1mm", vm::TypedLength::OutOfRange, 0, false}, {5, "-1mm", vm::TypedLength::Ok, -100, false},
        {0, "20.5", vm::TypedLength::OutOfRange, 0, false}, {3, "0.5mm", vm::TypedLength::Ok, 50, false},
        {2, "6mm", vm::TypedLength::Ok, 600, false},        {1, "6.01", vm::TypedLength::OutOfRange, 0, false},
        {4, "9.99", vm::TypedLength::OutOfRange, 0, false}, {4, "100", vm::TypedLength::Ok, 10000, false},
        {7, "-150", vm::TypedLength::Ok, -15000, false},    {9, "150.01", vm::TypedLength::OutOfRange, 0, false},
        {8, "-50.01", vm::TypedLength::OutOfRange, 0, false}, {10, "50", vm::TypedLength::Ok, 5000, false},
        {6, "21474836.47mm", vm::TypedLength::OutOfRange, 0, false},
    };
    // MachineParameterIsZero is true for "0.004mm", which rounds to 0, and for empty text. It is
    // false for "mm", "1e9" and "-1mm".
    for (const Case& c : cases) {
        const vm::ParameterToSave p = vm::MachineParameterToSave(c.index, QString::fromLatin1(c.text), nullptr);
        EXPECT_EQ(p.status, c.status) << c.text;
        EXPECT_EQ(p.hundredths, c.saved) << c.text;
        EXPECT_EQ(vm::MachineParameterIsZero(QString::fromLatin1(c.text), nullptr), c.zero) << c.text;
    }
    // Shown as the machine gave it: sent back exactly, or not at all.
    const vm::MachineParameterValue exact{"1234", 1234};
    // Text equal to the machine value's shown form sends that value's exact int: "12.34mm" against
    // "1234" gives 1234.
    EXPECT_EQ(vm::MachineParameterToSave(7, "12.34mm", &exact).hundredths, 1234);
    const vm::MachineParameterValue huge{"99999999999", std::nullopt};
    // The machine's 99999999999 has no int, so even left unchanged it cannot be saved.
    EXPECT_EQ(vm::MachineParameterToSave(0, "999999999.99mm", &huge).status, vm::TypedLength::OutOfRange);
    EXPECT_FALSE(vm::MachineParameterIsZero("999999999.99mm", &huge));
    // The range is for what the operator types: a machine's own value outside
    // it goes back as it came.
    const vm::MachineParameterValue negative{"-100", -100};
    // "-1mm" at index 0 (range 0.5 to 6) is accepted only because it matches the machine's own
    // -100. Without that value it is out of range.
    EXPECT_EQ(vm::MachineParameterToSave(0, "-1mm", &negative).status, vm::TypedLength::Ok);
    EXPECT_EQ(vm::MachineParameterToSave(0, "-1mm", &negative).hundredths, -100);
    EXPECT_EQ(vm::MachineParameterToSave(0, "-1mm", nullptr).status, vm::TypedLength::OutOfRange);
    EXPECT_EQ(vm::MachineParameterToSave(5, "-1mm", &negative).hundredths, -100);
    // A machine's own 0 does not count as zero, while a typed 0 does.
    const vm::MachineParameterValue zero{"0", 0};
    EXPECT_FALSE(vm::MachineParameterIsZero("0mm", &zero));
    EXPECT_TRUE(vm::MachineParameterIsZero("0mm", nullptr));
}

// Only a whole answer is taken: "!RS", eleven whole numbers, ";". The
// counts and texts are worked out by hand from each answer.
TEST(MachineParameters, OnlyAWholeAnswerIsTaken)
{
    using R = vm::MachineReply;
    struct Case {
        const char* reply;
        R::Problem problem;
        int count;
        const char* said; // empty for a whole answer
    };
    // Whole means "!RS", exactly eleven integer fields and ";". A leading CR LF, spaces, a "+"
    // sign and a trailing "!BP1;" are all allowed. CutOff has no ";", with count being the fields
    // seen so far. WrongCount has ";" but another number of fields. A decimal, an empty field or a
    // missing "!" gives NotValues.
    const Case cases[] = {
        {kAnswer, R::Whole, 11, ""},
        {"\r\n!RS200,300,140,150,4520,400,400,1220,1220,1220,1220;!BP1;", R::Whole, 11, ""},
        {"!RS 200, -300,+140,150,4520,400,400,1220,1220,1220,0 ;", R::Whole, 11, ""},
        {"!RS200,300,140,150,4520,400,400,1220,1220,1220,12", R::CutOff, 11,
         "The machine's answer broke off before its end:\n!RS200,300,140,150,4520,400,400,1220,1220,1220,12\n\n"
         "Nothing of it is shown, and nothing of it is sent back to the machine. Please, try again."},
        {"!RS200,300,1", R::CutOff, 3, nullptr},
        {"!RS1,2,3,4,5;", R::WrongCount, 5,
         "The machine's answer holds 5 values instead of 11:\n!RS1,2,3,4,5;\n\nNothing of it is shown, and nothing "
         "of it is sent back to the machine. Please, try again."},
        {"!RS1,2,3,4,5,6,7,8,9,10,11,12;", R::WrongCount, 12, nullptr},
        {"garbage", R::NotValues, 0,
         "The machine's answer is not a list of its values:\ngarbage\n\nNothing of it is shown, and nothing of it "
         "is sent back to the machine. Please, try again."},
        {"!RSabc;", R::NotValues, 1, nullptr},
        {"!RS200,300,140,150,4520,400,400,1220,1220,12.2,1220;", R::NotValues, 11, nullptr},
        {"!RS200,,140,150,4520,400,400,1220,1220,1220,1220;", R::NotValues, 11, nullptr},
        {"RS200,300,140,150,4520,400,400,1220,1220,1220,1220;", R::NotValues, 0, nullptr},
        {"!RS;", R::NotValues, 1, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.reply);
        const R r = vm::ReadMachineReply(text);
        EXPECT_EQ(r.problem, c.problem) << c.reply;
        EXPECT_EQ(r.values.size(), c.problem == R::Whole ? 11u : 0u) << c.reply;
        // Counts are held only for CutOff and WrongCount. The counts listed for NotValues rows are
        // not checked.
        if (c.problem != R::NotValues) {
            EXPECT_EQ(r.count, c.count) << c.reply;
        }
        // The refusal text is empty exactly when the answer is whole.
        EXPECT_EQ(vm::MachineReplyRefusal(r, text).isEmpty(), c.problem == R::Whole) << c.reply;
        if (c.said) {
            EXPECT_EQ(vm::MachineReplyRefusal(r, text), QString::fromLatin1(c.said)) << c.reply;
        }
    }
    const R whole = vm::ReadMachineReply(QStringLiteral("!RS 200, -300,+140,150,4520,400,400,1220,1220,1220,0 ;"));
    ASSERT_EQ(whole.values.size(), 11u);
    EXPECT_EQ(whole.values[1], (vm::MachineParameterValue{"-300", -300}));
    EXPECT_EQ(whole.values[2], (vm::MachineParameterValue{"140", 140}));
    EXPECT_EQ(whole.values[10], (vm::MachineParameterValue{"0", 0}));
    // What came is shown on one line, and not at any length.
    const QString noisy = QStringLiteral("\x01\r\n!RS") + QString(200, u'9');
    const QString said = vm::MachineReplyRefusal(vm::ReadMachineReply(noisy), noisy);
    EXPECT_TRUE(said.startsWith("The machine's answer broke off before its end:\n!RS999")) << said.toStdString();
    EXPECT_EQ(said.section(u'\n', 1, 1).size(), 120);
    EXPECT_TRUE(said.section(u'\n', 1, 1).endsWith("..."));
}

// The dialog over the simulated machine. The reader's first wait holds
// until the test opens the gate; its serial reads use short time-outs.
class MachinePropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // XDG_RUNTIME_DIR points at a temporary directory of this test, and TearDown puts the old
        // value back.
        ASSERT_TRUE(m_runtime.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        vm::Profile::UseFile(m_dir.filePath("profile.ini"));
        ASSERT_TRUE(machine.Start());
        // The simulator's port is written as the MACHINING port, so the dialog talks to the
        // simulator.
        vm::Profile::App().WriteString("MACHINING", "PORT", machine.PortPath());
        vm::OverrideReadTimeouts(vm::ReadTimeouts{30, 0, 40});
        // This hook runs on whichever thread sleeps. For a 6000 ms sleep it first waits, at most
        // about 20 s, until TransmitThreadId clears. A 5000 ms sleep, the reader's first wait,
        // holds until the gate opens, with the same bound. Other sleeps return at once.
        sleeper.onSleep = [this](int ms) {
            // The reset's six seconds let its command go out before the query.
            for (int i = 0; ms == 6000 && i < 20000 && TransmitThreadId.load() != 0; ++i)
                QThread::msleep(1);
            if (ms != 5000)
                return;
            for (int i = 0; i < 20000 && !gate.load(); ++i)
                QThread::msleep(1);
        };
        // Cleared so that a value left from an earlier test cannot hold the 6000 ms wait.
        TransmitThreadId = 0;
    }
    void TearDown() override
    {
        // The gate opens first so a reader still waiting can finish. The threads must be idle
        // before the read time-outs are restored and the simulator stops.
        gate = true;
        EXPECT_TRUE(Idle());
        vm::OverrideReadTimeouts(std::nullopt);
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    bool Idle()
    {
        // PumpUntil processes events while polling, so results queued by the threads reach the
        // dialog. It returns false if the condition never comes.
        return PumpUntil(
            [] { return CMachinePropertyDlg::RunningReaders() == 0 && vm::RunningTransmitThreads() == 0; });
    }
    bool Sent(size_t n)
    {
        return PumpUntil([&] {
            // Sent needs n transmissions in total, no transmit thread and the port released, so
            // the reader can open it next.
            return vm::RunningTransmitThreads() == 0 && machine.Transmissions().size() == n && !machine.PortHeld();
        });
    }
    // Lets the reader listen once the request is out, and waits until it is done.
    bool Answered(size_t sent)
    {
        // sent is the total number of transmissions expected so far. Only once the request is out
        // is the gate opened, idle awaited and queued events delivered. The gate is then shut
        // again so the next request's reader waits too.
        if (!Sent(sent))
            return false;
        gate = true;
        const bool idle = Idle();
        QCoreApplication::processEvents();
        gate = false;
        return idle;
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> out;
        for (const auto& t : machine.Transmissions())
            out.push_back(t.Text());
        return out;
    }
    // Hidden edits read "<hidden>", so one vector shows both the texts and whether the edits are
    // visible.
    std::vector<QString> Edits(const CMachinePropertyDlg& dlg) const
    {
        std::vector<QString> out;
        for (int id : vm::kMachineParameterEdits)
            out.push_back(dlg.IsItemShown(id) ? dlg.ItemText(id) : QStringLiteral("<hidden>"));
        return out;
    }
    std::vector<QString> Boxes()
    {
        std::vector<QString> out;
        for (const auto& s : prompter.Snapshot())
            out.push_back(s.text);
        return out;
    }

    vm::test::MachineSimulator machine;
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> promptScope{&prompter};
    vm::EditionScope edition{vm::Edition::Desktop};
    // Atomic because the test thread writes it and the reader thread reads it inside the sleep
    // hook.
    std::atomic<bool> gate{false};

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
};

TEST_F(MachinePropertyTest, ShowsTheMachinesValuesAndSavesThemAfterTwoQuestions)
{
    machine.AddReply("!QS;", kAnswer);
    CMachinePropertyDlg dlg;
    dlg.EnsureInitialized();
    // The global points at the open dialog while it lives. The closing test checks that it is null
    // again afterwards.
    EXPECT_EQ(MachinePropertyDialog.data(), &dlg);
    EXPECT_TRUE(dlg.IsItemShown(CMachinePropertyDlg::IDC_STATUS));
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_STATUS), "Receiving information from machine...");
    for (int id : std::initializer_list<int>{
             vm::IDOK, vm::IDCANCEL, CMachinePropertyDlg::IDC_RECOVER, CMachinePropertyDlg::IDC_CUTTER_GROUP,
             CMachinePropertyDlg::IDC_KEY_CUTTER_LABEL, CMachinePropertyDlg::IDC_KEY_CUTTER})
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;
    // Both timers run from the start. Timer 1 is gone once the answer has been taken.
    EXPECT_TRUE(dlg.HasTimer(1));
    EXPECT_TRUE(dlg.HasTimer(2));

    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(Texts(), std::vector<QString>{kQuery});
    EXPECT_EQ(Edits(dlg), (std::vector<QString>{"2mm", "3mm", "1.4mm", "1.5mm", "45.2mm", "4mm", "4mm", "12.2mm",
                                                "12.2mm", "12.2mm", "12.2mm"}));
    EXPECT_FALSE(dlg.IsItemEnabled(CMachinePropertyDlg::IDC_PROBE)); // the probe diameter is shown, not changed
    EXPECT_FALSE(dlg.HasTimer(1));
    EXPECT_FALSE(dlg.IsItemShown(CMachinePropertyDlg::IDC_STATUS));
    EXPECT_FALSE(dlg.IsItemShown(CMachinePropertyDlg::IDC_PROGRESS));
    for (int id : std::initializer_list<int>{
             vm::IDOK, vm::IDCANCEL, CMachinePropertyDlg::IDC_RECOVER, CMachinePropertyDlg::IDC_CUTTER_GROUP,
             CMachinePropertyDlg::IDC_PROBE_GROUP, CMachinePropertyDlg::IDC_KEY_CUTTER_LABEL,
             CMachinePropertyDlg::IDC_LDV_CLAMP_Z_LABEL})
        EXPECT_TRUE(dlg.IsItemShown(id)) << id;

    // Timer 2 is delivered by hand, and only after that is the item checked enabled.
    dlg.DeliverTimer(2);
    EXPECT_TRUE(dlg.IsItemEnabled(1));
    // "45.204mm" rounds to 4520, so the save below sends exactly kAnswer's values.
    dlg.SetItemText(CMachinePropertyDlg::IDC_KEY_CUTTER, "2.0mm");
    dlg.SetItemText(CMachinePropertyDlg::IDC_NOSE_LENGTH, "45.204mm");

    // No at the second question: nothing is saved.
    prompter.answers = {vm::IDYES, vm::IDNO};
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "这数值对装置操作很重要\n你要储存吗");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(machine.Transmissions().size(), 1u);

    prompter.answers = {vm::IDYES, vm::IDYES};
    // The result is reset so that IDOK can only come from this press.
    dlg.setResult(0);
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(dlg.result(), vm::IDOK);
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_STATUS), "Saving Changes...");
    ASSERT_TRUE(Sent(2));
    EXPECT_EQ(Texts().back(), "!SS200,300,140,150,4520,400,400,1220,1220,1220,1220;!BP1;");
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    // "Saving Changes..." stays a second, in a wait the window paints through.
    const std::vector<int> waits = sleeper.PaintingWaits();
    EXPECT_NE(std::find(waits.begin(), waits.end(), 1000), waits.end());
    EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});
}

// Save is on while the machine's values are shown. A value that cannot be
// saved is named when Save is pressed: a typed one that saves as 0 (the save
// command's 0 asks for the factory values) and an emptied one. A machine's
// own 0, and a typed -0.005 (saved as -0.01), do not hold Save back.
TEST_F(MachinePropertyTest, AValueThatCannotBeSavedIsNamedWhenSaving)
{
    // The machine reports 0 at the V1 clamp Y, as the next check shows.
    machine.AddReply("!QS;", "!RS200,300,140,150,4520,0,400,1220,1220,1220,1220;");
    CMachinePropertyDlg dlg;
    dlg.show();
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_V1_CLAMP_Y), "0mm");
    dlg.DeliverTimer(2);
    EXPECT_TRUE(dlg.IsItemEnabled(vm::IDOK));

    const QString zero = vm::msg::Text(vm::msg::kParameterZero);
    const struct {
        int id;
        const char* typed;
        QString said;
    } refused[] = {
        {CMachinePropertyDlg::IDC_LDV_CLAMP_Z, "0.004mm", zero},
        {CMachinePropertyDlg::IDC_V2_CLAMP_Y, "0", zero},
        {CMachinePropertyDlg::IDC_TIBBE_CLAMP_X, "-0,004", zero},
        {CMachinePropertyDlg::IDC_NOSE_LENGTH, "", QStringLiteral("Enter a number.")},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.typed);
        const QString before = dlg.ItemText(row.id);
        vm::test::TypeInto(dlg, row.id, QString::fromUtf8(row.typed));
        // Timer 2 runs after each typing, and OK stays enabled all the same.
        dlg.DeliverTimer(2);
        EXPECT_TRUE(dlg.IsItemEnabled(vm::IDOK)); // never greyed without a word
        const size_t shown = Boxes().size();
        vm::test::ClickButton(dlg, vm::IDOK);
        ASSERT_EQ(Boxes().size(), shown + 1);
        EXPECT_EQ(Boxes().back(), row.said);
        EXPECT_EQ(dlg.focusWidget(), dlg.item(row.id));
        // The earlier text is put back so each row is refused on its own.
        vm::test::TypeInto(dlg, row.id, before);
    }
    EXPECT_EQ(Texts().size(), 1u);

    // -0.005 rounds away from zero to -1 hundredth. The machine's own 0 at the V1 clamp Y goes
    // back as 0.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_V2_CLAMP_Y, "-0.005");
    prompter.answers = {vm::IDYES, vm::IDYES};
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_EQ(dlg.result(), vm::IDOK); // saved, not refused
    ASSERT_TRUE(Sent(2));
    EXPECT_EQ(Texts().back(), "!SS200,300,140,150,4520,0,-1,1220,1220,1220,1220;!BP1;");
}

// The answer is taken only when whole; anything else closes the dialog with
// the answer in words, and no value of it is ever shown or sent back.
TEST_F(MachinePropertyTest, AnAnswerThatIsNotWholeIsSaidAndNothingOfItIsSentBack)
{
    const char* replies[] = {
        "!RS200,300,140,150,4520,400,400,1220,1220,1220,12", // cut off: the last value short, no ";"
        "garbage",
        "!RSabc;",
        "!RS200,300,140,150,4520;",
    };
    // The simulator keeps every transmission, so sent counts across the dialogs: each dialog adds
    // one query.
    size_t sent = 0;
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        machine.ClearReplies();
        machine.AddReply("!QS;", reply);
        prompter.shown.clear();
        CMachinePropertyDlg dlg;
        dlg.show();
        dlg.setResult(0);
        ASSERT_TRUE(Answered(++sent));
        // The dialog closed itself with IDCANCEL after showing the refusal.
        EXPECT_EQ(dlg.result(), vm::IDCANCEL);
        ASSERT_EQ(Boxes().size(), 1u);
        const QString text = QString::fromLatin1(reply);
        EXPECT_EQ(Boxes()[0], vm::MachineReplyRefusal(vm::ReadMachineReply(text), text));
        EXPECT_TRUE(Boxes()[0].contains(text));
        for (int id : vm::kMachineParameterEdits)
            EXPECT_FALSE(dlg.IsItemShown(id)) << id;
        EXPECT_FALSE(dlg.IsItemShown(vm::IDOK));
    }
    for (const QString& t : Texts())
        EXPECT_EQ(t, kQuery); // nothing was ever saved
}

// A value the machine reports outside what may be typed goes back unchanged
// when another value is saved; typed, the same value is refused.
TEST_F(MachinePropertyTest, AMachineValueOutOfTheTypedRangeIsSavedUnchanged)
{
    // Nose length 120 mm (typed: 10 to 100), V1 clamp Y 60 mm (typed: -50 to 50).
    machine.AddReply("!QS;", "!RS200,300,140,150,12000,6000,400,1220,1220,1220,1220;");
    CMachinePropertyDlg dlg;
    dlg.show();
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_NOSE_LENGTH), "120mm");
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_V1_CLAMP_Y), "60mm");
    dlg.DeliverTimer(2);
    if (const QString shots = qEnvironmentVariable("VM_SCREENSHOTS"); !shots.isEmpty())
        dlg.grab().save(shots + "/machine-property.png");

    // "120" differs from the shown "120mm", so it is taken as typed and held to the 10 to 100
    // range. Typing "120mm" back restores the machine's form, and 12000 goes back unchanged.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_NOSE_LENGTH, "120");
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Enter a number from 10 to 100 mm.");
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_NOSE_LENGTH, "120mm");

    // "2.5" gives 250, and the out-of-range 12000 and 6000 are sent as they came.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_KEY_CUTTER, "2.5");
    prompter.answers = {vm::IDYES, vm::IDYES};
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_EQ(dlg.result(), vm::IDOK);
    ASSERT_TRUE(Sent(2));
    EXPECT_EQ(Texts().back(), "!SS250,300,140,150,12000,6000,400,1220,1220,1220,1220;!BP1;");
}

// After a factory reset the machine may answer eleven zeros: they are its
// own values, so Save stays usable and sends them back as they came.
TEST_F(MachinePropertyTest, ElevenZerosAfterARecoverLeaveSaveUsable)
{
    machine.AddReply("!QS;", kAnswer);
    CMachinePropertyDlg dlg;
    dlg.show();
    ASSERT_TRUE(Answered(1));
    machine.ClearReplies();
    // The next query is answered with eleven zeros, as after a factory reset.
    machine.AddReply("!QS;", "!RS0,0,0,0,0,0,0,0,0,0,0;");
    vm::test::ClickButton(dlg, CMachinePropertyDlg::IDC_RECOVER);
    // Three transmissions: the first query, the reset's zeros and the second query.
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(Edits(dlg), std::vector<QString>(11, "0mm"));
    dlg.DeliverTimer(2);
    EXPECT_TRUE(dlg.IsItemEnabled(vm::IDOK));
    // "2mm" gives 200. The machine's zeros do not count as zero, so nothing refuses the save.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_KEY_CUTTER, "2mm");
    prompter.answers = {vm::IDYES, vm::IDYES};
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_EQ(dlg.result(), vm::IDOK); // saved, not refused
    ASSERT_TRUE(Sent(4));
    EXPECT_EQ(Texts().back(), "!SS200,0,0,0,0,0,0,0,0,0,0;!BP1;");
}

TEST_F(MachinePropertyTest, RecoverDefaultsSendsZerosAndAsksAgain)
{
    machine.AddReply("!QS;", kAnswer);
    CMachinePropertyDlg dlg;
    dlg.EnsureInitialized();
    ASSERT_TRUE(Answered(1));
    // Recover asks no question. It hides the buttons and the cutter edit while the reset and the
    // new query run.
    dlg.SendCommand(CMachinePropertyDlg::IDC_RECOVER);
    EXPECT_EQ(Boxes(), std::vector<QString>{}); // no question asked
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_STATUS), "Receiving information from machine...");
    for (int id :
         std::initializer_list<int>{vm::IDOK, vm::IDCANCEL, CMachinePropertyDlg::IDC_RECOVER,
                                    CMachinePropertyDlg::IDC_KEY_CUTTER, CMachinePropertyDlg::IDC_KEY_CUTTER_LABEL})
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;
    // The reset's six seconds: the window keeps painting, the interface
    // thread never sleeps.
    const std::vector<int> waits = sleeper.PaintingWaits();
    EXPECT_NE(std::find(waits.begin(), waits.end(), 6000), waits.end());
    EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});
    // The reply to "!QS;" is still kAnswer, so the second query refills the same values and the
    // key cutter shows "2mm" again.
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(Texts(), (std::vector<QString>{kQuery, "!SS0,0,0,0,0,0,0,0,0,0,0;!BP1;", kQuery}));
    EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_KEY_CUTTER), "2mm");
    EXPECT_TRUE(dlg.IsItemShown(CMachinePropertyDlg::IDC_RECOVER));
}

TEST_F(MachinePropertyTest, NoAnswerClosesTheDialogAndSaysSo)
{
    // No reply is set up, so the reader gets no answer, the dialog closes with IDCANCEL and says
    // so.
    CMachinePropertyDlg dlg;
    dlg.EnsureInitialized();
    dlg.setResult(0);
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(dlg.result(), vm::IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<QString>{"No response from machine.\n\nplease, try again."});
    // The box is shown system modal.
    EXPECT_TRUE(prompter.Snapshot()[0].type & vm::MB_SYSTEMMODAL);
}

TEST_F(MachinePropertyTest, ItsLinesAndMessageAreTheBuildsOwn)
{
    // A build whose tables give the receiving line (the template's) and the
    // no-answer message in German: the dialog shows those, not the English.
    const vm::TextEntry german[] = {
        {{vm::TextKind::Control, CMachinePropertyDlg::IDD, CMachinePropertyDlg::IDC_STATUS},
         "Daten werden von der Maschine gelesen..."},
        {{vm::TextKind::String, 3405}, "Keine Antwort von der Maschine.\n\nBitte erneut versuchen."},
    };
    // The two German entries are laid over the current resources. InstallResources returns the
    // previous set, which is put back before the box is checked, so later tests get the original
    // texts.
    const vm::TranslatedResources build("de", *vm::CurrentResources(), german);
    const vm::ResourceSet* old = vm::InstallResources(vm::CurrentEdition(), &build.Set());
    {
        CMachinePropertyDlg dlg;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.ItemText(CMachinePropertyDlg::IDC_STATUS), "Daten werden von der Maschine gelesen...");
        dlg.setResult(0);
        EXPECT_TRUE(Answered(1));
        EXPECT_EQ(dlg.result(), vm::IDCANCEL);
    }
    vm::InstallResources(vm::CurrentEdition(), old);
    EXPECT_EQ(Boxes(), std::vector<QString>{"Keine Antwort von der Maschine.\n\nBitte erneut versuchen."});
}

TEST_F(MachinePropertyTest, APortThatNeverOpensClosesTheDialogAfterFiveAttempts)
{
    // Nothing answers on this port. Opening the gate at once keeps the reader from holding at its
    // first wait.
    vm::Profile::App().WriteString("MACHINING", "PORT", "COM7"); // no device behind it
    CMachinePropertyDlg dlg;
    dlg.EnsureInitialized();
    dlg.setResult(0);
    gate = true;
    ASSERT_TRUE(Idle());
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.result(), vm::IDCANCEL);
    // The transmit thread's and the reader's.
    std::vector<QString> boxes = Boxes();
    // Two boxes come, one from the transmit thread and one from the reader. They are sorted
    // because the threads' order is not fixed.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<QString>{"COM7  尚未就绪", "COM7:  尚未就绪"}));
    const std::vector<int> pauses = sleeper.Pauses();
    // Four 1000 ms pauses lie between five attempts.
    EXPECT_EQ(std::count(pauses.begin(), pauses.end(), 1000), 4);
}

TEST_F(MachinePropertyTest, ClosingTheDialogStopsItsReader)
{
    machine.AddReply("!QS;", kAnswer);
    {
        CMachinePropertyDlg dlg;
        dlg.EnsureInitialized();
        // The dialog is destroyed right after its query went out, before the reader was let go.
        ASSERT_TRUE(Sent(1));
    }
    EXPECT_TRUE(MachinePropertyDialog.isNull());
    ASSERT_TRUE(Answered(1));
    EXPECT_TRUE(Boxes().empty());
    // The only session is the query's, so the reader never opened the port after the dialog had
    // gone.
    EXPECT_EQ(machine.Sessions(), 1); // the reader never opened the port
    EXPECT_EQ(MachinePropertyReadsLeft.load(), 0);
}

TEST_F(MachinePropertyTest, TypedValuesAreReadInFullOrRefused)
{
    machine.AddReply("!QS;", kAnswer);
    CMachinePropertyDlg dlg;
    dlg.show();
    ASSERT_TRUE(Answered(1));
    dlg.DeliverTimer(2);
    constexpr char kDiameters[] = "Enter a number from 0.5 to 6 mm.";
    // "1e9", letters and trailing text are not numbers. The rest are held to the range of their
    // edit. "99999999999" and "-21474836.48" are refused by range rather than by size.
    const vm::test::LengthRow refused[] = {
        {CMachinePropertyDlg::IDC_KEY_CUTTER, "1e9", vm::test::kNotANumber},
        {CMachinePropertyDlg::IDC_KEY_CUTTER, "abc", vm::test::kNotANumber},
        {CMachinePropertyDlg::IDC_KEY_CUTTER, "2.5 mm x", vm::test::kNotANumber},
        {CMachinePropertyDlg::IDC_KEY_CUTTER, "-0.5mm", kDiameters},
        {CMachinePropertyDlg::IDC_KEY_CUTTER, "20.5", kDiameters},
        {CMachinePropertyDlg::IDC_TUBULAR_CUTTER, "99999999999", kDiameters},
        {CMachinePropertyDlg::IDC_NOSE_LENGTH, "100.01mm", "Enter a number from 10 to 100 mm."},
        {CMachinePropertyDlg::IDC_V1_CLAMP_Y, "50.5", "Enter a number from -50 to 50 mm."},
        {CMachinePropertyDlg::IDC_LDV_CLAMP_X, "-151", "Enter a number from -150 to 150 mm."},
        {CMachinePropertyDlg::IDC_LDV_CLAMP_Z, "-21474836.48", "Enter a number from -50 to 50 mm."},
    };
    for (const vm::test::LengthRow& row : refused) {
        SCOPED_TRACE(row.typed);
        const QString before = dlg.ItemText(row.id);
        vm::test::TypeInto(dlg, row.id, QString::fromUtf8(row.typed));
        const size_t shown = prompter.Snapshot().size();
        vm::test::ClickButton(dlg, vm::IDOK);
        ASSERT_EQ(prompter.Snapshot().size(), shown + 1); // no question: the refusal only
        EXPECT_EQ(prompter.Snapshot().back().text, QString::fromUtf8(row.expected));
        EXPECT_EQ(dlg.focusWidget(), dlg.item(row.id));
        vm::test::TypeInto(dlg, row.id, before);
    }
    EXPECT_EQ(Texts().size(), 1u); // nothing was saved

    // A decimal comma is the point; an origin may be negative; the ends of
    // a range are in it.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_KEY_CUTTER, "2,5mm");
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_V1_CLAMP_Y, "-0,5");
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_NOSE_LENGTH, "100mm");
    prompter.answers = {vm::IDYES, vm::IDYES};
    vm::test::ClickButton(dlg, vm::IDOK);
    EXPECT_EQ(dlg.result(), vm::IDOK);
    ASSERT_TRUE(Sent(2));
    EXPECT_EQ(Texts().back(), "!SS250,300,140,150,10000,-50,400,1220,1220,1220,1220;!BP1;");
}

TEST_F(MachinePropertyTest, MachineValuesAreShownAsTheyCameAndOnlySentBackWhenTheyFit)
{
    // 99999999999 has no int and is shown from its text as 999999999.99mm. 4321 is shown as
    // 43.21mm and -1220 as -12.2mm.
    machine.AddReply("!QS;", "!RS99999999999,300,140,150,4520,400,4321,1220,1220,1220,-1220;");
    CMachinePropertyDlg dlg;
    dlg.show();
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(Edits(dlg), (std::vector<QString>{"999999999.99mm", "3mm", "1.4mm", "1.5mm", "45.2mm", "4mm",
                                                "43.21mm", "12.2mm", "12.2mm", "12.2mm", "-12.2mm"}));
    dlg.DeliverTimer(2);
    // Save names the machine's value that cannot go back, together with the typed range. It puts
    // the focus on the key cutter and sends nothing.
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "The machine reported 999999999.99mm here, which cannot be sent back to it.\n\n"
                          "Enter a number from 0.5 to 6 mm.");
    EXPECT_EQ(dlg.focusWidget(), dlg.item(CMachinePropertyDlg::IDC_KEY_CUTTER));
    EXPECT_EQ(Texts().size(), 1u);

    // Changed by the operator, it goes; the others go back exactly as they came.
    vm::test::TypeInto(dlg, CMachinePropertyDlg::IDC_KEY_CUTTER, "2mm");
    prompter.answers = {vm::IDYES, vm::IDYES};
    vm::test::ClickButton(dlg, vm::IDOK);
    ASSERT_TRUE(Sent(2));
    // Only the key cutter changed to 200. 4321 and -1220 go back exactly as they came.
    EXPECT_EQ(Texts().back(), "!SS200,300,140,150,4520,400,4321,1220,1220,1220,-1220;!BP1;");
}

} // namespace
