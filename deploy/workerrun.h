#pragma once
// What a deployment dialog and its worker share: the worker's thread (none
// while idle, the dialog's busy flag) and the operator's request to stop,
// which the worker reads after each file.

#include <QThread>

#include <atomic>

namespace vm {

class WorkerRun {
public:
    std::atomic<QThread*>& Thread() { return m_thread; }
    bool Busy() const { return m_thread.load() != nullptr; }
    void Idle() { m_thread.store(nullptr); }

    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop.load(); }
    // A new run, not stopped.
    void Start() { m_stop = false; }

private:
    std::atomic<QThread*> m_thread{nullptr};
    std::atomic<bool> m_stop{false};
};

} // namespace vm
