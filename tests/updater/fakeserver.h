#pragma once
// A web folder on the disk for the updater's tests: files are fetched from a
// local folder by their name after the address, and every fetch recorded.

#include "deploy/packagesignature.h"
#include "deploy/updatemanifest.h"
#include "framework/privateprofile.h"
#include "updater/updateserver.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>

namespace updatertest {

class FolderServer : public vm::UpdateServer {
public:
    QString url = QStringLiteral("http://updates.test/web/");
    QString folder; // ending in "/"
    bool reachable = true;
    QStringList failing;  // names whose download fails
    QStringList fetched;  // names asked for, in order
    QMap<QString, qint64> limits; // the most each name was allowed to bring
    std::function<void(const QString& name)> afterFetch;

    bool IsReachable(const QString& address, vm::TransferControl* = nullptr) override
    {
        return reachable && address == url;
    }
    bool Download(const QString& address, const QString& file) override
    {
        if (!address.startsWith(url))
            return false;
        const QString name = address.mid(url.size());
        fetched << name;
        bool ok = !failing.contains(name) && QFile::exists(folder + name);
        if (ok) {
            QFile::remove(file);
            ok = QFile::copy(folder + name, file);
        }
        if (afterFetch)
            afterFetch(name);
        return ok;
    }
    bool DownloadAtMost(const QString& address, const QString& file, qint64 maxBytes,
                        vm::TransferControl* control = nullptr) override
    {
        limits[address.mid(url.size())] = maxBytes;
        return UpdateServer::DownloadAtMost(address, file, maxBytes, control);
    }
};

// Writes the web folder's manifest "server_update.ini" anew: the [Update]
// stamps given, the size and digest of each named file of the folder, and
// its signature with the secret key.
inline bool PublishManifest(const QString& web, const QList<QPair<QString, QString>>& stamps, const QStringList& files,
                            const QByteArray& secretKey)
{
    const QString manifest = web + QStringLiteral("server_update.ini");
    QFile::remove(manifest);
    for (const auto& [key, value] : stamps)
        if (!vm::WritePrivateProfileString(QStringLiteral("Update"), key, value, manifest))
            return false;
    if (!vm::DescribeFilesInManifest(manifest, web, files))
        return false;
    const QByteArray signature = vm::SignFile(manifest, secretKey);
    QFile sig(vm::SignaturePath(manifest));
    return !signature.isEmpty() && sig.open(QIODevice::WriteOnly) && sig.write(signature) == signature.size();
}

} // namespace updatertest
