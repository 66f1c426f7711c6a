/*
 * Wraps a QSerialPort for blocking use from one thread. Open and SetUp prepare the line. Write
 * hands the bytes to the port and waits through WaitUntilDrained until both Qt's buffer and the
 * driver's queue are empty. Read gathers bytes under a total and an interval time-out. Write and
 * Read reset m_error first, so ErrorCode, TimedOut and Stopped describe the last of these calls.
 */
#include "platform/serialline.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <algorithm>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vm {

SerialLine::SerialLine() : m_port(std::make_unique<QSerialPort>()) {}
SerialLine::~SerialLine() { Close(); }

bool SerialLine::Open(const QString& devicePath, QIODevice::OpenMode mode)
{
    m_port->setPortName(devicePath);
    return m_port->open(mode);
}

bool SerialLine::IsOpen() const { return m_port->isOpen(); }

void SerialLine::Close()
{
    if (!m_port->isOpen())
        return;
    // A negative handle skips the descriptor work and goes straight to the port's own close.
    const int fd = static_cast<int>(m_port->handle());
    if (fd >= 0) {
        // What was written leaves at the rate it was written for; what a
        // held line keeps back belongs to a write given up on.
        if (m_port->openMode() & QIODevice::WriteOnly) {
            // tcdrain is called only when the driver's queue reads empty; any queued byte is
            // discarded with tcflush instead.
            if (OutputQueued() > 0)
                ::tcflush(fd, TCOFLUSH);
            else
                ::tcdrain(fd);
        }
        // The line then keeps the machine's settings, as a serial port does
        // on Windows. The port would put back the settings from before its
        // opening at once; it finds the null device in the line's place.
        ::ioctl(fd, TIOCNXCL);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            ::dup3(null, fd, O_CLOEXEC);
            ::close(null);
        }
    }
    m_port->close();
}

void SerialLine::SetUp(qint32 baudRate)
{
    m_port->setBaudRate(baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // QSerialPort leaves the flow-control characters alone.
    termios tio{};
    const int fd = static_cast<int>(m_port->handle());
    if (fd >= 0 && ::tcgetattr(fd, &tio) == 0) {
        // Set by read-modify-write after the setters above, so the settings QSerialPort just
        // applied are kept.
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

void SerialLine::Purge() { m_port->clear(QSerialPort::AllDirections); }

bool SerialLine::Write(const char* data, qint64 size, int stallMs, qint64* written, const std::function<bool()>& stop)
{
    m_port->clearError();
    m_error = QSerialPort::NoError;
    m_stopped = false;
    // Starts as Failed with every byte left. That stands when the port accepts fewer than size
    // bytes and no wait runs.
    LineDrain drain{LineDrain::Failed, size};
    if (m_port->write(data, size) == size) {
        const auto portFailed = [this] {
            const QSerialPort::SerialPortError e = m_port->error();
            return e != QSerialPort::NoError && e != QSerialPort::TimeoutError;
        };
        // Pending counts Qt's buffer plus the driver's queue, so Drained means the bytes have left
        // the driver.
        drain = WaitUntilDrained(
            [this] { return m_port->bytesToWrite() + OutputQueued(); },
            [this](int ms) {
                // While Qt still buffers, waiting on it pushes bytes into the driver. After that,
                // only sleeping lets the driver's queue empty.
                if (m_port->bytesToWrite() > 0) {
                    m_port->waitForBytesWritten(ms);
                    // A short wait running out is no failure of the port.
                    if (m_port->error() == QSerialPort::TimeoutError)
                        m_port->clearError();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                }
            },
            portFailed, stop, stallMs);
    }
    if (written)
        *written = std::clamp<qint64>(size - drain.left, 0, size);
    switch (drain.end) {
    case LineDrain::Drained: return true;
    case LineDrain::Stopped: m_stopped = true; return false;
    case LineDrain::Stalled: m_error = QSerialPort::TimeoutError; return false;
    case LineDrain::Failed: break;
    }
    m_error = m_port->error();
    // A failure with no concrete port error is reported as WriteError, so after a Failed drain
    // ErrorCode is neither success nor a time-out.
    if (m_error == QSerialPort::NoError || m_error == QSerialPort::TimeoutError)
        m_error = QSerialPort::WriteError;
    return false;
}

qint64 SerialLine::OutputQueued() const
{
    const int fd = m_port->isOpen() ? static_cast<int>(m_port->handle()) : -1;
    int queued = 0;
    // No open port or a failed ioctl counts as an empty queue, so Write then waits only on Qt's
    // buffer.
    if (fd < 0 || ::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued < 0)
        return 0;
    return queued;
}

LineDrain WaitUntilDrained(const std::function<qint64()>& pending, const std::function<void(int ms)>& step,
                           const std::function<bool()>& failed, const std::function<bool()>& stop, int stallMs)
{
    // Short steps: a request to stop is noticed within a few of them.
    constexpr int kStepMs = 20;
    qint64 left = pending();
    // A stallMs of 0 or less gives one 1 ms step. Unless that step empties the queue, the result
    // is Stalled.
    QDeadlineTimer stall(std::max(stallMs, 0));
    while (left > 0) {
        // Each step is between 1 ms and kStepMs, shortened to what remains of the stall: with 7 ms
        // left, the step is 7 ms.
        step(int(std::clamp<qint64>(stall.remainingTime(), 1, kStepMs)));
        const qint64 now = pending();
        // Only progress restarts the clock; a count that stays the same or grows leaves it
        // running.
        if (now < left)
            stall.setRemainingTime(std::max(stallMs, 0));
        left = now;
        if (left <= 0)
            break;
        // Checked only after a step that left bytes waiting, in the order failed, stalled, stop.
        if (failed && failed())
            return {LineDrain::Failed, left};
        if (stall.hasExpired())
            return {LineDrain::Stalled, left};
        if (stop && stop())
            return {LineDrain::Stopped, left};
    }
    return {LineDrain::Drained, 0};
}

qint64 SerialLine::Read(char* data, qint64 maxSize, int intervalMs, int totalMs)
{
    m_port->clearError();
    m_error = QSerialPort::NoError;
    const QDeadlineTimer total(std::max(totalMs, 0));
    qint64 got = 0;
    while (got < maxSize) {
        if (m_port->bytesAvailable() == 0) {
            const qint64 left = total.remainingTime();
            // Before the first byte, the whole remaining total may be waited. After it, each gap
            // is capped at intervalMs: with totalMs 1000 and intervalMs 50, bytes at 200 ms
            // followed by silence end the read near 250 ms.
            const qint64 wait = got == 0 ? left : std::min<qint64>(left, intervalMs);
            if (wait <= 0 || !m_port->waitForReadyRead(static_cast<int>(wait)))
                break;
        }
        const qint64 n = m_port->read(data + got, maxSize - got);
        if (n < 0)
            break;
        got += n;
    }
    const QSerialPort::SerialPortError error = m_port->error();
    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
        m_error = error;
        // Bytes read before a port error are still returned, and m_error keeps the error for
        // ErrorCode.
        return got > 0 ? got : -1;
    }
    return got;
}

bool SerialLine::TimedOut() const { return m_error == QSerialPort::TimeoutError; }

// Falls back to the port's current error when the last Write or Read recorded none.
int SerialLine::ErrorCode() const { return m_error != QSerialPort::NoError ? m_error : int(m_port->error()); }
QString SerialLine::ErrorText() const { return m_port->errorString(); }

} // namespace vm
