/*
 * Tests SerialLine against a MachineSimulator, which offers a port path and records each
 * transmission together with the line settings in force when its bytes arrived. Open, SetUp,
 * Purge, Write and Close are called in the order a caller uses them. Failed writes are checked
 * through ErrorCode, both on a line that fills up and on a line whose far end goes away. The last
 * test drives WaitUntilDrained directly with scripted callbacks, so each way a wait can end is
 * checked without a device.
 */
#include "platform/serialline.h"
#include "tests/support/eventwait.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QSerialPort>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

using vm::SerialLine;
using vm::test::MachineSimulator;
using vm::test::PumpUntil;

TEST(SerialLine, SetsTheMachineLineAndWrites)
{
    MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    SerialLine line;
    ASSERT_TRUE(line.Open(machine.PortPath(), QIODevice::ReadWrite));
    line.SetUp(115200);
    line.Purge();
    // The length is given explicitly, so the trailing NUL is sent as a sixth byte.
    ASSERT_TRUE(line.Write("!BP1;\0", 6, 1000));
    // The port stays open until the machine has the bytes, so it sees the settings.
    ASSERT_TRUE(PumpUntil([&] { return machine.Transmissions().size() == 1; }));
    line.Close();
    const vm::test::LineSettings s = machine.Transmissions()[0].settings;
    EXPECT_EQ(s.baudRate, 115200);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_FALSE(s.parity);
    EXPECT_FALSE(s.twoStopBits);
    EXPECT_FALSE(s.hardwareFlow);
    EXPECT_FALSE(s.xonXoffOut);
    // XON and XOFF keep the usual DC1 and DC3 codes even though output flow control is off.
    EXPECT_EQ(s.xon, 0x11);
    EXPECT_EQ(s.xoff, 0x13);
    EXPECT_EQ(machine.Transmissions()[0].bytes, QByteArray("!BP1;\0", 6));
}

TEST(SerialLine, OpenIsExclusiveAndAbsentDevicesFail)
{
    MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    SerialLine first;
    ASSERT_TRUE(first.Open(machine.PortPath(), QIODevice::ReadWrite));
    SerialLine second;
    // A second open of a port that is held fails; once the first line closes, the same object
    // opens it.
    EXPECT_FALSE(second.Open(machine.PortPath(), QIODevice::ReadWrite));
    first.Close();
    EXPECT_TRUE(second.Open(machine.PortPath(), QIODevice::ReadWrite));

    SerialLine absent;
    EXPECT_FALSE(absent.Open("/dev/no-such-serial-port", QIODevice::ReadWrite));
}

TEST(SerialLine, WriteThatCannotGetOutTimesOut)
{
    MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    // With the simulator no longer reading, 512 KiB cannot all leave within 50 ms.
    machine.PauseReading(); // the line fills and stays full
    SerialLine line;
    ASSERT_TRUE(line.Open(machine.PortPath(), QIODevice::ReadWrite));
    const QByteArray big(512 * 1024, 'x');
    EXPECT_FALSE(line.Write(big.constData(), big.size(), 50));
    // The timeout is reported as QSerialPort's code, cast to int.
    EXPECT_EQ(line.ErrorCode(), int(QSerialPort::TimeoutError));
    line.Close();
}

TEST(SerialLine, WriteFailsWhenTheOtherEndGoes)
{
    MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    SerialLine line;
    ASSERT_TRUE(line.Open(machine.PortPath(), QIODevice::ReadWrite));
    // The far end is gone before the write begins.
    machine.Stop();
    EXPECT_FALSE(line.Write("IN;\0", 4, 1000));
    // Only that some error is set is checked, not which one.
    EXPECT_NE(line.ErrorCode(), int(QSerialPort::NoError));
    line.Close();
}

// The wait of a write, with the line's counts scripted step by step: bytes
// that leave end it, a line that holds is a stall (how many bytes wait), a
// request to stop ends it only while bytes wait.
TEST(SerialLine, AWriteWaitsUntilItsBytesHaveLeft)
{
    using vm::LineDrain;
    struct Case {
        const char* name;
        // pending() reads entry min(steps, size - 1), and steps counts the waits. So {300, 200,
        // 172} shows 300 first, 200 after one wait, and 172 from then on.
        std::vector<qint64> pending; // before the first step, then after each; the last repeats
        bool stop;
        bool fails;
        int stallMs;
        LineDrain::End end;
        qint64 left;
    };
    const Case cases[] = {
        {"the bytes leave over a few steps", {300, 200, 100, 0}, false, false, 60000, LineDrain::Drained, 0},
        {"nothing leaves", {300}, false, false, 30, LineDrain::Stalled, 300},
        {"some leave, then the line holds", {300, 200, 172}, false, false, 30, LineDrain::Stalled, 172},
        {"asked to stop while bytes wait", {300}, true, false, 60000, LineDrain::Stopped, 300},
        {"the port fails", {300, 250}, false, true, 60000, LineDrain::Failed, 250},
        {"taken at once, a stop is never asked", {300, 0}, true, true, 60000, LineDrain::Drained, 0},
        {"nothing to write", {0}, true, true, 0, LineDrain::Drained, 0},
    };
    for (const Case& c : cases) {
        size_t steps = 0;
        // Clamping to the last entry makes it hold forever, which is how a line that stops moving
        // is scripted.
        const auto pending = [&] { return c.pending[std::min(steps, c.pending.size() - 1)]; };
        // The arguments are the pending count, a wait of the given milliseconds, the failure
        // check, the stop request, and the stall limit in milliseconds.
        const LineDrain d = vm::WaitUntilDrained(
            pending, [&](int ms) {
                // Every wait asked for must be longer than zero.
                EXPECT_GT(ms, 0) << c.name;
                ++steps;
            },
            [&] { return c.fails; }, [&] { return c.stop; }, c.stallMs);
        EXPECT_EQ(d.end, c.end) << c.name;
        // left is the count last seen. For "the port fails", that is 250 after one wait, not the
        // 300 seen at the start.
        EXPECT_EQ(d.left, c.left) << c.name;
    }
}
