#include "machine/link/transmit.h"

#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "framework/seams.h"
#include "framework/workerthread.h"
#include "machine/link/decodestate.h"
#include "machine/link/machinesettings.h"
#include "machine/link/portaliases.h"
#include "machine/link/transmitprogress.h"
#include "platform/ansicodec.h"
#include "platform/cnumber.h"
#include "platform/edition.h"
#include "platform/serialline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <future>
#include <memory>
#include <unistd.h>
#include <utility>

std::atomic<std::uint32_t> TransmitThreadId{0};

namespace vm {
namespace {

constexpr qint64 kBlockSize = 512;
constexpr int kShortPauses = 3;
constexpr int kLongPauseSteps = 60;
constexpr int kPauseStepMs = 1000;

using WaitWindowSlot = std::shared_ptr<std::unique_ptr<TransmitWaitWindow>>;

// Everything one transmit thread needs, copied for it alone.
struct TransmitJob {
    std::uint32_t id = 0;
    QString portName;   // normalised
    QString devicePath; // empty when the port has no device
    QString text;
    QString copyPath;
    WaitWindowSlot waitWindow;
    bool handheld = false;
    int model = ModelK3;
    int portType = PortSerialOrUsb;
    // The job before this one; it may still hold the port.
    std::shared_future<void> previous;
};

// Touched on the user-interface thread only.
std::shared_future<void> g_lastJobDone;
BluetoothPortLister g_bluetoothLister;

std::atomic<int> g_running{0};

std::uint32_t NextThreadId()
{
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t id = 0;
    while (id == 0)
        id = ++counter;
    return id;
}

// Runs f later on the user-interface thread.
void OnGuiLater(std::function<void()> f)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

void ShowErrorLater(const QString& text)
{
    OnGuiLater([text] { Prompter::Current().MessageBox(text, {}, MB_OK | MB_SYSTEMMODAL); });
}

// How long the wait window says the job was sent before it closes.
constexpr int kSentShownMs = 1500;

// Opened on the user-interface thread before the transmit thread starts, so
// it shows from the first byte; null when there is no window to show.
WaitWindowSlot OpenWaitWindow(const QString& message)
{
    auto slot = std::make_shared<std::unique_ptr<TransmitWaitWindow>>(TransmitProgress::Current().Open(message));
    return *slot ? slot : nullptr;
}

// The worker's handle on its wait window, which lives on the user-interface
// thread; the worker only posts requests. The window closes when the handle
// goes: after a whole job it first says the job was sent and stays a moment,
// so the operator can read it.
class WaitWindowHandle {
public:
    explicit WaitWindowHandle(WaitWindowSlot slot) : m_slot(std::move(slot)) {}
    WaitWindowHandle(const WaitWindowHandle&) = delete;
    WaitWindowHandle& operator=(const WaitWindowHandle&) = delete;
    ~WaitWindowHandle()
    {
        if (!m_slot)
            return;
        if (m_sent < 0) {
            OnGuiLater([slot = m_slot] { slot->reset(); });
            return;
        }
        OnGuiLater([slot = m_slot, sent = m_sent] {
            if (!*slot)
                return;
            (*slot)->ShowSent(sent);
            QTimer::singleShot(kSentShownMs, QCoreApplication::instance(), [slot] { slot->reset(); });
        });
    }
    void ShowProgress(qint64 sent, qint64 total, int pauseLeftSeconds)
    {
        if (m_slot)
            OnGuiLater([slot = m_slot, sent, total, pauseLeftSeconds] {
                if (*slot)
                    (*slot)->ShowProgress(sent, total, pauseLeftSeconds);
            });
    }
    // The machine has the whole job.
    void Sent(qint64 bytes) { m_sent = bytes; }

private:
    WaitWindowSlot m_slot;
    qint64 m_sent = -1;
};

QString DisplayPortName(QString port)
{
    while (port.startsWith(u'\\') || port.startsWith(u'.'))
        port.remove(0, 1);
    return port;
}

// How long a write may wait without a byte leaving before the machine is
// taken to have stopped: twice the bytes' time on the line plus five seconds.
int WriteTimeoutMs(qint64 bytes, int baud)
{
    return 5000 + SaturateToInt(bytes * 10.0 * 1000.0 * 2.0 / baud);
}

// Owner-only, and never through a link someone put in its place.
void WriteLastJobCopy(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

bool StillWanted(std::uint32_t id) { return TransmitThreadId.load() == id; }

struct WriteResult {
    bool ok = true;
    bool stopped = false; // given up on request: the rest is dropped, nothing to tell
    qint64 sent = 0;      // bytes that left the port
};

// A write that waits for the machine to take its bytes also ends when this
// transmission is cancelled.
WriteResult WriteOnce(SerialLine& line, const char* data, qint64 size, int baud, std::uint32_t id)
{
    WriteResult r;
    r.ok = line.Write(data, size, WriteTimeoutMs(size, baud), &r.sent, [id] { return !StillWanted(id); });
    r.stopped = !r.ok && line.Stopped();
    return r;
}

// 512-byte blocks; three pauses of a second, then pauses of a minute in
// which a cancel is noticed. The wait window hears of every block and of
// every second of a pause.
WriteResult WriteBlocks(SerialLine& line, const QByteArray& bytes, int baud, std::uint32_t id,
                        WaitWindowHandle& window)
{
    const qint64 total = bytes.size();
    WriteResult r;
    int pauses = 0;
    while (r.sent < total) {
        const qint64 n = std::min(kBlockSize, total - r.sent);
        const WriteResult block = WriteOnce(line, bytes.constData() + r.sent, n, baud, id);
        r.sent += block.sent;
        r.ok = block.ok;
        r.stopped = block.stopped;
        if (!r.ok)
            return r;
        if (r.sent >= total)
            break;
        if (pauses++ < kShortPauses) {
            window.ShowProgress(r.sent, total, kPauseStepMs / 1000);
            Sleeper::Current().Sleep(kPauseStepMs);
            continue;
        }
        for (int step = 0; step < kLongPauseSteps; ++step) {
            window.ShowProgress(r.sent, total, (kLongPauseSteps - step) * kPauseStepMs / 1000);
            Sleeper::Current().Sleep(kPauseStepMs);
            if (!StillWanted(id)) {
                r.stopped = true; // cancelled: the rest is dropped
                return r;
            }
        }
    }
    window.ShowProgress(r.sent, total, 0);
    return r;
}

int TransmitThreadProc(TransmitJob& job)
{
    // Clears the busy flag unless a newer transmission holds it.
    auto release = [&job] {
        std::uint32_t mine = job.id;
        TransmitThreadId.compare_exchange_strong(mine, 0);
    };

    // The handle's posts hold the window from here on: its last holder is
    // then always on the user-interface thread.
    WaitWindowHandle window(std::exchange(job.waitWindow, nullptr));

    // The job before may still hold the port. Once cancelled it stops at its
    // next long pause; otherwise it finishes, and every write has a time-out.
    if (job.previous.valid())
        job.previous.wait();
    if (!StillWanted(job.id))
        return 1; // replaced before it could start

    SerialLine line;
    if (job.devicePath.isEmpty() || !line.Open(job.devicePath, QIODevice::ReadWrite)) {
        ShowErrorLater(job.portName + u' ' + msg::Text(msg::kNotReady));
        release();
        return 0;
    }

    int baud = 19200;
    bool blocks = true;
    if (job.handheld) {
        if (job.portName.contains(QLatin1String("COM1")))
            baud = 115200;
    } else {
        const int portType = job.model == ModelK3 ? PortBluetooth : job.portType;
        blocks = portType == PortBluetooth;
        if (job.model != ModelK3 && job.model != ModelK46 && portType != PortBluetooth)
            baud = 115200;
    }
    line.SetUp(baud);
    line.Purge();

    // The text ends at its first zero character, as a zero-terminated string does.
    const qsizetype end = job.text.indexOf(QChar(0));
    QByteArray bytes = AnsiCodec::Encode(end < 0 ? job.text : job.text.left(end));
    bytes.append('\0');

    if (!job.handheld || bytes.size() > 100)
        WriteLastJobCopy(job.copyPath, bytes);

    // Each write waits until the machine has taken its bytes, so "sent"
    // counts only what left the port.
    const WriteResult r = blocks ? WriteBlocks(line, bytes, baud, job.id, window)
                                 : WriteOnce(line, bytes.constData(), bytes.size(), baud, job.id);
    if (!r.ok && !r.stopped)
        ShowErrorLater(TransmissionFailureText(
            line.TimedOut() ? TransmissionFailure::MachineStopped : TransmissionFailure::PortLost,
            DisplayPortName(job.portName), r.sent, bytes.size()));
    line.Close();
    if (r.ok && r.sent == bytes.size())
        window.Sent(r.sent);
    release();
    return r.ok || r.stopped ? 1 : 0;
}

} // namespace

QString FlatJobPortName(const QString& port)
{
    return PortResolver::IsDevicePath(port) ? port : port.toUpper();
}

QString NormalisePortName(const QString& port)
{
    if (PortResolver::IsDevicePath(port))
        return port;
    QString name = port;
    if (!name.contains(u':'))
        name += u':';
    if (!name.contains(QLatin1String("COM")))
        name = IsHandheld() ? QStringLiteral("COM6:") : QStringLiteral("COM1:");
    if (IsHandheld())
        return name;
    QStringView rest(name);
    while (!rest.isEmpty() && (rest.front() == u'C' || rest.front() == u'O' || rest.front() == u'M'))
        rest = rest.mid(1);
    if (CAtoi(rest) >= 10) {
        name.prepend(QLatin1String("\\\\.\\"));
        while (name.endsWith(u':'))
            name.chop(1);
    }
    return name;
}

QString TransmissionFailureText(TransmissionFailure failure, const QString& port, qint64 sent, qint64 total)
{
    const bool lost = failure == TransmissionFailure::PortLost;
    const QString what =
        sent > 0 ? msg::Text(lost ? msg::kLinkLostAfter : msg::kLinkStoppedAfter).arg(port).arg(sent).arg(total)
                 : msg::Text(lost ? msg::kLinkLostBefore : msg::kLinkTookNone).arg(port).arg(total);
    const QString meaning = msg::Text(sent > 0 ? msg::kLinkPartSent : msg::kLinkNothingSent);
    return what + QStringLiteral("\n\n") + meaning;
}

void SetBluetoothPortLister(BluetoothPortLister lister) { g_bluetoothLister = std::move(lister); }

QString LastJobCopyPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(dir);
    }
    return dir + QStringLiteral("/velmor_nc.txt");
}

int RunningTransmitThreads() { return g_running.load(); }

} // namespace vm

bool SendToMachine(QString port, QString text)
{
    using namespace vm;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;

    if (DecodeReaderActive.load()) {
        DecodeReaderStopped.store(true);
        DecodeReadsLeft.store(0);
        Sleeper::Current().Pause(2000);
    }

    Profile& profile = Profile::App();
    const bool handheld = IsHandheld();
    if (handheld && port.isEmpty() && g_bluetoothLister) {
        const QStringList ports = g_bluetoothLister();
        if (!ports.isEmpty()) {
            port = ports.last();
            WriteSetting(profile, setting::Port, port);
        }
    }
    port = NormalisePortName(port);

    if (TransmitThreadId.load() != 0) {
        const QString question = msg::Text(msg::kBusyQuestion);
        if (Prompter::Current().MessageBox(question, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        TransmitThreadId.store(0);
    }

    auto job = std::make_shared<TransmitJob>();
    job->portName = port;
    job->devicePath = LoadPortResolver(profile).DevicePath(port);
    job->text = std::move(text);
    job->copyPath = LastJobCopyPath();
    job->handheld = handheld;
    if (!handheld) {
        job->portType = ReadSettingInt(profile, setting::PortType, ReadSite::TransmitThread);
        job->model = ReadSettingInt(profile, setting::Model, ReadSite::TransmitThread);
    }
    job->previous = g_lastJobDone;
    job->id = NextThreadId();
    if (job->text.size() > (handheld ? 10 : 100))
        job->waitWindow =
            OpenWaitWindow(msg::Text(msg::kTransmitting) + DisplayPortName(job->portName) + u')');

    auto done = std::make_shared<std::promise<void>>();
    g_lastJobDone = done->get_future().share();
    TransmitThreadId.store(job->id);
    StartSelfDeletingThread(
        [job, done] {
            TransmitThreadProc(*job);
            done->set_value();
        },
        g_running);
    return true;
}
