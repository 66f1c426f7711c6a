#pragma once
// The wait window shown while a long text goes out. The transmit thread
// never touches it: it is made on the user-interface thread before the
// thread starts, and changed and destroyed there through queued calls.

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vm {

// Destroying it closes the window.
class TransmitWaitWindow {
public:
    virtual ~TransmitWaitWindow() = default;
    // Block by block: how many of the text's bytes went out, and how many
    // seconds the pause before the next block still lasts (0 when none).
    virtual void ShowProgress(qint64 sent, qint64 total, int pauseLeftSeconds);
    // The machine has all of the job's bytes.
    virtual void ShowSent(qint64 bytes);
};

class TransmitProgress {
public:
    virtual ~TransmitProgress() = default;
    // Shows a modeless wait window with a progress bar and the message;
    // called on the user-interface thread. Null when there is none.
    virtual std::unique_ptr<TransmitWaitWindow> Open(const QString& message) = 0;

    // The installed one, else the program's default (the wait window of
    // dialog 236 once the user interface set it), else no window.
    static TransmitProgress& Current();
    // Installs one (nullptr restores the default); returns the previous.
    static TransmitProgress* Install(TransmitProgress* progress);
    // The user interface's wait window, set once at start.
    static void SetDefault(TransmitProgress* progress);
    // No window: for a transmission that is part of a wait already on show.
    static TransmitProgress& None();
};

} // namespace vm
