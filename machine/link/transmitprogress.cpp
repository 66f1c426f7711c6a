/*
 * Picks the wait window a transmission opens: an installed TransmitProgress wins, then the default
 * the user interface set, then a shared NoWaitWindow that opens nothing. The base window's
 * progress calls do nothing, so a window need only override what it shows.
 */
#include "machine/link/transmitprogress.h"

#include <atomic>

namespace vm {

void TransmitWaitWindow::ShowProgress(qint64, qint64, int) {}
void TransmitWaitWindow::ShowSent(qint64) {}

namespace {

// Without a user interface there is no window to show.
class NoWaitWindow : public TransmitProgress {
public:
    std::unique_ptr<TransmitWaitWindow> Open(const QString&) override { return nullptr; }
};

// Atomic so Current can be read from any thread while Install or SetDefault swap them; neither
// object is deleted here.
std::atomic<TransmitProgress*> g_default{nullptr};
std::atomic<TransmitProgress*> g_installed{nullptr};

} // namespace

TransmitProgress& TransmitProgress::None()
{
    static NoWaitWindow none;
    return none;
}

TransmitProgress& TransmitProgress::Current()
{
    if (TransmitProgress* p = g_installed.load())
        return *p;
    TransmitProgress* d = g_default.load();
    return d ? *d : None();
}

TransmitProgress* TransmitProgress::Install(TransmitProgress* progress) { return g_installed.exchange(progress); }

void TransmitProgress::SetDefault(TransmitProgress* progress) { g_default.store(progress); }

} // namespace vm
