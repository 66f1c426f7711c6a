#pragma once
// Files fetched from the web folder reach the update folder only once they
// are checked: the manifest against its signature, every other file against
// the size and digest the manifest gives it. Each is downloaded into a
// staging folder of the update folder, and moved into place only when the
// caller commits, so a body cut short (with or without an announced length),
// a file that does not match, or a run given up halfway replaces nothing.

#include "deploy/updatemanifest.h"
#include "updater/updateserver.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vm {

class CheckedFetch {
public:
    // url: the web folder's address, ending in "/"; control, when given,
    // may stop a transfer under way and fails one that trickles. stage: the
    // staging folder's name in the update folder, one per fetch at a time.
    CheckedFetch(const QString& updateFolder, const QString& url, TransferControl* control = nullptr,
                 const QString& stage = QStringLiteral(".fetch/"));
    // What was fetched and not committed goes.
    ~CheckedFetch();
    CheckedFetch(const CheckedFetch&) = delete;
    CheckedFetch& operator=(const CheckedFetch&) = delete;

    // Why no manifest was taken: it did not come (or a stop ended the
    // transfer), or what came is not signed with the key.
    enum class ManifestProblem { None, NotFetched, NotSigned };

    // "server_update.ini" and its signature; the manifest only when the
    // signature is good with the key.
    std::optional<UpdateManifest> FetchManifest(const QString& publicKeyPath, ManifestProblem* problem = nullptr);
    // One file; true when it came and the manifest vouches for it. A stop
    // ends the check of what came as it ends the transfer.
    bool Fetch(const QString& name, const UpdateManifest& manifest);
    // Moves every file fetched into the update folder, replacing what is there.
    bool Commit();
    // The fetched file before it is committed.
    QString Staged(const QString& name) const { return m_stage + name; }

private:
    // At most maxBytes: a server that sends more replaces nothing.
    bool Download(const QString& name, qint64 maxBytes);

    QString m_updateFolder;
    QString m_url;
    QString m_stage;
    QStringList m_fetched;
    TransferControl* m_control;
};

} // namespace vm
