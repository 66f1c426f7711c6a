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

void KeyTreeFill::Run()
{
    WalkKeyFolders(m_walk, [this](KeyTreeBatch&& batch) { return Queue(std::move(batch)); });
    m_ended.store(true, std::memory_order_release);
    Wake();
}

bool KeyTreeFill::Queue(KeyTreeBatch&& batch)
{
    if (m_stop)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(batch));
    }
    Wake();
    return !m_stop;
}

void KeyTreeFill::Wake()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wakePosted || m_stop)
            return;
        m_wakePosted = true;
    }
    QMetaObject::invokeMethod(m_context, m_wake, Qt::QueuedConnection);
}

std::deque<KeyTreeBatch> KeyTreeFill::Take()
{
    std::lock_guard lock(m_mutex);
    m_wakePosted = false;
    return std::exchange(m_queue, {});
}

void KeyTreeFill::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace vm
