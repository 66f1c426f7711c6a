#pragma once
// What the two reply readers (decoding, machine parameters) share: the port
// name as they open it, the serial read time-outs, and the read loop that
// collects one answer of the machine into a bounded buffer.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace vm {

// The answer buffer holds 1024 bytes with room for a terminating zero, as
// the machine's answers always have; anything beyond is not taken.
inline constexpr qint64 kReplyBufferSize = 1024;

// A stored port name as a reader opens it: from port 10 up "\\.\" + the name
// without its trailing ":" characters, otherwise as stored.
QString ReaderPortName(const QString& stored);

// A serial read's time-outs: the gap allowed between bytes once bytes have
// come, and the whole read: perByteMs for each byte asked for plus constantMs.
struct ReadTimeouts {
    int intervalMs = 0;
    int perByteMs = 0;
    int constantMs = 0;
    int TotalMs(qint64 bytes) const;
};

// Tests shorten the time-outs of both readers so an empty read lasts
// milliseconds; none restores the readers' own.
void OverrideReadTimeouts(std::optional<ReadTimeouts> timeouts);
ReadTimeouts EffectiveReadTimeouts(const ReadTimeouts& own);

// One read of at most maxSize bytes into data: the bytes read, 0 when none
// came, negative on a failure of the port.
using ReadChunk = std::function<qint64(char* data, qint64 maxSize)>;

// The read loop: while readsLeft is not 0 it is decreased and one read is
// made into the free part of the buffer. Before the first bytes an empty
// read only uses up the count; after them the first empty read (or a failed
// one) ends the answer. Another thread may clear readsLeft to stop it.
QByteArray CollectReply(std::atomic<std::int32_t>& readsLeft, const ReadChunk& read);

} // namespace vm
