#pragma once
// A web folder on the disk for the updater's tests: files are fetched from a
// local folder by their name after the address, and every fetch recorded.

#include "updater/updateserver.h"

#include <QFile>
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
    std::function<void(const QString& name)> afterFetch;

    bool IsReachable(const QString& address) override { return reachable && address == url; }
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
};

} // namespace updatertest
