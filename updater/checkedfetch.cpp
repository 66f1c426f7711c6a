/*
 * Downloads files from the web folder into a staging folder, accepts each one only after a check,
 * and moves the accepted ones into the update folder on Commit. Both the constructor and the
 * destructor delete the stage, so each fetch starts from an empty stage and leaves nothing behind.
 * FetchManifest has to succeed before Fetch can be given a manifest. Each accepted name joins
 * m_fetched, which Commit walks and then clears.
 */
#include "updater/checkedfetch.h"

#include "deploy/packagepaths.h"
#include "deploy/packagesignature.h"
#include "deploy/zipentry.h"
#include "updater/updateserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace vm {
namespace {

const QString kManifest = QStringLiteral("server_update.ini");

} // namespace

CheckedFetch::CheckedFetch(const QString& updateFolder, const QString& url, TransferControl* control,
                           const QString& stage)
    : m_updateFolder(updateFolder), m_url(url), m_stage(updateFolder + stage), m_control(control)
{
    QDir(m_stage).removeRecursively();
}

CheckedFetch::~CheckedFetch() { QDir(m_stage).removeRecursively(); }

bool CheckedFetch::Download(const QString& name, qint64 maxBytes)
{
    // A name that would land outside the update folder is not fetched.
    if (name.isEmpty() || IsUnsafeZipName(name) || m_url.isEmpty())
        return false;
    const QString target = m_stage + name;
    // The name may hold subfolders, so the target's parent folders are created first.
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QFile::remove(target);
    return UpdateServer::Current().DownloadAtMost(m_url + name, target, maxBytes, m_control);
}

std::optional<UpdateManifest> CheckedFetch::FetchManifest(const QString& publicKeyPath, ManifestProblem* problem)
{
    const QString signature = SignaturePath(kManifest);
    ManifestProblem why = ManifestProblem::None;
    std::optional<UpdateManifest> manifest;
    // The signature comes first, and both downloads are capped at kMaxManifestBytes. A manifest
    // whose signature fails is refused by Load. Only a verified pair joins m_fetched.
    if (!Download(signature, kMaxManifestBytes) || !Download(kManifest, kMaxManifestBytes))
        why = ManifestProblem::NotFetched;
    else if (!(manifest = UpdateManifest::Load(m_stage + kManifest, publicKeyPath)))
        why = ManifestProblem::NotSigned;
    else
        m_fetched << signature << kManifest;
    if (problem)
        *problem = why;
    return manifest;
}

bool CheckedFetch::Fetch(const QString& name, const UpdateManifest& manifest)
{
    // The manifest's size is what may come; a file it does not name is not fetched.
    const std::optional<ManifestFile> announced = manifest.File(name);
    if (!announced || !Download(name, announced->size))
        return false;
    const TransferControl* control = m_control;
    // The stop test copies the control pointer rather than capturing this, and lets a stop cut the
    // digest check short. A file that fails the check is deleted so Commit cannot move it.
    if (!manifest.Vouches(name, m_stage + name, [control] { return control && control->StopRequested(); })) {
        QFile::remove(m_stage + name);
        return false;
    }
    m_fetched << name;
    return true;
}

bool CheckedFetch::Commit()
{
    bool ok = true;
    for (const QString& name : std::as_const(m_fetched)) {
        const QString target = ResolveNoCase(m_updateFolder, name);
        // `&& ok` comes last so every file is still tried after one fails; the result is false if
        // any move failed.
        ok = QDir().mkpath(QFileInfo(target).path())
             && std::rename(QFile::encodeName(m_stage + name).constData(), QFile::encodeName(target).constData()) == 0
             && ok;
    }
    // The list is cleared even after a failure, so a second Commit moves nothing.
    m_fetched.clear();
    return ok;
}

} // namespace vm
