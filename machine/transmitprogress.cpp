#include "machine/transmitprogress.h"

#include <atomic>

namespace vm {
namespace {

class NoWindow : public TransmitProgress {
public:
    std::unique_ptr<TransmitWaitWindow> Open(const QString&) override { return nullptr; }
};

std::atomic<TransmitProgress*> g_installed{nullptr};

} // namespace

TransmitProgress& TransmitProgress::Current()
{
    static NoWindow none;
    TransmitProgress* p = g_installed.load();
    return p ? *p : none;
}

TransmitProgress* TransmitProgress::Install(TransmitProgress* progress) { return g_installed.exchange(progress); }

} // namespace vm
