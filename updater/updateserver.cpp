#include "updater/updateserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

std::atomic<UpdateServer*> g_server{nullptr};

// What is taken in at once, from a file or from the network's buffer.
constexpr qint64 kChunk = 64 * 1024;
// How often a transfer or a connection attempt looks at its control: a stop
// ends it well within a tenth of a second.
constexpr int kStopLookMs = 20;

bool StopNow(TransferControl* control)
{
    if (!control || !control->StopRequested())
        return false;
    control->SetEnded(TransferControl::End::Stopped);
    return true;
}

// A "file:" source copied in blocks: only a plain file (a pipe would wait
// for ever), and no further than maxBytes, whatever its size says. A stop
// ends it between two blocks.
bool CopyLocalAtMost(const QString& source, QSaveFile& target, qint64 maxBytes, TransferControl* control)
{
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    QByteArray chunk(qsizetype(kChunk), Qt::Uninitialized);
    for (qint64 copied = 0; ok;) {
        if (StopNow(control)) {
            ok = false;
            break;
        }
        const ssize_t n = ::read(fd, chunk.data(), std::size_t(kChunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        copied += n;
        ok = copied <= maxBytes && target.write(chunk.constData(), n) == n;
    }
    ::close(fd);
    return ok;
}

} // namespace

UpdateServer& UpdateServer::Current()
{
    static NetworkUpdateServer network;
    UpdateServer* s = g_server.load();
    return s ? *s : network;
}

UpdateServer* UpdateServer::Install(UpdateServer* server) { return g_server.exchange(server); }

bool NetworkUpdateServer::IsReachable(const QString& address, TransferControl* control)
{
    const QUrl url(address);
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).isDir();
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty() || (scheme != u"http" && scheme != u"https") || StopNow(control))
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (StopNow(control))
            loop.quit();
    });
    socket.connectToHost(url.host(), quint16(url.port(scheme == u"https" ? 443 : 80)));
    timeout.start(m_timeoutMs);
    if (control)
        watch.start(kStopLookMs);
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
}

bool UpdateServer::DownloadAtMost(const QString& url, const QString& file, qint64 maxBytes, TransferControl* control)
{
    if (control && control->StopRequested()) {
        control->SetEnded(TransferControl::End::Stopped);
        return false;
    }
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    const bool ok = Download(url, part) && QFileInfo(part).size() <= maxBytes
                    && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) == 0;
    QFile::remove(part);
    return ok;
}

bool NetworkUpdateServer::Download(const QString& url, const QString& file)
{
    return DownloadAtMost(url, file, kMaxDownloadBytes);
}

bool NetworkUpdateServer::DownloadAtMost(const QString& address, const QString& file, qint64 maxBytes,
                                         TransferControl* control)
{
    const QUrl url(address);
    if (!url.isValid())
        return false;
    if (control && control->StopRequested()) {
        control->SetEnded(TransferControl::End::Stopped);
        return false;
    }
    if (url.isLocalFile()) {
        QSaveFile target(file);
        if (target.open(QIODevice::WriteOnly) && CopyLocalAtMost(url.toLocalFile(), target, maxBytes, control))
            return target.commit();
        target.cancelWriting();
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // The bytes as the server keeps them, so that its length is theirs.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager.get(request);
    // The network holds no more than one block for us; each is written out
    // before the next is taken, so a long body never gathers in memory.
    reply->setReadBufferSize(kChunk);
    QSaveFile target(file);
    bool writeOk = target.open(QIODevice::WriteOnly);
    // A server may send without end: the transfer stops once it announces or
    // brings more than the file may hold.
    bool tooLong = false;
    qint64 received = 0;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    const auto take = [&] {
        while (!tooLong && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunk);
            if (chunk.isEmpty())
                break;
            received += chunk.size();
            if (received > maxBytes) {
                tooLong = true;
                reply->abort();
                return;
            }
            if (writeOk && target.write(chunk) != chunk.size())
                writeOk = false;
        }
    };
    QObject::connect(reply, &QIODevice::readyRead, take);
    // A stop is noticed at once, and so is a server that has sent too
    // little over the last window.
    QTimer watch;
    QElapsedTimer clock;
    clock.start();
    std::deque<std::pair<qint64, qint64>> marks{{0, 0}}; // (ms, bytes received) at each look
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!control || reply->isFinished())
            return;
        const qint64 now = clock.elapsed();
        marks.emplace_back(now, received);
        while (marks.size() > 1 && marks[1].first <= now - control->windowMs)
            marks.pop_front();
        if (control->StopRequested()) {
            control->SetEnded(TransferControl::End::Stopped);
            reply->abort();
        } else if (marks.front().first <= now - control->windowMs
                   && received - marks.front().second < control->minBytes) {
            control->SetEnded(TransferControl::End::TooSlow);
            reply->abort();
        }
    });
    if (control)
        watch.start(kStopLookMs);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    watch.stop();
    take();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool statusOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
    // A server that closes the connection may end the body early without an
    // error: the length it announced is what counts.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = !announced.isValid() || announced.toLongLong() == received;
    const bool ok = reply->error() == QNetworkReply::NoError && statusOk && writeOk && whole && !tooLong
                    && received <= maxBytes;
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    delete reply;
    if (!ok) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

} // namespace vm
