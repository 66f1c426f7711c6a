#pragma once
// The wait window shown while a long text goes out. The transmit thread
// never touches it: it is made and destroyed on the user-interface thread
// through queued calls.

#include <QString>
#include <memory>

namespace vm {

// Destroying it closes the window.
class TransmitWaitWindow {
public:
    virtual ~TransmitWaitWindow() = default;
};

class TransmitProgress {
public:
    virtual ~TransmitProgress() = default;
    // Shows a modeless wait window with a progress bar and the message;
    // called on the user-interface thread. Null when there is none.
    virtual std::unique_ptr<TransmitWaitWindow> Open(const QString& message) = 0;

    // The installed one; by default the wait window of dialog 236.
    static TransmitProgress& Current();
    // Installs one (nullptr restores the default); returns the previous.
    static TransmitProgress* Install(TransmitProgress* progress);
};

} // namespace vm
