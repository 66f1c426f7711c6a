#include "updater/updateserver.h"

#include "deploy/packagesignature.h"
#include "deploy/updatemanifest.h"
#include "framework/seams.h"
#include "updater/checkedfetch.h"

#include "fakeserver.h"
#include "ziptools.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace vm;
using ziptest::ReadFile;
using ziptest::WriteFile;

namespace {

// A web folder over HTTP on the loopback: GET of a known path gives 200 and
// the body, anything else 404. A body goes with its length announced, in
// chunks, or with no length (HTTP/1.0, the closed connection ends it); it can
// be cut short by closing the connection after that many bytes of it.
class HttpFixture {
public:
    enum class Framing { Length, Chunked, None, Trickle };
    QMap<QByteArray, QByteArray> files;
    Framing framing = Framing::Length;
    qsizetype cutAfter = -1;
    // Called after each byte a trickle has sent.
    std::function<void()> onDrip;

    HttpFixture()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/web/").arg(m_server.serverPort()); }

private:
    void Answer(QTcpSocket* socket)
    {
        m_requests[socket] += socket->readAll();
        if (!m_requests[socket].contains("\r\n\r\n"))
            return;
        const QByteArray path = m_requests.take(socket).split(' ').value(1);
        const auto it = files.constFind(path);
        if (it == files.constEnd()) {
            socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body = it.value();
        const QByteArray sent = cutAfter < 0 ? body : body.left(cutAfter);
        switch (framing) {
        case Framing::Length:
            socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + sent);
            break;
        case Framing::Chunked: {
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            for (qsizetype at = 0; at < sent.size(); at += 4096) {
                const QByteArray chunk = sent.mid(at, 4096);
                socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            }
            if (cutAfter < 0)
                socket->write("0\r\n\r\n");
            break;
        }
        case Framing::None:
            socket->write("HTTP/1.0 200 OK\r\n\r\n" + sent);
            break;
        case Framing::Trickle: {
            // One byte a tenth of a second, never to the end announced.
            socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [this, socket] {
                socket->write("x");
                if (onDrip)
                    onDrip();
            });
            drip->start(100);
            return;
        }
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_requests;
};

} // namespace

TEST(UpdateServer, HttpDownloadsTheWholeFileOrLeavesTheTargetAlone)
{
    HttpFixture http;
    http.files["/web/vm_update.nfo"] = QByteArray(100000, 'n');
    QTemporaryDir dir;
    const QString target = dir.filePath("vm_update.nfo");
    ASSERT_TRUE(WriteFile(target, "old"));
    NetworkUpdateServer server(5000);

    EXPECT_TRUE(server.IsReachable(http.Url()));
    EXPECT_TRUE(server.Download(http.Url() + "vm_update.nfo", target));
    EXPECT_EQ(ReadFile(target), QByteArray(100000, 'n'));

    // A 404 brings a body too; it is not the file.
    EXPECT_FALSE(server.Download(http.Url() + "server_update.ini", dir.filePath("server_update.ini")));
    EXPECT_FALSE(QFile::exists(dir.filePath("server_update.ini")));
    EXPECT_FALSE(server.Download(http.Url() + "gone.nfo", target));
    EXPECT_EQ(ReadFile(target).size(), 100000);
}

// A server may announce or send a file longer than the update files say it
// is: the transfer stops at the limit and nothing is replaced.
TEST(UpdateServer, ADownloadStopsAtItsLimit)
{
    HttpFixture http;
    http.files["/web/vm_update.lcf"] = QByteArray(300000, 'p');
    QTemporaryDir dir;
    const QString target = dir.filePath("vm_update.lcf");
    NetworkUpdateServer server(5000);
    for (const auto framing : {HttpFixture::Framing::Length, HttpFixture::Framing::Chunked,
                               HttpFixture::Framing::None}) {
        http.framing = framing;
        const int f = static_cast<int>(framing);
        ASSERT_TRUE(WriteFile(target, "old"));
        EXPECT_FALSE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 299999)) << f;
        EXPECT_EQ(ReadFile(target), "old") << f;
        EXPECT_TRUE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 300000)) << f;
        EXPECT_EQ(ReadFile(target).size(), 300000) << f;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vm_update.lcf"});
}

// A server that cannot stop a transfer takes the file beside the target.
TEST(UpdateServer, AnyServerRefusesAFileBeyondItsLimit)
{
    class WholeFiles : public UpdateServer {
    public:
        bool IsReachable(const QString&, TransferControl*) override { return true; }
        bool Download(const QString&, const QString& file) override { return WriteFile(file, QByteArray(10, 'p')); }
    } server;
    QTemporaryDir dir;
    const QString target = dir.filePath("a.lcf");
    ASSERT_TRUE(WriteFile(target, "old"));
    EXPECT_FALSE(server.DownloadAtMost("http://x/a.lcf", target, 9));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(server.DownloadAtMost("http://x/a.lcf", target, 10));
    EXPECT_EQ(ReadFile(target), QByteArray(10, 'p'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.lcf"});
}

// A server that sends too little for too long fails the transfer; a stop
// ends one at once, whatever the server does. Neither replaces the target.
TEST(UpdateServer, ATrickleFailsAndAStopEndsTheTransfer)
{
    HttpFixture http;
    http.framing = HttpFixture::Framing::Trickle;
    http.files["/web/vm_update.lcf"] = QByteArray(100000, 'p');
    QTemporaryDir dir;
    const QString target = dir.filePath("vm_update.lcf");
    ASSERT_TRUE(WriteFile(target, "old"));
    NetworkUpdateServer server(60000);

    TransferControl slow;
    slow.windowMs = 500;
    slow.minBytes = 100;
    EXPECT_FALSE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 100000, &slow));
    EXPECT_EQ(slow.HowEnded(), TransferControl::End::TooSlow);
    EXPECT_EQ(ReadFile(target), "old");

    TransferControl stopped;
    QElapsedTimer sinceStop;
    // Stopped once the body has begun to come, as Stop or Close does.
    http.onDrip = [&] {
        if (stopped.StopRequested())
            return;
        stopped.Stop();
        sinceStop.start();
    };
    EXPECT_FALSE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 100000, &stopped));
    ::testing::Test::RecordProperty("ms_from_stop_to_end", int(sinceStop.elapsed()));
    EXPECT_EQ(stopped.HowEnded(), TransferControl::End::Stopped);
    EXPECT_EQ(ReadFile(target), "old");
    // A transfer asked to stop before it begins does not begin.
    EXPECT_FALSE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 100000, &stopped));
}

TEST(UpdateServer, ClosedPortsAndOtherSchemesAreUnreachable)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    NetworkUpdateServer server(5000);
    EXPECT_FALSE(server.IsReachable(QStringLiteral("http://127.0.0.1:%1/web/").arg(port)));
    EXPECT_FALSE(server.IsReachable("ftp://127.0.0.1/web/"));
    EXPECT_FALSE(server.IsReachable(""));
}

TEST(UpdateServer, FileAddressesServeAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("web")));
    ASSERT_TRUE(WriteFile(dir.filePath("web/a.lcf"), "package"));
    const QString url = QUrl::fromLocalFile(dir.filePath("web")).toString() + u'/';
    NetworkUpdateServer server;
    EXPECT_TRUE(server.IsReachable(url));
    EXPECT_FALSE(server.IsReachable(QUrl::fromLocalFile(dir.filePath("none")).toString() + u'/'));
    EXPECT_TRUE(server.Download(url + "a.lcf", dir.filePath("a.lcf")));
    EXPECT_EQ(ReadFile(dir.filePath("a.lcf")), "package");
    EXPECT_FALSE(server.Download(url + "b.lcf", dir.filePath("b.lcf")));
}

// A "file:" source is read no further than the file may hold: a larger
// file, a pipe and a folder are refused without being read or waited on,
// and the target stays as it was.
TEST(UpdateServer, AFileSourceStopsAtItsLimitAndTakesOnlyAPlainFile)
{
    QTemporaryDir dir;
    const QString web = dir.filePath("web") + u'/';
    ASSERT_TRUE(QDir().mkpath(web + "folder.sig"));
    ASSERT_TRUE(WriteFile(web + "fits.sig", QByteArray(64, 's')));
    {
        QFile sparse(web + "large.sig");
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(web + "pipe.sig").constData(), 0600), 0);
    const QString url = QUrl::fromLocalFile(web).toString();
    const QString target = dir.filePath("got.sig");
    NetworkUpdateServer server;
    const struct {
        const char* name;
        qint64 limit;
        bool taken;
    } cases[] = {{"fits.sig", 64, true}, {"fits.sig", 63, false}, {"large.sig", 4096, false},
                 {"pipe.sig", 4096, false}, {"folder.sig", 4096, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(target, "old"));
        EXPECT_EQ(server.DownloadAtMost(url + c.name, target, c.limit), c.taken);
        EXPECT_EQ(ReadFile(target), c.taken ? QByteArray(64, 's') : QByteArray("old"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"got.sig"});
}

// A body cut short never replaces the file before it, whatever its framing:
// the network refuses one shorter than its announced length; one in chunks
// or without a length can look whole to it when the server closes the
// connection, and is refused because it does not match the signed manifest.
TEST(UpdateServer, ABodyCutShortNeverReplacesThePreviousFile)
{
    QTemporaryDir dir;
    const QString update = dir.filePath("update") + u'/';
    const QString web = dir.filePath("web") + u'/';
    ASSERT_TRUE(QDir().mkpath(update) && QDir().mkpath(web));
    const QByteArray package = ziptest::NoiseBytes(200000, 3);
    ASSERT_TRUE(WriteFile(web + "vm_update.lcf", package));
    const SigningKeyPair keys = MakeSigningKeyPair();
    ASSERT_TRUE(WriteFile(dir.filePath("package.pub"), keys.publicKey));
    ASSERT_TRUE(updatertest::PublishManifest(web, {{"VM", "2026-12-11 15:00:00"}}, {"vm_update.lcf"}, keys.secretKey));
    const std::optional<UpdateManifest> manifest =
        UpdateManifest::Load(web + "server_update.ini", dir.filePath("package.pub"));
    ASSERT_TRUE(manifest);

    HttpFixture http;
    http.files["/web/vm_update.lcf"] = package;
    NetworkUpdateServer network(5000);
    SeamScope<UpdateServer> seam(&network);
    using Framing = HttpFixture::Framing;
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::None}) {
        SCOPED_TRACE(int(framing));
        http.framing = framing;
        ASSERT_TRUE(WriteFile(update + "vm_update.lcf", "previous"));

        http.cutAfter = 70000;
        // With its length announced, the network itself refuses the body.
        const bool refused = !network.Download(http.Url() + "vm_update.lcf", dir.filePath("direct.lcf"));
        EXPECT_TRUE(refused || framing != Framing::Length);
        {
            CheckedFetch fetch(update, http.Url());
            EXPECT_FALSE(fetch.Fetch("vm_update.lcf", *manifest));
            EXPECT_TRUE(fetch.Commit());
        }
        EXPECT_EQ(ReadFile(update + "vm_update.lcf"), "previous");

        http.cutAfter = -1;
        {
            CheckedFetch fetch(update, http.Url());
            EXPECT_TRUE(fetch.Fetch("vm_update.lcf", *manifest));
            EXPECT_EQ(ReadFile(update + "vm_update.lcf"), "previous");
            EXPECT_TRUE(fetch.Commit());
        }
        EXPECT_EQ(ReadFile(update + "vm_update.lcf"), package);
    }
    EXPECT_EQ(QDir(update).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"vm_update.lcf"});
}
