#include "updater/updateserver.h"

#include "ziptools.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::WriteFile;

namespace {

// A web folder over HTTP/1.0 on the loopback: GET of a known path gives 200
// and the body, anything else 404.
class HttpFixture {
public:
    QMap<QByteArray, QByteArray> files;
    bool announceLength = true;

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
        const QByteArray body = it == files.constEnd() ? QByteArray("missing") : it.value();
        const QByteArray length =
            announceLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : QByteArray();
        socket->write((it == files.constEnd() ? "HTTP/1.0 404 Not Found\r\n" : "HTTP/1.0 200 OK\r\n") + length
                      + "\r\n" + body);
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
    for (const bool announced : {true, false}) {
        http.announceLength = announced;
        ASSERT_TRUE(WriteFile(target, "old"));
        EXPECT_FALSE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 299999)) << announced;
        EXPECT_EQ(ReadFile(target), "old") << announced;
        EXPECT_TRUE(server.DownloadAtMost(http.Url() + "vm_update.lcf", target, 300000)) << announced;
        EXPECT_EQ(ReadFile(target).size(), 300000) << announced;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vm_update.lcf"});
}

// A server that cannot stop a transfer takes the file beside the target.
TEST(UpdateServer, AnyServerRefusesAFileBeyondItsLimit)
{
    class WholeFiles : public UpdateServer {
    public:
        bool IsReachable(const QString&) override { return true; }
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
