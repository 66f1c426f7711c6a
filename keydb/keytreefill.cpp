/*
 * Runs a key tree walk on a worker thread started by the constructor. Each folder batch is queued
 * under the mutex, and a queued call of the wake function is posted to the context's thread, which
 * collects the batches with Take. The destructor raises the stop flag, which the walk sees at its
 * next batch, and joins the worker.
 */
#include "keydb/keytreefill.h"

#include <QMetaObject>
#include <QObject>

namespace vm {

KeyTreeFill::KeyTreeFill(KeyTreeWalk walk, QObject* context, std::function<void()> wake)
    : m_walk(std::move(walk)), m_context(context), m_wake(std::move(wake))
{
    m_worker = std::thread([this] { Run(); });
}

KeyTreeFill::~KeyTreeFill()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

namespace {

// The first items are shown at once; after them the owner's thread is woken
// when this many wait or this long has passed.
constexpr std::size_t kEntriesPerWake = 512;
constexpr auto kWakeInterval = std::chrono::milliseconds(10);

} // namespace

void KeyTreeFill::Run()
{
    WalkKeyFolders(m_walk, [this](KeyTreeBatch&& batch) { return Queue(std::move(batch)); });
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    Wake(true);
}

bool KeyTreeFill::Queue(KeyTreeBatch&& batch)
{
    if (m_stop)
        return false;
    {
        std::lock_guard lock(m_mutex);
        // The batch itself counts as one, so empty folders also move the count toward a wake: a
        // batch of 3 entries adds 4.
        m_gathered += batch.entries.size() + 1;
        m_queue.push_back(std::move(batch));
    }
    Wake(false);
    return !m_stop;
}

void KeyTreeFill::Wake(bool urgent)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wakePosted || m_stop)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Past the check above, a call is posted only for the first wake, an urgent one, 512
        // gathered entries or 10 ms since the last wake.
        if (!urgent && m_wakes > 0 && m_gathered < kEntriesPerWake && now - m_lastWake < kWakeInterval)
            return;
        m_wakePosted = true;
        m_lastWake = now;
        m_gathered = 0;
        ++m_wakes;
    }
    QMetaObject::invokeMethod(m_context, m_wake, Qt::QueuedConnection);
}

KeyTreeFill::Taken KeyTreeFill::Take()
{
    std::lock_guard lock(m_mutex);
    m_wakePosted = false;
    return {std::exchange(m_queue, {}), m_ended};
}

void KeyTreeFill::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace vm
