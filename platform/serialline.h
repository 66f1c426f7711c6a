#pragma once
// One serial port used in blocking mode from a worker thread.

#include <QIODevice>
#include <QString>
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
    void Close();

    // 8 data bits, no parity, one stop bit, no flow control, XON 0x11 and
    // XOFF 0x13 at the given rate.
    void SetUp(qint32 baudRate);
    // Drops whatever waits in either direction.
    void Purge();

    // Writes all bytes; false when the port reports an error or the bytes
    // are not out within timeoutMs. written, when given, gets how many of
    // them the port took.
    bool Write(const char* data, qint64 size, int timeoutMs, qint64* written = nullptr);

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

private:
    std::unique_ptr<QSerialPort> m_port;
    int m_error = 0;
};

} // namespace vm
