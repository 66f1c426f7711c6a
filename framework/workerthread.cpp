/*
 * Starts a QThread running the work and has its object deleted on the application's thread after
 * it finishes, keeping the caller's count of undeleted objects.
 */
#include "framework/workerthread.h"

#include <QCoreApplication>

namespace vm {

QThread* StartSelfDeletingThread(std::function<void()> work, std::atomic<int>& objects,
                                 const std::function<void(QThread*)>& beforeStart)
{
    ++objects;
    QThread* thread = QThread::create(std::move(work));
    if (beforeStart)
        beforeStart(thread);
    QObject::connect(
        thread, &QThread::finished, QCoreApplication::instance(),
        [thread, &objects] {
            thread->wait();
            delete thread;
            --objects;
        },
        Qt::QueuedConnection);
    thread->start();
    return thread;
}

} // namespace vm
