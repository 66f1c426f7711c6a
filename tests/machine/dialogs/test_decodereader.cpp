// The decode reply reader: cutting the bitting out of the machine's answer,
// the bounded read loop, and the reader over the simulated machine.
#include "framework/dialog.h"
#include "framework/profile.h"
#include "machine/dialogs/decodereader.h"
#include "machine/link/decodereply.h"
#include "machine/link/replyreader.h"
#include "machine/link/transmit.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <deque>
#include <gtest/gtest.h>

using vm::test::MachineSimulator;
using vm::test::PumpUntil;

namespace {

struct BittingCase {
    const char* reply;
    const char* bitting; // nullptr: none
};

// One reply and the bitting expected from it; nullptr means DecodedBitting must give no value.
TEST(DecodeReply, BittingIsCutOutBetweenRbAndTheFirstSemicolon)
{
    // The marker must be the three characters "!RB" together, so "!R B12;" fails; only digits may
    // stand between it and the first semicolon, so "!RB1;2;" gives "1" and "!RB12a;" gives
    // nothing.
    const BittingCase cases[] = {
        {"!RB12345;", "12345"},
        {"noise!RB12345;more;text", "12345"},
        {"!RB;", nullptr},         // no digits
        {"!RBabc;", nullptr},      // not a bitting
        {"!RB12a;", nullptr},
        {"!RB1;2;", "1"},
        {"!RS1,2;!RB77;", "77"},   // the first "!RB" counts
        {";;!RB34", nullptr},      // no ";" after it
        {"12345;", nullptr},       // no "!RB"
        {"!R B12;", nullptr},
        {"", nullptr},
        {"!RB\xe5\x88\xa4;", nullptr},
    };
    for (const BittingCase& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply is decoded as UTF-8, so the last case puts non-ASCII characters, not digits,
        // before the semicolon.
        const std::optional<QString> got = vm::DecodedBitting(QString::fromUtf8(c.reply));
        if (!c.bitting) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf8(c.bitting));
    }
}

TEST(DecodeReply, ReaderPortNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "COM1"},       {"COM9:", "COM9:"},         {"COM10", "\\\\.\\COM10"},
        {"COM12:", "\\\\.\\COM12"}, {"COM12::", "\\\\.\\COM12"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"", ""},
    };
    // The stored name goes into the failure message, so a failing case can be told apart.
    for (const auto& [stored, opened] : cases)
        EXPECT_EQ(vm::ReaderPortName(QString::fromLatin1(stored)), QString::fromLatin1(opened)) << stored;
}

// Reads answered from a script: each entry is what one read gets (empty:
// nothing came, "!" alone: the port failed). Records the room each read had.
struct ScriptedReads {
    // Each read takes the entry at the front.
    std::deque<QByteArray> script;
    // The size each call was given, in call order; its length is the number of reads made.
    std::vector<qint64> room;
    // The signature CollectReply calls with a buffer and the room left in it.
    qint64 operator()(char* data, qint64 size)
    {
        room.push_back(size);
        // A used-up script answers like a read that timed out with nothing.
        if (script.empty())
            return 0;
        QByteArray next = script.front();
        script.pop_front();
        if (next == "!")
            return -1;
        // A piece longer than the room is cut, and its rest is lost rather than kept for the next
        // read.
        const qint64 n = std::min<qint64>(next.size(), size);
        memcpy(data, next.constData(), static_cast<size_t>(n));
        return n;
    }
};

// readsLeft is the starting budget; answer and readsMade are the bytes and the read calls
// expected.
struct CollectCase {
    const char* name;
    std::vector<QByteArray> reads;
    int readsLeft;
    QByteArray answer;
    int readsMade;
};

TEST(DecodeReply, CollectingTheAnswer)
{
    // Empty reads before any byte only spend the budget; once bytes have come, the first empty
    // read ends it. In the third case "!R", "B1" and "2;tail" join, the fourth read is empty, and
    // "late" is never asked for: 4 reads.
    const CollectCase cases[] = {
        {"one piece", {"!RB12;", ""}, 30, "!RB12;", 2},
        {"empty reads before the answer only use up the count", {"", "", "!RB", "12;", ""}, 30, "!RB12;", 5},
        {"pieces until a read brings nothing", {"!R", "B1", "2;tail", "", "late"}, 30, "!RB12;tail", 4},
        {"no answer in the reads left", {"", "", ""}, 3, "", 3},
        {"the answer after the last read is not heard", {"", "", "!RB1;"}, 2, "", 2},
        {"a cleared count reads nothing", {"!RB1;"}, 0, "", 0},
        {"a failed port ends the reading", {"!RB", "!", "1;"}, 30, "!RB", 2},
        {"a failed port before any answer", {"!", "!RB1;"}, 30, "", 1},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedReads reads;
        reads.script.assign(c.reads.begin(), c.reads.end());
        // An atomic, because another thread may clear the same count while the reader runs.
        std::atomic<std::int32_t> left{c.readsLeft};
        // std::ref keeps the recorder shared; a copy would leave reads.room empty here.
        const QByteArray got = vm::CollectReply(left, std::ref(reads));
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(int(reads.room.size()), c.readsMade);
        // Each read made takes one from the count, and it never goes below zero: 30 − 2 = 28 for
        // the one-piece case, 3 − 3 = 0 when no answer comes.
        EXPECT_EQ(left.load(), std::max(c.readsLeft - c.readsMade, 0));
    }
}

// The buffer holds 1023 bytes of answer, one byte kept for the terminating
// zero; each read gets only the room left, and a full buffer ends the reading.
TEST(DecodeReply, AnOverlongAnswerIsCutAtTheBuffer)
{
    ScriptedReads reads;
    reads.script = {QByteArray(1000, 'a'), QByteArray(100, 'b'), QByteArray(100, 'c')};
    std::atomic<std::int32_t> left{30};
    // Traced: the first read has room 1023 and takes the 1000 'a's; the second has room 23 and
    // takes 23 'b's. The buffer is then full, so the 'c' piece is never read.
    const QByteArray got = vm::CollectReply(left, std::ref(reads));
    EXPECT_EQ(got, QByteArray(1000, 'a') + QByteArray(23, 'b'));
    EXPECT_EQ(reads.room, (std::vector<qint64>{1023, 23}));
}

TEST(DecodeReply, ACountClearedByTheOtherThreadNeverTurnsNegative)
{
    std::atomic<std::int32_t> left{30};
    int reads = 0;
    // Every read brings nothing, so no answer starts, and only the count can end the loop.
    const QByteArray got = vm::CollectReply(left, [&](char*, qint64) {
        if (++reads == 3)
            left.store(0); // SendToMachine stops the reader mid-read
        return qint64(0);
    });
    EXPECT_TRUE(got.isEmpty());
    // The count cleared during the third read stops the loop at once, with no fourth read.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(left.load(), 0);
}

// The reader over the simulated machine. Its first ten-second wait holds
// until the test opens the gate; its serial reads use short time-outs.
class DecodeReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both temporary directories must exist before the environment and profile point into
        // them.
        ASSERT_TRUE(m_runtime.isValid());
        // The old value is kept, so TearDown can put it back.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        vm::Profile::UseFile(m_dir.filePath("profile.ini"));
        vm::OverrideReadTimeouts(vm::ReadTimeouts{30, 0, 60});
        // Only the 10000 ms sleep blocks, in steps of 1 ms for at most 20000 steps, until the gate
        // opens; every other sleep returns at once.
        sleeper.onSleep = [this](int ms) {
            if (ms != 10000)
                return;
            ++firstWaits;
            for (int i = 0; i < 20000 && !gate.load(); ++i)
                QThread::msleep(1);
        };
        // These globals outlive a test, so each test starts with no reply, no read budget and no
        // transmit thread recorded.
        DecodeReply.Clear();
        DecodeReadsLeft = 0;
        TransmitThreadId = 0;
    }
    void TearDown() override
    {
        // The gate opens first, so a reader still in its first wait can finish; Idle would
        // otherwise wait up to 20 seconds.
        gate = true;
        EXPECT_TRUE(Idle());
        vm::OverrideReadTimeouts(std::nullopt);
        DecodeReply.Clear();
        // The dialogs it pointed at die with the test.
        DecodeTargetDialog = nullptr;
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    bool Idle()
    {
        // PumpUntil keeps events flowing until no decode reader and no transmit thread runs.
        return PumpUntil([] { return vm::RunningDecodeReaders() == 0 && vm::RunningTransmitThreads() == 0; });
    }
    // Stores the port in the profile that SetUp pointed at the temporary directory.
    void Port(const QString& stored) { vm::Profile::App().WriteString("MACHINING", "PORT", stored); }
    // Sends the request and waits until the machine has it and let the port go.
    bool Request(const QString& text)
    {
        // The count from before, so only a new transmission satisfies the wait.
        const size_t before = machine.Transmissions().size();
        // The wait needs the sending thread done, the text heard and the port released, so that a
        // reader started next can open it.
        return SendToMachine(machine.PortPath(), text) && PumpUntil([&] {
                   return vm::RunningTransmitThreads() == 0 && machine.Transmissions().size() > before &&
                          !machine.PortHeld();
               });
    }

    MachineSimulator machine;
    vm::test::RecordingSleeper sleeper;
    // Declared after sleeper, so the scope is destroyed before the sleeper it installs.
    vm::SeamScope<vm::Sleeper> sleeperScope{&sleeper};
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> prompterScope{&prompter};
    // Written by the test thread and read by the reader thread sleeping in onSleep.
    std::atomic<bool> gate{false};
    std::atomic<int> firstWaits{0};

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
};

// What DecodeReply should hold once the reader has handled the reply.
struct ReaderCase {
    const char* name;
    QByteArray reply;
    DecodeOutcome outcome;
    const char* bitting;
};

TEST_F(DecodeReaderTest, AnswersOverTheLine)
{
    // A zero byte ends the answer: "!RB12" then has no semicolon, and a leading zero leaves
    // nothing, hence NoAnswer. Text past 1023 bytes is never seen, so a marker or bitting that
    // goes beyond it is not a bitting.
    const ReaderCase cases[] = {
        {"plain", "!RB12345;", DecodeOutcome::Bitting, "12345"},
        {"text around it", "OK\r\n!RB3132;!BP1;", DecodeOutcome::Bitting, "3132"},
        {"no semicolon", "!RB3132", DecodeOutcome::NotABitting, ""},
        {"no !RB", "!RS200,300;", DecodeOutcome::NotABitting, ""},
        {"not digits", "!RBabc;", DecodeOutcome::NotABitting, ""},
        {"the answer ends at a zero byte", QByteArray("!RB12\0;", 7), DecodeOutcome::NotABitting, ""},
        {"only a zero byte", QByteArray("\0!RB12;", 7), DecodeOutcome::NoAnswer, ""},
        {"!RB beyond the buffer", QByteArray(1100, '0') + "!RB1;", DecodeOutcome::NotABitting, ""},
        {"the bitting runs past the buffer", "!RB" + QByteArray(1100, '1') + ";", DecodeOutcome::NotABitting, ""},
    };
    ASSERT_TRUE(machine.Start());
    Port(machine.PortPath());
    int replies = 0;
    int n = 0;
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A trigger unique to each case ("case1;", "case2;", …) makes the simulator send only that
        // case's reply.
        const QByteArray trigger = "case" + QByteArray::number(++n) + ';';
        machine.AddReply(trigger, c.reply);
        vm::Dialog target(0);
        DecodeTargetDialog = &target;
        // A closed gate holds the reader in its first wait while its active flag is checked.
        gate = false;
        ASSERT_TRUE(Request(QString::fromLatin1(trigger) + QStringLiteral("!DE;")));
        vm::StartDecodeReader();
        EXPECT_TRUE(DecodeReaderActive.load());
        gate = true;
        ASSERT_TRUE(Idle());
        EXPECT_FALSE(DecodeReaderActive.load());
        // replies carries the simulator's count from case to case, so each case waits for its own
        // reply.
        EXPECT_TRUE(PumpUntil([&] { return machine.RepliesSent() > replies; }));
        replies = machine.RepliesSent();
        QCoreApplication::processEvents();
        // Take empties DecodeReply, so the next case starts with nothing.
        const std::optional<DecodeReplyText::Reply> got = DecodeReply.Take();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->outcome, c.outcome);
        EXPECT_EQ(got->bitting, QString::fromLatin1(c.bitting));
        // Timer 3 on the target dialog is set for every outcome in these tests.
        EXPECT_TRUE(target.HasTimer(3));
    }
    // The reader opened the port read-only and set the line up as the machine needs.
    EXPECT_TRUE(machine.FramingErrors().isEmpty()) << machine.FramingErrors().join('\n').toStdString();
}

TEST_F(DecodeReaderTest, APortStoredFromTenUpIsOpenedByItsNumber)
{
    ASSERT_TRUE(machine.Start());
    machine.AddReply("!DE;", "!RB4321;");
    // The SerialPorts entry for COM12 names the simulator's device.
    vm::Profile::App().WriteString("SerialPorts", "COM12", machine.PortPath());
    Port(QStringLiteral("COM12:"));
    vm::Dialog target(0);
    DecodeTargetDialog = &target;
    ASSERT_TRUE(Request(QStringLiteral("!SB1;!DE;")));
    vm::StartDecodeReader();
    gate = true;
    ASSERT_TRUE(Idle());
    const std::optional<DecodeReplyText::Reply> got = DecodeReply.Take();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->bitting, "4321");
    EXPECT_TRUE(target.HasTimer(3));
}

TEST_F(DecodeReaderTest, WithTheDialogGoneTheAnswerIsDropped)
{
    ASSERT_TRUE(machine.Start());
    machine.AddReply("!DE;", "!RB4321;");
    Port(machine.PortPath());
    {
        vm::Dialog target(0);
        DecodeTargetDialog = &target;
        ASSERT_TRUE(Request(QStringLiteral("!DE;")));
        vm::StartDecodeReader();
    }
    EXPECT_TRUE(DecodeTargetDialog.isNull());
    gate = true;
    ASSERT_TRUE(Idle());
    QCoreApplication::processEvents();
    EXPECT_TRUE(DecodeReply.IsEmpty());
}

TEST_F(DecodeReaderTest, ATransmissionDuringTheFirstWaitStopsTheReaderBeforeItListens)
{
    ASSERT_TRUE(machine.Start());
    machine.AddReply("!DE;", "!RB4321;");
    Port(machine.PortPath());
    vm::Dialog target(0);
    DecodeTargetDialog = &target;
    ASSERT_TRUE(Request(QStringLiteral("!DE;")));
    vm::StartDecodeReader();
    // One first wait counted means the reader is inside its ten-second wait and has not opened the
    // port yet.
    ASSERT_TRUE(PumpUntil([&] { return firstWaits.load() == 1; }));
    // A cut goes out while the reader still waits: the reader is stopped.
    ASSERT_TRUE(Request(QStringLiteral("IN;!BP1;")));
    // The transmission cleared the reader's budget.
    EXPECT_EQ(DecodeReadsLeft.load(), 0);
    const int sessions = machine.Sessions();
    gate = true;
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(DecodeReaderActive.load());
    EXPECT_EQ(machine.Sessions(), sessions); // it never opened the port
    QCoreApplication::processEvents();
    std::optional<DecodeReplyText::Reply> stopped = DecodeReply.Take();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->outcome, DecodeOutcome::Abandoned);

    // A later decode starts a new reader, which hears its answer.
    gate = false;
    ASSERT_TRUE(Request(QStringLiteral("!DE;")));
    vm::StartDecodeReader();
    gate = true;
    ASSERT_TRUE(Idle());
    const std::optional<DecodeReplyText::Reply> got = DecodeReply.Take();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->bitting, "4321");
    EXPECT_TRUE(target.HasTimer(3));
}

TEST_F(DecodeReaderTest, NoPortNoAnswer)
{
    // The machine is never started, so opening the port fails.
    Port(QStringLiteral("COM7")); // no device behind it
    vm::Dialog target(0);
    DecodeTargetDialog = &target;
    vm::StartDecodeReader();
    gate = true;
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(DecodeReaderActive.load());
    QCoreApplication::processEvents();
    const std::optional<DecodeReplyText::Reply> got = DecodeReply.Take();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, DecodeOutcome::NoAnswer);
    // A failed open still sets the timer on the target dialog.
    EXPECT_TRUE(target.HasTimer(3));
}

TEST_F(DecodeReaderTest, StoppedWhileListeningWithoutAnAnswerIsNoFailure)
{
    ASSERT_TRUE(machine.Start());
    Port(machine.PortPath());
    vm::Dialog target(0);
    DecodeTargetDialog = &target;
    ASSERT_TRUE(Request(QStringLiteral("!DE;")));
    vm::StartDecodeReader();
    // The two seconds a transmission gives the reader to let go of the port.
    sleeper.onSleep = [](int ms) {
        for (int i = 0; ms == 2000 && i < 20000 && DecodeReaderActive.load(); ++i)
            QThread::msleep(1);
    };
    gate = true;
    // A second session is the reader opening the port after the request's own session.
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 2; })); // it listens
    ASSERT_TRUE(Request(QStringLiteral("IN;!BP1;")));                 // and a cut stops it
    ASSERT_TRUE(Idle());
    QCoreApplication::processEvents();
    const std::optional<DecodeReplyText::Reply> got = DecodeReply.Take();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, DecodeOutcome::Abandoned);
}

} // namespace
