/*
 * Tests SendToMachine end to end against the MachineSimulator. A job goes out as its ANSI bytes
 * plus one zero, either in blocks of 512 bytes with pauses between them or in a single write, at a
 * rate chosen from the model, the port type and the edition. A copy of the bytes is written to the
 * runtime directory, a wait window shows progress, a second job asks whether to cancel the first,
 * and failures end in a message box. The fixture starts the simulator, points the runtime
 * directory and the profile at temporary directories, and installs a recording sleeper and a
 * scripted prompter, so pauses are reported to the simulator and boxes are answered from a list.
 */
#include "framework/profile.h"
#include "machine/link/decodestate.h"
#include "framework/messagetexts.h"
#include "machine/link/transmit.h"
#include "machine/link/transmitprogress.h"
#include "platform/ansicodec.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "resources/handheld/handheld.h"
#include "resources/languages/handheld_de.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <QScopeGuard>
#include <gtest/gtest.h>

using vm::test::Burst;
using vm::test::MachineSimulator;
using vm::test::PumpUntil;

namespace {

// A job-like text of exactly n characters.
QString TextOf(int n)
{
    // Begins with "IN;!BP1;", repeats a 13-character command until there are at least n
    // characters, then cuts to exactly n: TextOf(5) is "IN;!B" and TextOf(21) is
    // "IN;!BP1;PR;PD5,0,0,5;".
    QString t = QStringLiteral("IN;!BP1;");
    while (t.size() < n)
        t += QStringLiteral("PR;PD5,0,0,5;");
    t.truncate(n);
    return t;
}

// The bytes a job should put on the line: its ANSI encoding followed by one zero, so n ASCII
// characters become n+1 bytes.
QByteArray Framed(const QString& text)
{
    return vm::AnsiCodec::Encode(text) + QByteArray(1, '\0');
}

std::vector<int> Sizes(const std::vector<Burst>& bursts)
{
    std::vector<int> sizes;
    for (const Burst& b : bursts)
        sizes.push_back(b.bytes);
    return sizes;
}

std::vector<int> PausesBefore(const std::vector<Burst>& bursts)
{
    std::vector<int> pauses;
    for (const Burst& b : bursts)
        pauses.push_back(b.pauseBeforeMs);
    return pauses;
}

// Records the wait windows the transmit thread asks for, and on which thread.
class RecordingProgress : public vm::TransmitProgress {
public:
    // Destroying a window counts as closing it; the GUI-thread flags are ANDed, so one call off
    // the GUI thread turns them false for good.
    struct Window : vm::TransmitWaitWindow {
        explicit Window(RecordingProgress* o) : owner(o) {}
        ~Window() override
        {
            owner->closed++;
            owner->closedOnGui = owner->closedOnGui && QThread::currentThread() == qApp->thread();
        }
        void ShowProgress(qint64 sent, qint64 total, int pauseLeft) override
        {
            owner->shown.push_back({sent, total, pauseLeft});
            owner->shownOnGui = owner->shownOnGui && QThread::currentThread() == qApp->thread();
        }
        void ShowSent(qint64 bytes) override { owner->sent.push_back(bytes); }
        // A raw pointer back to the recorder, which must outlive every window it opened.
        RecordingProgress* owner;
    };
    struct Shown {
        qint64 sent, total;
        int pauseLeft;
        bool operator==(const Shown&) const = default;
    };
    // Records the message and hands the caller a window it owns; the window counts as closed when
    // the caller destroys it.
    std::unique_ptr<vm::TransmitWaitWindow> Open(const QString& message) override
    {
        messages.push_back(message);
        openedOnGui = openedOnGui && QThread::currentThread() == qApp->thread();
        return std::make_unique<Window>(this);
    }
    std::vector<QString> messages;
    std::vector<Shown> shown;
    std::vector<qint64> sent; // what the window said the machine has
    int closed = 0;
    bool openedOnGui = true;
    bool closedOnGui = true;
    bool shownOnGui = true;
};

class Transmit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        // CopyPath lies inside this directory, so each job's copy lands in the test's own runtime
        // directory.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        vm::Profile::UseFile(m_dir.filePath("profile.ini"));
        ASSERT_TRUE(machine.Start());
        // Each pause is reported to the simulator, which adds it to the pause before the next
        // burst (sixty one-second steps show as 60000). It is then passed to the test's onPause,
        // which may block the transmit thread or act on the machine in the middle of a job.
        sleeper.onSleep = [this](int ms) {
            machine.MarkPause(ms);
            if (onPause)
                onPause(ms);
        };
        // A global that the tests expect to be zero once a job has ended; it is reset so a
        // previous test's value cannot pass for this one's.
        TransmitThreadId = 0;
    }
    void TearDown() override
    {
        // Threads are waited for before the simulator stops, so no job is still writing when its
        // port goes away.
        EXPECT_TRUE(PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    void SetMachine(int model, int portType)
    {
        vm::Profile::App().WriteInt("MACHINING", "MODEL", model);
        vm::Profile::App().WriteInt("MACHINING", "PORT_TYPE", portType);
    }
    void Alias(int number, const QString& device)
    {
        vm::Profile::App().WriteString("SerialPorts", QStringLiteral("COM%1").arg(number), device);
    }
    bool Send(const QString& text) { return SendToMachine(machine.PortPath(), text); }
    bool WaitIdle() { return PumpUntil([] { return vm::RunningTransmitThreads() == 0; }); }
    // Every thread has ended and the machine has taken in n transmissions
    // and seen the port closed.
    testing::AssertionResult Received(size_t n)
    {
        // Success needs all three: no transmit thread left, at least n transmissions, and the port
        // released. On a timeout the message gives each value and the box count.
        if (PumpUntil([&] {
                return vm::RunningTransmitThreads() == 0 && machine.Transmissions().size() >= n && !machine.PortHeld();
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "threads " << vm::RunningTransmitThreads() << ", transmissions "
                                           << machine.Transmissions().size() << ", port held " << machine.PortHeld()
                                           << ", boxes " << Boxes().size();
    }
    QString CopyPath() const { return m_runtime.filePath("velmor_nc.txt"); }
    QByteArray Copy() const
    {
        QFile f(CopyPath());
        // An empty array when no copy exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<QString> Boxes()
    {
        std::vector<QString> texts;
        for (const auto& s : prompter.Snapshot())
            texts.push_back(s.text);
        return texts;
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
    MachineSimulator machine;
    std::function<void(int)> onPause;
    vm::test::RecordingSleeper sleeper;
    vm::test::ScriptedPrompter prompter;
    // Members are destroyed in reverse order, so these scopes take the fakes out of the seams
    // before the sleeper and the prompter are destroyed.
    vm::SeamScope<vm::Sleeper> m_sleeperScope{&sleeper};
    vm::SeamScope<vm::Prompter> m_prompterScope{&prompter};
};

TEST_F(Transmit, BlocksOfAtMost512BytesWithTheirPauses)
{
    SetMachine(2, 1); // model 2 is always sent in blocks, whatever the port type
    // 2147 characters and the zero make 2148 bytes: four full blocks and a last one of 100.
    const QString text = TextOf(4 * 512 + 99); // five blocks with the zero byte
    ASSERT_TRUE(Send(text));
    ASSERT_TRUE(Received(1));

    ASSERT_EQ(machine.Transmissions().size(), 1u);
    const vm::test::Transmission t = machine.Transmissions()[0];
    EXPECT_EQ(t.bytes, Framed(text));
    EXPECT_EQ(Copy(), t.bytes);
    EXPECT_TRUE(machine.FramingErrors().isEmpty()) << machine.FramingErrors().join('\n').toStdString();
    EXPECT_EQ(Sizes(machine.Bursts()), (std::vector<int>{512, 512, 512, 512, 100}));
    // One-second pauses come between the blocks, and a minute comes before the fifth block.
    EXPECT_EQ(PausesBefore(machine.Bursts()), (std::vector<int>{0, 1000, 1000, 1000, 60000}));
    // Three one-second pauses plus the minute in sixty one-second steps make 63.
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>(63, 1000)); // the minute goes in steps of a second
    EXPECT_EQ(t.settings.baudRate, 19200);
    EXPECT_EQ(t.settings.dataBits, 8);
    EXPECT_FALSE(t.settings.parity);
    EXPECT_FALSE(t.settings.twoStopBits);
    EXPECT_FALSE(t.settings.hardwareFlow);
    EXPECT_FALSE(t.settings.xonXoffOut);
    // The flow-control characters keep these values even though no flow control is on.
    EXPECT_EQ(t.settings.xon, 0x11);
    EXPECT_EQ(t.settings.xoff, 0x13);
    EXPECT_EQ(TransmitThreadId.load(), 0u);
    // No box: a job that goes out whole raises none.
    EXPECT_TRUE(Boxes().empty());
}

struct BlockCase {
    int chars;
    std::vector<int> bursts;
    std::vector<int> pausesBefore;
};

TEST_F(Transmit, BlockBoundaries)
{
    SetMachine(0, 0);
    // 511 characters and the zero fill exactly one block; 512 spill one byte into a second block
    // after a one-second pause; 1535 fill three blocks, and with only three blocks every pause is
    // a second.
    const BlockCase cases[] = {
        {511, {512}, {0}},
        {512, {512, 1}, {0, 1000}},
        {1535, {512, 512, 512}, {0, 1000, 1000}},
    };
    // Each Send opens the port once, so the simulator's session numbers follow this count.
    int session = 0;
    for (const BlockCase& c : cases) {
        ++session;
        ASSERT_TRUE(Send(TextOf(c.chars)));
        ASSERT_TRUE(Received(session));
        std::vector<Burst> bursts;
        for (const Burst& b : machine.Bursts())
            if (b.session == session)
                bursts.push_back(b);
        EXPECT_EQ(Sizes(bursts), c.bursts) << c.chars << " characters";
        EXPECT_EQ(PausesBefore(bursts), c.pausesBefore) << c.chars << " characters";
    }
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
}

struct LineCase {
    int model;
    int portType;
    int baud;
    bool blocks;
};

TEST_F(Transmit, RateAndWriteModeByModelAndPortType)
{
    // Model 2, or port type 0, always means blocks at 19200. With port type 1, models 0 and 1 go
    // in one write at 115200 and model 3 goes in one write at 19200.
    const LineCase cases[] = {
        {2, 1, 19200, true},  {2, 0, 19200, true},   {3, 1, 19200, false},
        {3, 0, 19200, true},  {0, 1, 115200, false}, {0, 0, 19200, true},
        {1, 1, 115200, false}, {1, 0, 19200, true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", port type " << c.portType);
        SetMachine(c.model, c.portType);
        const size_t before = machine.Transmissions().size();
        const size_t pausesBefore = sleeper.Pauses().size();
        if (c.blocks) {
            // The port is open during the pause, so the machine sees its settings.
            ASSERT_TRUE(Send(TextOf(600)));
        } else {
            // One write larger than the line holds keeps the port open until
            // the machine reads.
            machine.PauseReading();
            ASSERT_TRUE(Send(TextOf(200 * 1024)));
            // Reading resumes only once bytes wait in the simulator, so the single write is known
            // to be under way while the port is open.
            ASSERT_TRUE(PumpUntil([&] { return machine.PendingBytes() > 0; }));
            machine.ResumeReading();
        }
        ASSERT_TRUE(Received(before + 1));
        ASSERT_EQ(machine.Transmissions().size(), before + 1);
        EXPECT_EQ(machine.Transmissions().back().settings.baudRate, c.baud);
        // A 600-character job in blocks takes exactly one pause; a single write takes none.
        EXPECT_EQ(sleeper.Pauses().size() - pausesBefore, c.blocks ? 1u : 0u);
    }
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
}

TEST_F(Transmit, LargeJobArrivesWhole)
{
    SetMachine(0, 1);
    QString text;
    for (int i = 0; text.size() < 200 * 1024; ++i)
        text += QStringLiteral("PA;PU%1,%2;PD;PR;PD10,0,0,-10;").arg(i % 1000).arg(i % 700);
    // A trailing CR LF goes out as part of the text, and nothing is trimmed.
    text += QStringLiteral("PU;!VO;!BP1;\r\n");
    ASSERT_TRUE(Send(text));
    ASSERT_TRUE(Received(1));
    ASSERT_EQ(machine.Transmissions().size(), 1u);
    EXPECT_EQ(machine.Transmissions()[0].bytes, Framed(text));
    EXPECT_EQ(Copy(), Framed(text));
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Transmit, CopyHoldsTheAnsiBytesSent)
{
    SetMachine(0, 1);
    const QString text = QStringLiteral("!ST 钥匙.;!SB1,2,3;");
    ASSERT_TRUE(Send(text));
    ASSERT_TRUE(Received(1));
    const QByteArray expected = Framed(text);
    // Each of the two non-ASCII characters takes two bytes, and the zero adds one more.
    EXPECT_EQ(expected.size(), text.size() + 2 + 1); // two double-byte characters and the zero
    EXPECT_EQ(machine.Transmissions()[0].bytes, expected);
    EXPECT_EQ(Copy(), expected);
    // Group and others get no read permission on the copy.
    EXPECT_EQ(QFileInfo(CopyPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(Transmit, CopyIsNotWrittenThroughALink)
{
    SetMachine(0, 1);
    const QString target = m_dir.filePath("elsewhere.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The copy path is made a symbolic link to another file, and that file must still hold "keep"
    // afterwards.
    ASSERT_TRUE(QFile::link(target, CopyPath()));
    ASSERT_TRUE(Send(QStringLiteral("!BP1;")));
    // The job itself still goes out.
    ASSERT_TRUE(Received(1));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep");
}

TEST_F(Transmit, PortThatCannotBeOpenedIsNotReady)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    // The desktop's text keeps the space before it; the English handheld's
    // reads in English.
    const struct {
        vm::Edition edition;
        const vm::ResourceSet* set;
        QString port;
        QString box;
    } cases[] = {
        {vm::Edition::Desktop, nullptr, QStringLiteral("/dev/no-such-port"), QStringLiteral("/dev/no-such-port  尚未就绪")},
        {vm::Edition::Desktop, nullptr, QStringLiteral("COM7"), QStringLiteral("COM7:  尚未就绪")}, // no device there
        {vm::Edition::Handheld, &vm::res::Handheld(), QStringLiteral("COM5:"), QStringLiteral("COM5: is not ready.")},
    };
    for (const auto& c : cases) {
        const vm::EditionScope edition(c.edition);
        // InstallResources returns the set it replaces; the scope guard puts it back even when an
        // assertion leaves the pass early.
        const vm::ResourceSet* old = c.set ? vm::InstallResources(c.edition, c.set) : nullptr;
        const auto restore = qScopeGuard([&] {
            if (c.set)
                vm::InstallResources(c.edition, old);
        });
        prompter.shown.clear();
        // SendToMachine still returns true: the failure to open is reported by a box from the
        // transmit thread, not by the return value.
        ASSERT_TRUE(SendToMachine(c.port, TextOf(150)));
        EXPECT_TRUE(WaitIdle());
        EXPECT_TRUE(PumpUntil([&] { return Boxes().size() == 1; }));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], c.box);
        // The not-ready box must be system modal.
        EXPECT_EQ(prompter.Snapshot()[0].type & vm::MB_SYSTEMMODAL, unsigned(vm::MB_SYSTEMMODAL));
        // No copy is written when the port cannot be opened.
        EXPECT_FALSE(QFileInfo::exists(CopyPath()));
        EXPECT_EQ(TransmitThreadId.load(), 0u);
    }
    // 150 characters are enough for a wait window in both editions, so each of the three cases
    // opens one, and each must close.
    EXPECT_TRUE(PumpUntil([&] { return progress.closed == 3; }));
    EXPECT_EQ(progress.messages.size(), 3u);
}

TEST_F(Transmit, PortsByNumberThroughTheAliasTable)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    SetMachine(0, 1);
    // The "SerialPorts" section maps COM12 to the simulator's device path.
    Alias(12, machine.PortPath());
    ASSERT_TRUE(SendToMachine("COM12", TextOf(300)));
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(machine.Transmissions()[0].bytes, Framed(TextOf(300)));
    ASSERT_TRUE(PumpUntil([&] { return progress.closed == 1; }));
    ASSERT_EQ(progress.messages.size(), 1u);
    // The window names the port as it was given, "COM12", not the device behind the alias.
    EXPECT_EQ(progress.messages[0], vm::msg::Text(vm::msg::kTransmitting) + QStringLiteral("COM12)"));
    EXPECT_TRUE(progress.openedOnGui);
    EXPECT_TRUE(progress.closedOnGui);
}

struct WindowCase {
    vm::Edition edition;
    int chars;
    bool window;
};

TEST_F(Transmit, WaitWindowOnlyForLongTexts)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    SetMachine(0, 1);
    // The window opens only above 100 characters on the desktop and above 10 on the handheld.
    const WindowCase cases[] = {
        {vm::Edition::Desktop, 100, false},
        {vm::Edition::Desktop, 101, true},
        {vm::Edition::Handheld, 10, false},
        {vm::Edition::Handheld, 11, true},
    };
    for (const WindowCase& c : cases) {
        vm::EditionScope edition(c.edition);
        progress.messages.clear();
        progress.closed = 0;
        ASSERT_TRUE(Send(TextOf(c.chars)));
        ASSERT_TRUE(WaitIdle());
        // Every window of this case must be closed before the counters are reset for the next one.
        ASSERT_TRUE(PumpUntil([&] { return progress.closed == int(progress.messages.size()); }));
        EXPECT_EQ(progress.messages.size(), c.window ? 1u : 0u) << c.chars << " characters";
    }
}

TEST_F(Transmit, TheWaitWindowCountsTheBlocksAndThePauseLeft)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    SetMachine(2, 1);
    // Five blocks of 2149 bytes: three pauses of a second, then one of a minute.
    ASSERT_TRUE(Send(TextOf(4 * 512 + 100)));
    ASSERT_TRUE(Received(1));
    ASSERT_TRUE(PumpUntil([&] { return progress.closed == 1; }));
    using S = RecordingProgress::Shown;
    // 2148 characters plus the zero make 2149 bytes. After each of the first three blocks the
    // window shows the count with one second left; during the minute after the fourth block it
    // counts from 60 down to 1; the last update has all 2149 bytes and no pause.
    std::vector<S> expected = {{512, 2149, 1}, {1024, 2149, 1}, {1536, 2149, 1}};
    for (int left = 60; left > 0; --left)
        expected.push_back({2048, 2149, left});
    expected.push_back({2149, 2149, 0});
    EXPECT_EQ(progress.shown, expected);
    EXPECT_TRUE(progress.shownOnGui);

    // One write: no count to show.
    progress.shown.clear();
    // Model 3 on port type 1 sends in one write.
    SetMachine(3, 1);
    ASSERT_TRUE(Send(TextOf(2148)));
    ASSERT_TRUE(Received(2));
    ASSERT_TRUE(PumpUntil([&] { return progress.closed == 2; }));
    EXPECT_TRUE(progress.shown.empty());
}

TEST_F(Transmit, DecliningTheBusyQuestionSendsNothing)
{
    SetMachine(2, 0);
    std::atomic<bool> inLongPause{false}, release{false};
    int pauses = 0;
    onPause = [&](int) {
        // The three one-second pauses come first, so the fourth call starts the minute-long pause;
        // blocking here holds the first job in the middle of its transmission.
        if (++pauses == 4) { // the first step of the long pause
            inLongPause = true;
            while (!release)
                QThread::msleep(1);
        }
    };
    const QString first = TextOf(4 * 512 + 99);
    ASSERT_TRUE(Send(first));
    ASSERT_TRUE(PumpUntil([&] { return inLongPause.load(); }));

    prompter.answers = {vm::IDNO};
    // With No, Send returns false and the new job never opens the port, so the simulator sees a
    // single session.
    EXPECT_FALSE(Send(QStringLiteral("!BP1;")));
    release = true;
    ASSERT_TRUE(Received(1));

    ASSERT_EQ(prompter.Snapshot().size(), 1u);
    EXPECT_EQ(prompter.Snapshot()[0].text, vm::msg::Text(vm::msg::kBusyQuestion));
    // The low four bits of the box type hold the button set, which must be Yes/No.
    EXPECT_EQ(prompter.Snapshot()[0].type & 0xF, unsigned(vm::MB_YESNO));
    ASSERT_EQ(machine.Transmissions().size(), 1u);
    EXPECT_EQ(machine.Transmissions()[0].bytes, Framed(first)); // the running one went on undisturbed
    EXPECT_EQ(machine.Sessions(), 1);
}

TEST_F(Transmit, YesCancelsTheRunningJobAndTheNewOneWaitsForThePort)
{
    SetMachine(2, 0);
    std::atomic<bool> inLongPause{false}, release{false};
    int pauses = 0;
    onPause = [&](int) {
        if (++pauses == 4) {
            inLongPause = true;
            while (!release)
                QThread::msleep(1);
        }
    };
    const QString first = TextOf(4 * 512 + 99);
    ASSERT_TRUE(Send(first));
    ASSERT_TRUE(PumpUntil([&] { return inLongPause.load(); }));

    prompter.answers = {vm::IDYES};
    const QString second = QStringLiteral("VS32;!VO;!BP1;\r\n");
    // Returns while the first job still holds the port.
    EXPECT_TRUE(Send(second));
    // A transmit thread is still running when Send returns.
    EXPECT_NE(TransmitThreadId.load(), 0u);
    release = true;
    ASSERT_TRUE(Received(1));

    // The first job stopped at its long pause and the rest of it was dropped;
    // the new one went out whole once the port was free.
    EXPECT_EQ(sleeper.Pauses().size(), 4u);
    // The cancel is seen in the long pause, so no pause step follows the fourth, and the second
    // job's opening is the simulator's second session.
    EXPECT_EQ(machine.Sessions(), 2);
    ASSERT_EQ(machine.Transmissions().size(), 1u); // no zero byte ended the first text
    // The first job's 2048 bytes had no zero, so the simulator joins them with the second job into
    // one transmission.
    EXPECT_EQ(machine.Transmissions()[0].bytes, Framed(first).left(4 * 512) + Framed(second));
    EXPECT_EQ(Boxes().size(), 1u);                // only the question: no "not ready"
    EXPECT_EQ(TransmitThreadId.load(), 0u);
}

TEST_F(Transmit, EachJobSendsItsOwnText)
{
    // The first job is between its blocks when the second is sent.
    SetMachine(2, 0);
    std::atomic<bool> paused{false}, release{false};
    // With 700 characters there are two blocks and one short pause, and the first job is held in
    // that pause.
    onPause = [&](int) {
        paused = true;
        while (!release)
            QThread::msleep(1);
    };
    const QString first = TextOf(700);
    const QString second = QStringLiteral("!DL7000;!QS;!BP1;");
    ASSERT_TRUE(Send(first));
    ASSERT_TRUE(PumpUntil([&] { return paused.load(); }));
    prompter.answers = {vm::IDYES};
    ASSERT_TRUE(Send(second));
    release = true;
    ASSERT_TRUE(Received(2));

    // Short pauses do not look at the flag, so the first went out whole; the
    // second waited for the port instead of finding it busy.
    const auto t = machine.Transmissions();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].bytes, Framed(first));
    EXPECT_EQ(t[1].bytes, Framed(second));
    EXPECT_TRUE(machine.FramingErrors().isEmpty()) << machine.FramingErrors().join('\n').toStdString();
    EXPECT_EQ(Boxes().size(), 1u); // the question only
    // Each job writes the copy again, so it ends with the second job's bytes.
    EXPECT_EQ(Copy(), Framed(second));
}

TEST_F(Transmit, FailedWritesAreReportedAndStop)
{
    // Blocks: the machine goes away during the first pause.
    SetMachine(2, 0);
    // The simulator stops in the first pause, after the first block of 512 bytes.
    onPause = [&](int) { machine.Stop(); };
    ASSERT_TRUE(Send(TextOf(3 * 512)));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PumpUntil([&] { return Boxes().size() == 1; }));
    // 3 × 512 characters and the zero make 1537 bytes, of which one block had gone out.
    EXPECT_EQ(Boxes()[0], "The connection to the machine on " + machine.PortPath() +
                              " was lost after 512 of 1537 bytes.\n\nThe machine may hold part of the job. Check "
                              "the machine and the blank before cutting again.");
    // Only one pause is recorded, so nothing was tried again after the failed write.
    EXPECT_EQ(sleeper.Pauses().size(), 1u); // no retrying
    EXPECT_EQ(TransmitThreadId.load(), 0u);
}

TEST_F(Transmit, FailedSingleWriteIsReported)
{
    SetMachine(0, 1);
    machine.PauseReading();
    // 300 KiB of characters and the zero give the 307201 bytes named in the message.
    ASSERT_TRUE(Send(TextOf(300 * 1024)));
    ASSERT_TRUE(PumpUntil([&] { return machine.PendingBytes() > 0; }));
    const int pending = machine.PendingBytes();
    machine.Stop();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PumpUntil([&] { return Boxes().size() == 1; }));
    // The port took what the line could hold before the machine went away.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^The connection to the machine on (.*) was lost after (\\d+) of 307201 "
                                          "bytes\\.\n\nThe machine may hold part of the job\\."))
            .match(Boxes()[0]);
    ASSERT_TRUE(m.hasMatch()) << Boxes()[0].toStdString();
    EXPECT_EQ(m.captured(1), machine.PortPath());
    // The reported count lies between what the simulator had pending and the whole job.
    EXPECT_GE(m.captured(2).toLongLong(), pending);
    EXPECT_LT(m.captured(2).toLongLong(), 307201);
    EXPECT_EQ(TransmitThreadId.load(), 0u);
}

struct HeldLineCase {
    const char* name;
    int model;
    int portType;
    bool holdAtFirstPause; // else held before the job starts
    qint64 taken;          // bytes the machine has when it holds the line
    const char* box;       // after the port name
};

// The machine stops taking bytes and holds the line, as flow control does
// when its buffer is full: the kernel keeps what the port wrote. The wait
// window never says the job was sent; the operator is told, in words, how
// many of the bytes the machine took.
TEST_F(Transmit, AMachineThatHoldsTheLineIsNeverSaidToHaveTheJob)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    // 1158 characters and the zero make 1159 bytes. In blocks the line is held at the first pause,
    // after 512 bytes; in one write it is held from the start, so nothing arrives.
    const HeldLineCase cases[] = {
        {"blocks, held after the first", 2, 0, true, 512,
         " stopped taking data after 512 of 1159 bytes.\n\nThe machine may hold part of the job. Check the machine "
         "and the blank before cutting again."},
        {"one write, held from the start", 0, 1, false, 0,
         " took none of 1159 bytes.\n\nNothing reached the machine. Check that it is on and connected, then send "
         "the job again."},
    };
    for (const HeldLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetMachine(c.model, c.portType);
        prompter.shown.clear();
        progress.sent.clear();
        // The closed count carries over from earlier cases, so only this case's closing is
        // awaited.
        const int closed = progress.closed;
        const qint64 before = machine.BytesReceived();
        // The machine stops reading, and its full buffer holds the line.
        const auto stopTaking = [&] { return machine.PauseReading(), machine.HoldLine(); };
        onPause = [&](int) {
            if (c.holdAtFirstPause)
                stopTaking();
        };
        if (!c.holdAtFirstPause) {
            ASSERT_TRUE(stopTaking());
        }
        ASSERT_TRUE(Send(TextOf(1158)));
        ASSERT_TRUE(WaitIdle());
        // The window closes after the failure is posted, or a moment after "Sent".
        ASSERT_TRUE(PumpUntil([&] { return progress.closed == closed + 1; }));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], "The machine on " + machine.PortPath() + QString::fromLatin1(c.box));
        // "Sent" must never be shown for a held line.
        EXPECT_TRUE(progress.sent.empty()) << "said sent: " << progress.sent.front();
        EXPECT_EQ(machine.BytesReceived() - before, c.taken);
        EXPECT_EQ(TransmitThreadId.load(), 0u);
        // Cleared so that neither the next case nor the final job is held again.
        onPause = nullptr;
        machine.ResumeReading();
        ASSERT_TRUE(machine.ReleaseLine());
    }
    // Released, the line takes a job whole again, and the window says so.
    SetMachine(2, 0);
    // After the release, model 2 on port type 0 goes out whole, and ShowSent reports all 1159
    // bytes.
    ASSERT_TRUE(Send(TextOf(1158)));
    ASSERT_TRUE(PumpUntil([&] { return progress.sent.size() == 1; }));
    EXPECT_EQ(progress.sent[0], 1159);
    // The broken-off jobs before it had no zero byte to end them.
    EXPECT_TRUE(machine.Transmissions().back().bytes.endsWith(Framed(TextOf(1158))));
    // It closes a moment after "Sent"; the recording must outlive it.
    ASSERT_TRUE(PumpUntil([&] { return progress.closed == int(progress.messages.size()); }));
}

// While a write waits on a held line, the operator's Yes to the busy
// question ends it at once: no word of a stopped machine, nothing said sent.
TEST_F(Transmit, ACancelEndsTheWaitOnAHeldLine)
{
    RecordingProgress progress;
    vm::SeamScope<vm::TransmitProgress> scope(&progress);
    SetMachine(2, 0);
    std::atomic<bool> held{false};
    // At the first pause, after 512 bytes, the simulator holds the line.
    onPause = [&](int) { held = machine.HoldLine(); };
    ASSERT_TRUE(Send(TextOf(1158)));
    ASSERT_TRUE(PumpUntil([&] { return held.load(); }));
    prompter.answers = {vm::IDYES};
    // The new job goes to a port without a device, so it ends by itself.
    ASSERT_TRUE(SendToMachine(QStringLiteral("COM7"), QStringLiteral("!BP1;")));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PumpUntil([&] { return Boxes().size() >= 2 && progress.closed == 1; }));
    // Only the busy question and the not-ready box for COM7 appear; nothing says the machine
    // stopped taking data.
    EXPECT_EQ(Boxes(), (std::vector<QString>{vm::msg::Text(vm::msg::kBusyQuestion), "COM7:  尚未就绪"}));
    EXPECT_TRUE(progress.sent.empty());
    // Only the first block reached the machine before the cancel.
    EXPECT_EQ(machine.BytesReceived(), 512);
    EXPECT_EQ(TransmitThreadId.load(), 0u);
    machine.ReleaseLine();
}

TEST_F(Transmit, ADecodeReaderIsStoppedFirst)
{
    // Globals read by the transmit code; they are reset at the end so later tests see no active
    // reader.
    DecodeReaderActive = true;
    DecodeReadsLeft = 30;
    ASSERT_TRUE(Send(QStringLiteral("!BP1;")));
    // Checked as soon as Send returns: the reader's remaining reads are zero and a two-second
    // pause is the first one recorded.
    EXPECT_EQ(DecodeReadsLeft.load(), 0);
    ASSERT_FALSE(sleeper.Pauses().empty());
    EXPECT_EQ(sleeper.Pauses()[0], 2000);
    DecodeReaderActive = false;
}

struct HandheldCase {
    const char* port;
    int baud;
};

TEST_F(Transmit, HandheldRateByPortNameAlwaysInBlocks)
{
    vm::EditionScope edition(vm::Edition::Handheld);
    SetMachine(0, 1); // not read on the handheld
    for (int n : {1, 6, 12})
        Alias(n, machine.PortPath());
    // On the handheld the rate follows the port name: COM6 gives 19200, COM1 and COM12 give
    // 115200, and each 600-character job goes in blocks with one pause despite port type 1.
    const HandheldCase cases[] = {{"COM1", 115200}, {"COM6", 19200}, {"COM12", 115200}};
    for (const HandheldCase& c : cases) {
        const size_t before = machine.Transmissions().size();
        const size_t pausesBefore = sleeper.Pauses().size();
        ASSERT_TRUE(SendToMachine(QString::fromLatin1(c.port), TextOf(600)));
        ASSERT_TRUE(Received(before + 1));
        ASSERT_EQ(machine.Transmissions().size(), before + 1) << c.port;
        EXPECT_EQ(machine.Transmissions().back().settings.baudRate, c.baud) << c.port;
        EXPECT_EQ(sleeper.Pauses().size() - pausesBefore, 1u) << c.port;
    }
}

TEST_F(Transmit, HandheldCopiesOnlyTextsOver100Bytes)
{
    SetMachine(0, 1);
    {
        vm::EditionScope edition(vm::Edition::Handheld);
        // Over 100 bytes, so this one is copied.
        ASSERT_TRUE(Send(TextOf(100))); // 101 bytes with the zero
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Copy(), Framed(TextOf(100)));
        // 99 characters and the zero make 100 bytes, so no copy is written and the previous one
        // stays.
        ASSERT_TRUE(Send(TextOf(99)));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Copy(), Framed(TextOf(100))); // left as it was
    }
    // The desktop copies even a five-character job.
    ASSERT_TRUE(Send(TextOf(5)));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Copy(), Framed(TextOf(5)));
}

TEST_F(Transmit, HandheldWithoutAPortTakesTheLastBluetoothPort)
{
    vm::EditionScope edition(vm::Edition::Handheld);
    Alias(7, machine.PortPath());
    // The lister gives COM5: and COM7:; the last one is taken, and its alias leads to the
    // simulator.
    vm::SetBluetoothPortLister([] { return QStringList{"COM5:", "COM7:"}; });
    ASSERT_TRUE(SendToMachine(QString(), QStringLiteral("!BP1;")));
    // Reset straight after Send, so the port has been chosen by the time SendToMachine returns.
    vm::SetBluetoothPortLister({});
    ASSERT_TRUE(Received(1));
    // The chosen port is stored as the Port setting.
    EXPECT_EQ(vm::Profile::App().GetString("MACHINING", "PORT", ""), "COM7:");
}

TEST(TransmissionFailure, SaysWhatHappenedAndWhatItMeans)
{
    using vm::TransmissionFailure;
    struct Case {
        TransmissionFailure failure;
        qint64 sent;
        const char* text;
    };
    // The wording depends on the kind of failure and on whether any byte went out: with 0 sent the
    // text says nothing reached the machine, otherwise it says the machine may hold part of the
    // job.
    const Case cases[] = {
        {TransmissionFailure::PortLost, 1536,
         "The connection to the machine on COM12 was lost after 1536 of 5120 bytes.\n\nThe machine may hold part "
         "of the job. Check the machine and the blank before cutting again."},
        {TransmissionFailure::PortLost, 0,
         "The connection to the machine on COM12 was lost before any of 5120 bytes went out.\n\nNothing reached "
         "the machine. Check that it is on and connected, then send the job again."},
        {TransmissionFailure::MachineStopped, 4096,
         "The machine on COM12 stopped taking data after 4096 of 5120 bytes.\n\nThe machine may hold part of the "
         "job. Check the machine and the blank before cutting again."},
        {TransmissionFailure::MachineStopped, 0,
         "The machine on COM12 took none of 5120 bytes.\n\nNothing reached the machine. Check that it is on and "
         "connected, then send the job again."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm::TransmissionFailureText(c.failure, "COM12", c.sent, 5120), QString::fromLatin1(c.text));
}

// The program's own string table gives the text: English in the base desktop
// build, Turkish in the second edition, German in the handheld's German build.
TEST(TransmissionFailure, IsInTheLanguageOfTheBuild)
{
    using vm::TransmissionFailure;
    struct Case {
        vm::Edition edition;
        const vm::ResourceSet* set;
        TransmissionFailure failure;
        qint64 sent;
        const char* text;
    };
    const Case cases[] = {
        {vm::Edition::Desktop, &vm::res::Desktop(), TransmissionFailure::PortLost, 1536,
         "The connection to the machine on COM12 was lost after 1536 of 5120 bytes.\n\nThe machine may hold part "
         "of the job. Check the machine and the blank before cutting again."},
        {vm::Edition::SecondDesktop, &vm::res::Desktop2(), TransmissionFailure::PortLost, 1536,
         "COM12 üzerindeki makineyle bağlantı, 5120 bayttan 1536 bayt gönderildikten sonra koptu.\n\nMakine işin "
         "bir kısmını almış olabilir. Yeniden kesmeden önce makineyi ve ham anahtarı kontrol edin."},
        {vm::Edition::Handheld, &vm::res::Handheld_de(), TransmissionFailure::MachineStopped, 0,
         "Die Maschine an COM12 nahm keines der 5120 Bytes an.\n\nBei der Maschine ist nichts angekommen. Prüfen, "
         "ob sie eingeschaltet und angeschlossen ist, dann den Auftrag erneut senden."},
    };
    for (const Case& c : cases) {
        const vm::EditionScope edition(c.edition);
        // Each case installs its edition's string table and puts the old one back afterwards.
        const vm::ResourceSet* old = vm::InstallResources(c.edition, c.set);
        EXPECT_EQ(vm::TransmissionFailureText(c.failure, "COM12", c.sent, 5120), QString::fromUtf8(c.text));
        vm::InstallResources(c.edition, old);
    }
}

} // namespace
