#pragma once
// A key tree's walk on a worker thread: the worker loads the folders and
// queues their batches; the thread that owns the tree takes them when woken.
// The worker never touches an item, and the tree is never waited for except
// by Wait, which a caller uses when it needs the whole tree at once.

#include "keydb/keytreewalk.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace vm {

class KeyTreeFill {
public:
    // wake runs on the thread of context, queued, whenever batches wait
    // there and once when the walk has ended. The context outlives the fill.
    KeyTreeFill(KeyTreeWalk walk, QObject* context, std::function<void()> wake);
    // Stops the walk and waits for the worker (it stops between two files).
    ~KeyTreeFill();
    KeyTreeFill(const KeyTreeFill&) = delete;
    KeyTreeFill& operator=(const KeyTreeFill&) = delete;

    // The batches queued since the last call, in the order of the tree, and
    // whether the walk had ended by then: if so, these were the last ones;
    // if not, another wake follows. Asked apart, the walk could end between
    // the two answers and its last wake be lost.
    struct Taken {
        std::deque<KeyTreeBatch> batches;
        bool walkEnded = false;
    };
    Taken Take();
    // Waits until the walk has ended.
    void Wait();

private:
    void Run();
    bool Queue(KeyTreeBatch&& batch);
    // Wakes the owner's thread unless it is already woken; unless urgent,
    // only once enough has gathered: each wake costs that thread a switch.
    void Wake(bool urgent);

    const KeyTreeWalk m_walk;
    QObject* m_context;  // outlives the fill
    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::deque<KeyTreeBatch> m_queue;
    bool m_wakePosted = false;
    int m_wakes = 0;
    std::size_t m_gathered = 0;  // entries queued since the last wake
    std::chrono::steady_clock::time_point m_lastWake;
    std::atomic<bool> m_stop{false};
    bool m_ended = false;  // under m_mutex
    std::thread m_worker;
};

} // namespace vm
