/*
 * Lets programs find and message each other's windows through a per-user folder. Each
 * ProgramWindow listens on a local socket "<key>.sock" and writes a JSON "<key>.window" file with
 * its title, user value, pid and class. EnumProgramWindows reads those files. The three client
 * calls connect to a window's socket and write one request line, and Send and text requests read
 * one answer line. Each connection carries a single request, which the window answers before
 * disconnecting.
 */
#include "platform/programwindows.h"

#include "platform/filebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace vm {
namespace {

// Caps request lines and numeric answers. A peer that sends more than this without a newline is
// cut off.
constexpr qsizetype kMaxLine = 256; // longer requests are dropped
constexpr int kConnectMs = 1000;

QMutex g_folderMutex;
QString g_folder;
std::atomic<int> g_serial{0};

QString DefaultFolder()
{
    // Falls back to the temporary folder only when no runtime location is known.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/velmor-windows");
}

// The folder, made and kept private to the user.
bool PrepareFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Applied on every call, so a folder that already existed is narrowed to the owner too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString SocketPath(const QString& folder, const QString& key) { return folder + u'/' + key + QStringLiteral(".sock"); }
QString InfoPath(const QString& folder, const QString& key) { return folder + u'/' + key + QStringLiteral(".window"); }

bool ProcessAlive(qint64 pid)
{
    // A number past a process number would wrap into another (-1 is every
    // process) when narrowed.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists under another user, so
    // it still counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// "P msg w l" (posted), "S msg w l" (sent) or "T item 0 0" (text asked for).
struct Request {
    bool sent = false;
    bool text = false;
    int message = 0;
    qint64 wParam = 0, lParam = 0;
};

// A text answer is one line: UTF-8, percent-encoded.
constexpr qsizetype kMaxTextReply = 64 * 1024;

std::optional<Request> ParseRequest(const QByteArray& line)
{
    // Exactly four space-separated fields are accepted, as in "S 273 5 0". Two spaces in a row
    // make an empty field, which fails to parse and drops the line.
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 4 || (parts[0] != "P" && parts[0] != "S" && parts[0] != "T"))
        return std::nullopt;
    Request r;
    bool ok1 = false, ok2 = false, ok3 = false;
    r.sent = parts[0] == "S";
    r.text = parts[0] == "T";
    r.message = parts[1].toInt(&ok1);
    r.wParam = parts[2].toLongLong(&ok2);
    r.lParam = parts[3].toLongLong(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    return r;
}

QByteArray RequestLine(bool sent, int message, qint64 wParam, qint64 lParam)
{
    // Only P and S lines are built here. GetWindowItemText writes its T line itself.
    return QByteArray(sent ? "S " : "P ") + QByteArray::number(message) + ' ' + QByteArray::number(wParam) + ' ' +
           QByteArray::number(lParam) + '\n';
}

// Keys are made by ProgramWindow; anything else in the folder is not ours.
bool IsKey(const QString& key)
{
    // Keys are only digits and one hyphen, so a key never holds a slash or dot, and the socket and
    // info paths stay inside the folder.
    static const QRegularExpression re(QStringLiteral("^[0-9]+-[0-9]+$"));
    return re.match(key).hasMatch();
}

bool Connect(QLocalSocket& socket, const ProgramWindowInfo& window)
{
    if (!IsKey(window.key))
        return false;
    socket.connectToServer(SocketPath(ProgramWindow::Folder(), window.key));
    // Blocks for at most kConnectMs. A registration whose program has gone usually fails here.
    return socket.waitForConnected(kConnectMs);
}

bool Write(QLocalSocket& socket, const QByteArray& line)
{
    socket.write(line);
    // Loops until everything has been handed to the socket. Any wait of kConnectMs that moves no
    // byte ends the write with false.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kConnectMs))
            return false;
    return true;
}

} // namespace

QString ProgramWindow::Folder()
{
    QMutexLocker lock(&g_folderMutex);
    // An empty folder means the default. Because the read happens under the mutex, a concurrent
    // UseFolder is seen either wholly or not at all.
    return g_folder.isEmpty() ? DefaultFolder() : g_folder;
}

void ProgramWindow::UseFolder(const QString& folder)
{
    QMutexLocker lock(&g_folderMutex);
    g_folder = folder;
}

ProgramWindow::ProgramWindow(const QString& title, quint32 userData, QObject* parent, const QString& className)
    : QObject(parent), m_title(title), m_userData(userData), m_className(className), m_folder(Folder())
{
    // m_folder was fixed at construction, so a later UseFolder does not move this registration,
    // and the destructor cleans the same folder. On any failure below, m_key stays empty and the
    // window works unregistered.
    if (!PrepareFolder(m_folder))
        return;
    // The pid plus a per-process serial: the third window of process 4120 gets "4120-3".
    const QString key = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind under the same path would make listen fail, so it is removed
    // first.
    QLocalServer::removeServer(SocketPath(m_folder, key));
    if (!m_server->listen(SocketPath(m_folder, key))) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ProgramWindow::Accept);
    // Set only after listening succeeds. WriteInfo, the destructor and IsRegistered all treat an
    // empty key as unregistered.
    m_key = key;
    WriteInfo();
}

ProgramWindow::~ProgramWindow()
{
    if (m_key.isEmpty())
        return;
    // The info file is removed before the socket closes, so a fresh listing stops finding the
    // window before its socket goes.
    QFile::remove(InfoPath(m_folder, m_key));
    m_server->close(); // removes the socket file
}

void ProgramWindow::SetTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    WriteInfo();
}

void ProgramWindow::WriteInfo()
{
    if (m_key.isEmpty())
        return;
    QJsonObject o;
    o[QStringLiteral("title")] = m_title;
    // Stored as a 64-bit number so the full unsigned 32-bit range survives the JSON round trip.
    o[QStringLiteral("userData")] = static_cast<qint64>(m_userData);
    o[QStringLiteral("pid")] = QCoreApplication::applicationPid();
    o[QStringLiteral("class")] = m_className;
    // QSaveFile writes a temporary file and commits it by renaming, so a reader sees the old or
    // the new contents, not a half-written file.
    QSaveFile file(InfoPath(m_folder, m_key));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void ProgramWindow::Accept()
{
    // Takes every pending connection. Each gets its own readyRead handler that serves one request
    // line.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The QPointer turns null once the socket is deleted, which can happen through deleteLater
        // after disconnected, even while the handler below is running.
        connect(socket, &QLocalSocket::readyRead, this, [this, guard = QPointer<QLocalSocket>(socket)] {
            // Waits for a whole line. More than kMaxLine bytes without a newline aborts the
            // connection instead of buffering further.
            if (!guard || !guard->canReadLine()) {
                if (guard && guard->bytesAvailable() > kMaxLine)
                    guard->abort();
                return;
            }
            const std::optional<Request> r = ParseRequest(guard->readLine(kMaxLine + 1));
            // Drops the readyRead connection to this window before any handler runs, so bytes
            // after the first line are ignored. The disconnected-to-deleteLater connection is
            // kept, because its receiver is the socket itself.
            guard->disconnect(this);
            if (!r) {
                guard->abort();
                return;
            }
            if (r->text) {
                const QString text = m_textHandler ? m_textHandler(r->message) : QString();
                // Percent-encoding keeps newlines in the text from ending the answer early. The
                // encoded form is capped at kMaxTextReply bytes, so a long text arrives cut.
                guard->write(text.toUtf8().toPercentEncoding().left(kMaxTextReply) + '\n');
                guard->flush();
                guard->disconnectFromServer();
                return;
            }
            // Posted messages run through the handler too, but only a sent message gets its result
            // written back. With no handler set, the result is 0.
            const qint64 result = m_handler ? m_handler(r->message, r->wParam, r->lParam) : 0;
            // The handler may have closed the window; the socket may be gone.
            if (guard && r->sent) {
                guard->write(QByteArray::number(result) + '\n');
                guard->flush();
            }
            if (guard)
                guard->disconnectFromServer();
        });
    }
}

std::vector<ProgramWindowInfo> EnumProgramWindows()
{
    const QString folder = ProgramWindow::Folder();
    std::vector<ProgramWindowInfo> windows;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.window")}, QDir::Files);
    for (const QString& file : files) {
        // Seven characters is the length of ".window".
        const QString key = file.chopped(7);
        if (!IsKey(key))
            continue;
        QByteArray bytes;
        // An entry that cannot be read is skipped but left in place.
        if (ReadPlainFile(InfoPath(folder, key), 64 * 1024, bytes) != FileRead::Ok)
            continue;
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        ProgramWindowInfo info;
        info.key = key;
        info.title = o.value(QStringLiteral("title")).toString();
        info.userData = static_cast<quint32>(o.value(QStringLiteral("userData")).toInteger());
        info.processId = o.value(QStringLiteral("pid")).toInteger();
        // A registration without a class keeps the struct's default frame class.
        if (const QString className = o.value(QStringLiteral("class")).toString(); !className.isEmpty())
            info.className = className;
        // A pid that is not a live process marks a stale registration, and both of its files are
        // removed.
        if (!ProcessAlive(info.processId)) {
            QFile::remove(InfoPath(folder, key));
            QFile::remove(SocketPath(folder, key));
            continue;
        }
        windows.push_back(info);
    }
    return windows;
}

bool PostWindowMessage(const ProgramWindowInfo& window, int message, qint64 wParam, qint64 lParam)
{
    QLocalSocket socket;
    if (!Connect(socket, window))
        return false;
    // True only means the line was written; whether the window handled it is not known.
    const bool written = Write(socket, RequestLine(false, message, wParam, lParam));
    socket.disconnectFromServer();
    return written;
}

std::optional<qint64> SendWindowMessage(const ProgramWindowInfo& window, int message, qint64 wParam, qint64 lParam,
                                        int timeoutMs)
{
    QLocalSocket socket;
    if (!Connect(socket, window) || !Write(socket, RequestLine(true, message, wParam, lParam)))
        return std::nullopt;
    // Each wait may last up to timeoutMs, so when bytes trickle in, the total wait can exceed
    // timeoutMs. An overlong answer without a newline gives nothing.
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kMaxLine || !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    bool ok = false;
    // An answer that is not a number gives nothing.
    const qint64 result = socket.readLine(kMaxLine + 1).trimmed().toLongLong(&ok);
    socket.disconnectFromServer();
    if (!ok)
        return std::nullopt;
    return result;
}

std::optional<QString> GetWindowItemText(const ProgramWindowInfo& window, int item, int timeoutMs)
{
    QLocalSocket socket;
    if (!Connect(socket, window) || !Write(socket, QByteArray("T ") + QByteArray::number(item) + " 0 0\n"))
        return std::nullopt;
    while (!socket.canReadLine()) {
        // When the window closes the connection without a line, waitForReadyRead fails and the
        // result is nothing.
        if (socket.bytesAvailable() > kMaxTextReply + 1 || !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    const QByteArray line = socket.readLine(kMaxTextReply + 2).trimmed();
    socket.disconnectFromServer();
    // An empty line decodes to an empty text, which is a real answer and differs from nothing.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line));
}

} // namespace vm
