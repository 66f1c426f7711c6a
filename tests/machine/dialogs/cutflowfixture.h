#pragma once
// The machine dialogs' fixture with a simulated machine on the port: what
// the cut dialogs send arrives there. The sleeper returns at once; a wait
// of the user-interface thread lets the running transmission finish, as
// the real wait would.

#include "machine/link/transmit.h"
#include "machine/link/transmitprogress.h"
#include "tests/machine/dialogs/dialogfixture.h"
#include "tests/support/eventwait.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace vm::test {

class NoWaitWindows : public TransmitProgress {
public:
    std::unique_ptr<TransmitWaitWindow> Open(const QString&) override { return nullptr; }
};

class CutFlowTest : public MachineDialogTest {
protected:
    CutFlowTest() : m_sleeperScope(&sleeper), m_progressScope(&noWindows) {}

    void SetUp() override
    {
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        ASSERT_TRUE(machine.Start());
        Store("PORT", machine.PortPath());
        Store("MODEL", 2);
        TransmitThreadId = 0;
        sleeper.onSleep = [this](int ms) {
            if (QThread::currentThread() == qApp->thread())
                Idle();
            else if (onWorkerSleep)
                onWorkerSleep(ms);
        };
    }
    void TearDown() override
    {
        EXPECT_TRUE(PumpUntil([] { return RunningTransmitThreads() == 0; }));
        machine.Stop();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    // No transmission is running any more.
    static bool Idle()
    {
        return PumpUntil([] { return TransmitThreadId.load() == 0 && RunningTransmitThreads() == 0; });
    }
    // The texts the machine received once everything sent has arrived.
    QStringList Received(size_t n)
    {
        PumpUntil([&] {
            return RunningTransmitThreads() == 0 && machine.Transmissions().size() >= n && !machine.PortHeld();
        });
        QStringList texts;
        for (const Transmission& t : machine.Transmissions())
            texts << t.Text();
        return texts;
    }

    MachineSimulator machine;
    RecordingSleeper sleeper;
    NoWaitWindows noWindows;
    // Called on a transmit thread when it pauses between blocks.
    std::function<void(int)> onWorkerSleep;

private:
    SeamScope<Sleeper> m_sleeperScope;
    SeamScope<TransmitProgress> m_progressScope;
    QByteArray m_oldRuntime;
};

} // namespace vm::test
