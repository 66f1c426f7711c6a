#include "machine/link/replyreader.h"

#include "platform/cnumber.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>

namespace vm {
namespace {

QMutex g_overrideMutex;
std::optional<ReadTimeouts> g_override;

} // namespace

QString ReaderPortName(const QString& stored)
{
    QStringView rest(stored);
    while (!rest.isEmpty() && (rest.front() == u'C' || rest.front() == u'O' || rest.front() == u'M'))
        rest = rest.mid(1);
    if (CAtoi(rest) < 10)
        return stored;
    QString name = stored;
    while (name.endsWith(u':'))
        name.chop(1);
    return QStringLiteral("\\\\.\\") + name;
}

int ReadTimeouts::TotalMs(qint64 bytes) const
{
    return SaturateToInt(double(perByteMs) * double(bytes) + double(constantMs));
}

void OverrideReadTimeouts(std::optional<ReadTimeouts> timeouts)
{
    QMutexLocker lock(&g_overrideMutex);
    g_override = timeouts;
}

ReadTimeouts EffectiveReadTimeouts(const ReadTimeouts& own)
{
    QMutexLocker lock(&g_overrideMutex);
    return g_override.value_or(own);
}

QByteArray CollectReply(std::atomic<std::int32_t>& readsLeft, const ReadChunk& read)
{
    std::array<char, kReplyBufferSize> buffer{};
    qint64 used = 0;
    // One byte stays free for the terminating zero the answer is kept with.
    constexpr qint64 capacity = kReplyBufferSize - 1;
    while (used < capacity) {
        // Taken only while above 0: a count cleared by the other thread
        // between the test and the decrease must not turn negative.
        std::int32_t left = readsLeft.load();
        while (left > 0 && !readsLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left <= 0)
            break;
        const qint64 n = read(buffer.data() + used, capacity - used);
        if (n > 0) {
            used += n;
            continue;
        }
        if (used > 0 || n < 0)
            break;
    }
    return QByteArray(buffer.data(), used);
}

} // namespace vm
