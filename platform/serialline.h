#pragma once
// One serial port used in blocking mode from a worker thread.

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

namespace vm {

class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the device for this process alone; false when it is absent, in
    // use or not permitted.
    bool Open(const QString& devicePath, QIODevice::OpenMode mode);
    bool IsOpen() const;
    // Lets what was written leave, then closes; the line keeps its settings.
    // What a held line still keeps back is dropped, so closing never waits
    // on a machine that takes nothing.
    void Close();

    // 8 data bits, no parity, one stop bit, no flow control, XON 0x11 and
    // XOFF 0x13 at the given rate.
    void SetUp(qint32 baudRate);
    // Drops whatever waits in either direction.
    void Purge();

    // Writes all bytes and waits until they have left the port: out of this
    // program and out of the driver's queue, where a machine holding the line
    // through flow control keeps them. False when the port reports an error,
    // when no byte leaves for stallMs (TimedOut), or when stop, asked while
    // bytes wait, says to give up (Stopped). written, when given, gets how many
    // of them left the port.
    bool Write(const char* data, qint64 size, int stallMs, qint64* written = nullptr,
               const std::function<bool()>& stop = {});
    // Bytes the driver still holds for the line; 0 where it cannot tell.
    qint64 OutputQueued() const;

    // Reads at most maxSize bytes as a serial read with time-outs does: it
    // ends when the buffer is full, when totalMs have passed, or once bytes
    // have come when no further byte follows within intervalMs. Returns the
    // bytes read (0 when none came), -1 on an error of the port.
    qint64 Read(char* data, qint64 maxSize, int intervalMs, int totalMs);

    // The error number (QSerialPort::SerialPortError) of the last failure,
    // and the port's text for it.
    int ErrorCode() const;
    QString ErrorText() const;
    // Whether the last failure was a time-out: the other end stopped taking
    // data, while the port itself is still there.
    bool TimedOut() const;
    // Whether the last write was given up on request.
    bool Stopped() const { return m_stopped; }

private:
    std::unique_ptr<QSerialPort> m_port;
    int m_error = 0;
    bool m_stopped = false;
};

// The wait of a write until its bytes are gone: step() waits a little and
// lets bytes move; pending() counts what has not left yet. Each time the
// count shrinks the stall clock starts again; stallMs without a byte leaving
// is a stall. failed() and stop() are asked only while bytes wait, so a line
// that takes everything at once is never given up on.
struct LineDrain {
    enum End { Drained, Stalled, Stopped, Failed };
    End end = Drained;
    qint64 left = 0;
};
LineDrain WaitUntilDrained(const std::function<qint64()>& pending, const std::function<void(int ms)>& step,
                           const std::function<bool()>& failed, const std::function<bool()>& stop, int stallMs);

} // namespace vm
