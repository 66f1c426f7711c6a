#include "tools/machine-simulator/machinesimulator.h"

#include "platform/ansicodec.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vm::test {
namespace {

// How long a mark is waited for: only so that a hang ends with an answer;
// far above what any run takes, however loaded the machine.
constexpr int kMarkWaitMs = 10 * 60 * 1000;

int BaudOf(speed_t speed)
{
    static const std::pair<speed_t, int> rates[] = {
        {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
    };
    for (const auto& [code, rate] : rates)
        if (code == speed)
            return rate;
    return -1;
}

int DataBitsOf(tcflag_t cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            ::usleep(1000);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString Transmission::Text() const
{
    QByteArray b = bytes;
    if (b.endsWith('\0'))
        b.chop(1);
    return AnsiCodec::Decode(b);
}

MachineSimulator::~MachineSimulator() { Stop(); }

bool MachineSimulator::Start()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return false;
    char name[PATH_MAX] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        Stop();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_linkDir = std::make_unique<QTemporaryDir>();
    m_linkPath = m_linkDir->filePath(QStringLiteral("machine"));
    if (!m_linkDir->isValid() || !QFile::link(m_slavePath, m_linkPath)) {
        Stop();
        return false;
    }
    // A raw line from the start, so nothing the machine sends is echoed back.
    termios tio{};
    ::tcgetattr(m_master, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_master, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Held before the watch starts: the line never hangs up between
    // sessions, so bytes are read as they arrive, with the settings the
    // sender gave the line.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);

    // The opening and closing of the slave mark the sessions.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0 || ::inotify_add_watch(m_inotify, name, IN_OPEN | IN_CLOSE) < 0 ||
        ::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        Stop();
        return false;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

void MachineSimulator::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    for (int* fd : {&m_master, &m_slave, &m_inotify, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_changed.notify_all();
}

void MachineSimulator::Wake()
{
    if (m_wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &c, 1);
    }
}

void MachineSimulator::AddReply(const QByteArray& trigger, const QByteArray& reply)
{
    std::lock_guard lock(m_mutex);
    m_replies.emplace_back(trigger, reply);
}

void MachineSimulator::ClearReplies()
{
    std::lock_guard lock(m_mutex);
    m_replies.clear();
    m_armed.clear();
}

bool MachineSimulator::MarkPause(int ms)
{
    int ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopRequested)
            return false;
        m_marks.push_back(ms);
        ticket = ++m_marksAsked;
    }
    Wake();
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(kMarkWaitMs),
                              [&] { return m_marksDone >= ticket || m_stopRequested; }) &&
           m_marksDone >= ticket;
}

void MachineSimulator::PauseReading()
{
    std::lock_guard lock(m_mutex);
    m_readingPaused = true;
}

void MachineSimulator::ResumeReading()
{
    {
        std::lock_guard lock(m_mutex);
        m_readingPaused = false;
    }
    Wake();
}

bool MachineSimulator::HoldLine()
{
    // The simulator's own descriptor of the slave stops the slave's output,
    // whichever descriptor the sender writes through.
    return m_slave >= 0 && ::tcflow(m_slave, TCOOFF) == 0;
}

bool MachineSimulator::ReleaseLine() { return m_slave >= 0 && ::tcflow(m_slave, TCOON) == 0; }

int MachineSimulator::PendingBytes() const
{
    int n = 0;
    if (m_master < 0 || ::ioctl(m_master, FIONREAD, &n) != 0)
        return 0;
    return n;
}

LineSettings MachineSimulator::Sample() const
{
    // The master reports the slave's settings.
    termios tio{};
    LineSettings s;
    if (::tcgetattr(m_master, &tio) != 0)
        return s;
    s.baudRate = BaudOf(::cfgetospeed(&tio));
    s.dataBits = DataBitsOf(tio.c_cflag);
    s.parity = tio.c_cflag & PARENB;
    s.twoStopBits = tio.c_cflag & CSTOPB;
    s.hardwareFlow = tio.c_cflag & CRTSCTS;
    s.xonXoffOut = tio.c_iflag & IXON;
    s.xonXoffIn = tio.c_iflag & IXOFF;
    s.xon = tio.c_cc[VSTART];
    s.xoff = tio.c_cc[VSTOP];
    return s;
}

void MachineSimulator::Run()
{
    for (;;) {
        bool readMaster = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested)
                break;
            // Without a descriptor of its own the master hangs up between sessions.
            readMaster = !m_readingPaused && (m_slave >= 0 || m_holders > 0);
        }
        pollfd fds[3] = {{m_wake[0], POLLIN, 0}, {m_inotify, POLLIN, 0}, {m_master, POLLIN, 0}};
        if (::poll(fds, readMaster ? 3 : 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents) {
            char buf[64];
            while (::read(m_wake[0], buf, sizeof buf) > 0) {
            }
        }
        Pump(readMaster);

        // Pauses marked by the sender: take in what it wrote before pausing.
        std::vector<int> marks;
        bool paused = false;
        {
            std::lock_guard lock(m_mutex);
            marks.swap(m_marks);
            paused = m_readingPaused;
        }
        if (marks.empty())
            continue;
        if (!paused)
            Pump(true);
        {
            std::lock_guard lock(m_mutex);
            for (int ms : marks) {
                CloseBurst();
                m_pauseMs += ms;
                ++m_marksDone;
            }
        }
        m_changed.notify_all();
    }
    m_changed.notify_all();
}

void MachineSimulator::Pump(bool readData)
{
    // Reading may have been paused while the thread waited.
    bool paused = false;
    {
        std::lock_guard lock(m_mutex);
        paused = m_readingPaused;
    }
    if (readData && !paused)
        ReadRaw();
    // An opening is announced before its first byte is written, so once the
    // bytes are read every opening they may belong to is known.
    DrainEvents();
    while (!m_events.empty()) {
        const std::uint32_t mask = m_events.front();
        m_events.pop_front();
        if (mask & IN_OPEN)
            OnOpen();
        if (mask & IN_CLOSE)
            OnClose((mask & IN_CLOSE_WRITE) != 0);
    }
    Deliver();
}

void MachineSimulator::ReadRaw()
{
    // A non-blocking read reports no data only once the kernel has handed on
    // everything the writer's finished writes put in.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            m_inbox.append(buf, static_cast<qsizetype>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // no more data, or the slave was closed
    }
}

void MachineSimulator::DrainEvents()
{
    alignas(inotify_event) char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(m_inotify, buf, sizeof buf)) > 0) {
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->mask & (IN_OPEN | IN_CLOSE))
                m_events.push_back(e->mask);
            p += sizeof(inotify_event) + e->len;
        }
    }
}

void MachineSimulator::Deliver()
{
    if (m_inbox.isEmpty())
        return;
    const QByteArray data = m_inbox;
    m_inbox.clear();
    Take(data);
}

void MachineSimulator::Take(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    const LineSettings now = Sample();
    std::vector<Transmission> finished;
    {
        std::lock_guard lock(m_mutex);
        m_received += data.size();
        m_burstBytes += static_cast<int>(data.size());
        m_sessionBytes.append(data);
        for (char c : data) {
            if (m_partial.isEmpty()) {
                m_partialSettings = now;
                m_partialSession = m_session;
            }
            m_partial.append(c);
            if (c == '\0') {
                m_transmissions.push_back({m_partial, m_partialSession, m_partialSettings});
                finished.push_back(m_transmissions.back());
                m_partial.clear();
            }
        }
    }
    if (onTransmission)
        for (const Transmission& t : finished)
            onTransmission(t);
    m_changed.notify_all();
}

void MachineSimulator::OnOpen()
{
    std::vector<QByteArray> replies;
    {
        std::lock_guard lock(m_mutex);
        if (m_holders++ > 0)
            return;
        ++m_session;
        m_sessionBytes.clear();
        m_burstBytes = 0;
        m_pauseMs = 0;
        replies.swap(m_armed);
    }
    // A reply an earlier reader left unread is not this reader's answer.
    if (m_slave >= 0)
        ::tcflush(m_slave, TCIFLUSH);
    int sent = 0;
    for (const QByteArray& reply : replies)
        if (WriteAll(m_master, reply))
            ++sent;
    std::lock_guard lock(m_mutex);
    m_repliesSent += sent;
}

void MachineSimulator::OnClose(bool openedForWriting)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_holders == 0)
            return;
    }
    // Everything the closing writer left, and perhaps the first bytes of a
    // writer that opened right after.
    ReadRaw();
    DrainEvents();
    const bool openFollows =
        std::any_of(m_events.begin(), m_events.end(), [](std::uint32_t mask) { return mask & IN_OPEN; });
    bool complete = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_holders > 1) {
            --m_holders;
            return;
        }
        complete = m_sessionBytes.contains('\0');
    }
    // When another session has begun, this one ends with its terminating
    // zero and the bytes after it are the next session's; a reader's
    // session has none at all.
    qsizetype cut = m_inbox.size();
    if (openFollows) {
        const qsizetype zero = m_inbox.indexOf('\0');
        cut = complete || !openedForWriting ? 0 : zero >= 0 ? zero + 1 : m_inbox.size();
    }
    Take(m_inbox.left(cut));
    m_inbox.remove(0, cut);
    {
        std::lock_guard lock(m_mutex);
        --m_holders;
        CloseBurst();
        if (!m_sessionBytes.isEmpty()) {
            const qsizetype zeros = m_sessionBytes.count('\0');
            if (zeros != 1 || !m_sessionBytes.endsWith('\0'))
                m_framingErrors.append(QStringLiteral("session %1: %2 bytes with %3 zero bytes, last byte %4")
                                           .arg(m_session)
                                           .arg(m_sessionBytes.size())
                                           .arg(zeros)
                                           .arg(int(static_cast<unsigned char>(m_sessionBytes.back()))));
        }
        for (const Transmission& t : m_transmissions) {
            if (t.session != m_session)
                continue;
            for (const auto& [trigger, reply] : m_replies)
                if (t.bytes.contains(trigger))
                    m_armed.push_back(reply);
        }
    }
    m_changed.notify_all();
}

void MachineSimulator::CloseBurst()
{
    if (m_burstBytes == 0)
        return;
    m_bursts.push_back({m_burstBytes, m_pauseMs, m_session});
    m_burstBytes = 0;
    m_pauseMs = 0;
}

std::vector<Transmission> MachineSimulator::Transmissions() const
{
    std::lock_guard lock(m_mutex);
    return m_transmissions;
}

std::vector<Burst> MachineSimulator::Bursts() const
{
    std::lock_guard lock(m_mutex);
    return m_bursts;
}

QStringList MachineSimulator::FramingErrors() const
{
    std::lock_guard lock(m_mutex);
    return m_framingErrors;
}

qint64 MachineSimulator::BytesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int MachineSimulator::Sessions() const
{
    std::lock_guard lock(m_mutex);
    return m_session;
}

bool MachineSimulator::PortHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_holders > 0;
}

int MachineSimulator::RepliesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_repliesSent;
}

} // namespace vm::test

namespace vm::test {

ParsedJob Transmission::Path(const MachineFrame& frame) const
{
    QByteArray text = bytes;
    if (text.endsWith('\0'))
        text.chop(1);
    return ParseJobText(AnsiCodec::Decode(text), frame);
}

} // namespace vm::test
