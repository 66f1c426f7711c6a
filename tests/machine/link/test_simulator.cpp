/*
 * Tests the machine simulator that the transmit tests talk to, and the simulator program built on
 * it. The simulator counts each opening of its port as a session, splits what is written into
 * transmissions at zero bytes, flags framing errors, answers requests to a reader that opens
 * afterwards, and keeps sessions apart even when it handles them late. The tests write through raw
 * POSIX open, write and close, so that each pair of calls is exactly one session, and they wait
 * with PumpUntil because the simulator sees them asynchronously.
 */
#include "tests/support/eventwait.h"
#include "tools/machine-simulator/machinesimulator.h"

#include "framework/profile.h"
#include "machine/link/transmit.h"
#include "platform/ansicodec.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using vm::test::MachineSimulator;
using vm::test::kEventWaitMs;
using vm::test::PumpUntil;

namespace {

// One opening of the port that writes the bytes and closes it again.
void Session(const QString& port, const QByteArray& bytes)
{
    // O_NOCTTY keeps the port from becoming the test's controlling terminal; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A short write fails the test, so a session's bytes are never split over two writes.
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

// Reads until the data ends with ';' or ms pass, polling in 20 ms steps so the deadline is checked
// often; it returns whatever came, possibly nothing.
QByteArray ReadFor(QSerialPort& port, int ms)
{
    QByteArray got;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !got.endsWith(';'))
        if (port.waitForReadyRead(20))
            got += port.readAll();
    return got;
}

TEST(MachineSimulator, SplitsAtZeroBytesAndFlagsBadFraming)
{
    MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    // Sessions 1 to 4 are one framed text, two texts in one opening (flagged), "EF;" with no zero
    // (flagged), and a lone zero. "EF;" is not cut off when session 3 closes; it still counts as
    // session 3's transmission, and the lone zero adds none of its own.
    const QByteArray sessions[] = {
        QByteArray("IN;\0", 4),
        QByteArray("AB;\0CD;\0", 8), // two texts in one opening
        QByteArray("EF;", 3),         // never ended
        QByteArray("\0", 1),
    };
    int n = 0;
    for (const QByteArray& bytes : sessions) {
        Session(machine.PortPath(), bytes);
        ++n;
        // The machine tells the openings apart by the time it sees them close.
        ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == n && !machine.PortHeld(); }));
    }

    const auto t = machine.Transmissions();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Text(), "IN;");
    EXPECT_EQ(t[1].Text(), "AB;");
    EXPECT_EQ(t[2].Text(), "CD;");
    EXPECT_EQ(t[3].Text(), "EF;"); // split at the zero byte only
    EXPECT_EQ(t[3].session, 3);
    const QStringList errors = machine.FramingErrors();
    ASSERT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].startsWith("session 2:"));
    EXPECT_TRUE(errors[1].startsWith("session 3:"));
}

TEST(MachineSimulator, AnswersAReaderThatOpensAfterTheRequest)
{
    MachineSimulator machine;
    machine.AddReply("!DE;", "!RB12345;");
    machine.AddReply("!QS;", "!RS200,300,140;");
    ASSERT_TRUE(machine.Start());

    QSerialPort reader(machine.PortPath());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // Nothing was asked yet, so the reader gets nothing within 100 ms.
    EXPECT_EQ(ReadFor(reader, 100), QByteArray()); // nothing was asked yet
    reader.close();

    // Only "!DE;" has a reply; "!SB1,2;" gets none, and the reply waits for a reader that opens
    // after the writer has closed.
    Session(machine.PortPath(), QByteArray("!SB1,2;!DE;\0", 12));
    // Two sessions so far: the reader's opening and the writer's.
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 2 && !machine.PortHeld(); }));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFor(reader, kEventWaitMs), QByteArray("!RB12345;"));
    reader.close();

    // Of the three commands only "!QS;" has a reply; this writer is session 4, after the reader's
    // second opening.
    Session(machine.PortPath(), QByteArray("!DL7000;!QS;!BP1;\0", 19));
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 4 && !machine.PortHeld(); }));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFor(reader, kEventWaitMs), QByteArray("!RS200,300,140;"));
    reader.close();
    // One reply went out for each request that had one, two in all.
    EXPECT_TRUE(PumpUntil([&] { return machine.RepliesSent() == 2; }));
}

TEST(MachineSimulator, SessionsSeenTogetherAreSplitAtEachWritersZero)
{
    MachineSimulator machine;
    // The first text holds the machine up, so every later opening, write
    // and closing is pending when it goes on, as under load.
    std::atomic<bool> held{false}, release{false};
    // Runs on the simulator's side; blocking it on "X;" keeps every later opening, write and close
    // waiting, so they are all handled together afterwards.
    machine.onTransmission = [&](const vm::test::Transmission& t) {
        if (t.Text() != "X;")
            return;
        held = true;
        while (!release)
            QThread::msleep(1);
    };
    ASSERT_TRUE(machine.Start());
    const QByteArray port = QFile::encodeName(machine.PortPath());
    // The flags choose read-only or read-write, and empty bytes write nothing.
    auto session = [&](const QByteArray& bytes, int flags) {
        const int fd = ::open(port.constData(), flags | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (!bytes.isEmpty()) {
            ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        }
        ::close(fd);
    };
    const int first = ::open(port.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::write(first, "X;\0", 3), 3);
    // The first port is closed only once the simulator is held, so even its closing is pending.
    ASSERT_TRUE(PumpUntil([&] { return held.load(); }));
    ::close(first);
    session({}, O_RDONLY);                       // a reader: none of the bytes are its
    session(QByteArray("IN;\0", 4), O_RDWR);
    session(QByteArray("PU;PD;\0", 7), O_RDWR);
    release = true;
    // Four sessions: the first writer, the reader and the two later writers.
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 4 && !machine.PortHeld(); }));
    const auto t = machine.Transmissions();
    // The reader's session 2 has no transmission, so "IN;" is session 3 and "PU;PD;" session 4,
    // each split at its own writer's zero.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].Text(), "IN;");
    EXPECT_EQ(t[1].session, 3);
    EXPECT_EQ(t[2].Text(), "PU;PD;");
    EXPECT_EQ(t[2].session, 4);
    EXPECT_TRUE(machine.FramingErrors().isEmpty()) << machine.FramingErrors().join('\n').toStdString();
}

// The simulator program as an operator runs it, with a job sent as the
// program sends one in a single write.
TEST(MachineSimulatorTool, ReportsTheLineAsTheJobArrivesAndSavesEachJob)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The runtime directory is pointed at the temporary directory for the run, and its old value
    // is set back at the end.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    vm::Profile::UseFile(dir.filePath("profile.ini"));
    QProcess tool;
    tool.start(QStringLiteral(VM_MACHINE_SIMULATOR), {"--full", "--save", dir.filePath("jobs")});
    QByteArray out;
    auto lineWith = [&](const QByteArray& text) {
        return PumpUntil([&] {
            out += tool.readAllStandardOutput();
            return out.contains(text);
        });
    };
    ASSERT_TRUE(lineWith("\npoint the program at it")) << out.toStdString();
    // The port path follows "port: " (six characters) up to the end of that line.
    const qsizetype at = out.indexOf("port: ") + 6;
    const QString port = QString::fromLocal8Bit(out.mid(at, out.indexOf('\n', at) - at));

    struct Case {
        int model;
        const char* baud;
    };
    // Model 3 is expected at 19200 baud and models 0 and 1 at 115200, all 8N1, with port type 1.
    const Case cases[] = {{0, "115200 baud 8N1"}, {3, "19200 baud 8N1"}, {1, "115200 baud 8N1"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        vm::Profile::App().WriteInt("MACHINING", "MODEL", c.model);
        vm::Profile::App().WriteInt("MACHINING", "PORT_TYPE", 1); // one write
        QString text = QStringLiteral("IN;!BP%1;").arg(c.model);
        while (text.size() < 300)
            text += QStringLiteral("PR;PD5,0,0,5;");
        out.clear();
        ASSERT_TRUE(SendToMachine(port, text));
        ASSERT_TRUE(lineWith("saved: ")) << out.toStdString();
        // The transmit thread must end before the next case sends, so jobs never overlap.
        ASSERT_TRUE(PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
        // The tool prints each job on one line as the rate text, a colon and the job's text.
        EXPECT_TRUE(out.contains(QByteArray(c.baud) + ": " + text.toLatin1() + '\n')) << out.toStdString();
        // Saved jobs are numbered from 1 and zero-padded to four digits: job-0001.bin,
        // job-0002.bin, job-0003.bin.
        QFile saved(QDir(dir.filePath("jobs")).filePath(QStringLiteral("job-%1.bin").arg(++n, 4, 10, QChar(u'0'))));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
        // The saved file holds the ANSI bytes plus the closing zero, as they arrived.
        EXPECT_EQ(saved.readAll(), vm::AnsiCodec::Encode(text) + QByteArray(1, '\0'));
    }
    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(kEventWaitMs));
    EXPECT_EQ(tool.exitCode(), 0) << (out + tool.readAll()).toStdString(); // no framing errors
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
