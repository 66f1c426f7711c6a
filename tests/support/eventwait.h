#pragma once
// Waiting for an event a test expects: a worker that ends, a window that
// shows, a process that quits. The wait is bounded only so that a hang ends
// the run with a message; the bound is far above any honest run, even on two
// busy cores under the sanitizers, so that load alone never reaches it.

#include <functional>

namespace vm::test {

inline constexpr int kEventWaitMs = 10 * 60 * 1000;

// Processes the application's events until done() holds or the wait above
// ends; returns done(). For waiting on worker threads without timing them.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kEventWaitMs);
// The same delivering only the events posted on this thread: what the window
// system has queued (a window's activation, its focus) waits, as it does
// on a machine too busy to handle it sooner.
bool PumpPostedUntil(const std::function<bool()>& done, int timeoutMs = kEventWaitMs);

} // namespace vm::test
