/*
 * Waits by polling. Each round checks done(), delivers events and sleeps 1 ms; past the deadline
 * done() is asked once more, so a condition met at the very end still counts.
 */
#include "tests/support/eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace vm::test {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

bool PumpPostedUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        // Delivers only events already posted; the window system's queue is not read.
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    return true;
}

} // namespace vm::test
