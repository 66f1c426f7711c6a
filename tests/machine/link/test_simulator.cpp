#include "tests/support/machinesimulator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using vm::test::MachineSimulator;
using vm::test::PumpUntil;

namespace {

// One opening of the port that writes the bytes and closes it again.
void Session(const QString& port, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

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
    EXPECT_EQ(ReadFor(reader, 100), QByteArray()); // nothing was asked yet
    reader.close();

    Session(machine.PortPath(), QByteArray("!SB1,2;!DE;\0", 12));
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 2 && !machine.PortHeld(); }));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFor(reader, 20000), QByteArray("!RB12345;"));
    reader.close();

    Session(machine.PortPath(), QByteArray("!DL7000;!QS;!BP1;\0", 19));
    ASSERT_TRUE(PumpUntil([&] { return machine.Sessions() == 4 && !machine.PortHeld(); }));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFor(reader, 20000), QByteArray("!RS200,300,140;"));
    reader.close();
    EXPECT_TRUE(PumpUntil([&] { return machine.RepliesSent() == 2; }));
}

} // namespace
