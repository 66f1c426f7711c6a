#pragma once
// What the updater's window and its worker share: the worker's thread (none
// while idle), how the run stands, and the control of the transfer under way,
// so that a stop ends a download, a check of a large file or a pause at once
// instead of after it.

#include "framework/seams.h"
#include "updater/updateserver.h"

#include <QThread>

#include <atomic>

namespace vm {

class UpdateRun {
public:
    enum class State {
        Running,
        Stopping, // the operator asked to stop
        Failed,   // a download or the installation failed
    };

    std::atomic<QThread*>& Thread() { return m_thread; }
    bool Busy() const { return m_thread.load() != nullptr; }
    void Idle() { m_thread.store(nullptr); }

    State Now() const { return m_state.load(); }
    bool Running() const { return Now() == State::Running; }
    // A new run; the transfer may go on again.
    void Start()
    {
        m_state = State::Running;
        m_transfer.Reset();
    }
    void Fail() { m_state = State::Failed; }
    // The operator's stop: noticed between files and entries, and by the
    // transfer under way at once.
    void RequestStop()
    {
        m_state = State::Stopping;
        m_transfer.Stop();
    }
    TransferControl& Transfer() { return m_transfer; }
    // What a long step asks between its blocks: whether to give up. It
    // looks through the transfer's control, as a transfer does.
    std::function<bool()> Stopped() const
    {
        return [this] { return m_transfer.StopRequested() || !Running(); };
    }
    // A pause of the run that a stop ends at once.
    void Pause(int milliseconds) const { Sleeper::Current().SleepUnless(milliseconds, Stopped()); }

private:
    std::atomic<QThread*> m_thread{nullptr};
    std::atomic<State> m_state{State::Running};
    TransferControl m_transfer;
};

} // namespace vm
