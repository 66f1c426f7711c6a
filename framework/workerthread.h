#pragma once
// A worker thread that nobody joins: its thread object is deleted on the
// application's thread once the thread has ended, whether or not whoever
// started it is still there. Quitting meanwhile leaves the object alone (a
// thread object destroyed while its thread runs would abort the program).

#include <QThread>
#include <atomic>
#include <functional>

namespace vm {

// Starts `work` on a new thread; `objects` counts the thread objects not yet
// deleted. `beforeStart` sees the object before the thread runs (to publish
// it where the worker may clear it).
QThread* StartSelfDeletingThread(std::function<void()> work, std::atomic<int>& objects,
                                 const std::function<void(QThread*)>& beforeStart = {});

} // namespace vm
