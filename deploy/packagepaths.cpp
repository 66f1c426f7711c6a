/*
 * Builds the paths of the update files and finds names on disk without regard to case.
 * ResolveRelativeNoCase walks a relative path one level at a time and asks FindEntryNoCase how
 * each level is spelled on disk. Once a level is missing, it stops asking and keeps the given
 * spelling for the rest. ResolveNoCase puts the base, with a slash, in front of that result, and
 * every package, ini and key-data path is built through it.
 */
#include "deploy/packagepaths.h"

#include "deploy/ziptarget.h"
#include "platform/programfolder.h"

namespace vm {
namespace {

// An empty path stays empty, so an empty base gives a relative result rather than one starting
// with "/".
QString WithSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString WithSuffix(const QString& updateFolder, Package package, const char* suffix)
{
    // For example, Desktop with ".lcf" looks up "vm_update.lcf", which comes back as
    // "VM_Update.lcf" if the folder spells it that way.
    return ResolveNoCase(updateFolder, PackageBaseName(package) + QLatin1String(suffix));
}

} // namespace

QString PackageBaseName(Package package)
{
    switch (package) {
    case Package::Desktop:
        return QStringLiteral("vm_update");
    case Package::Handheld:
        return QStringLiteral("tolvik_update");
    case Package::SdCard:
        return QStringLiteral("sdm_update");
    }
    // Reached only for a value outside the enum; the base name is then empty.
    return {};
}

QString PackageArchivePath(const QString& updateFolder, Package package)
{
    return WithSuffix(updateFolder, package, ".lcf");
}

QString PackageNotesPath(const QString& updateFolder, Package package)
{
    return WithSuffix(updateFolder, package, ".nfo");
}

QString PackageEntryListPath(const QString& updateFolder, Package package)
{
    return WithSuffix(updateFolder, package, ".old");
}

QString UpdateFolderOf(const QString& programFolder)
{
    // ResolveNoCase never ends its result with a separator, so the folder's trailing slash is
    // added here.
    return ResolveNoCase(programFolder, QStringLiteral("update")) + u'/';
}

QString UpdateIniPath(const QString& updateFolder)
{
    return ResolveNoCase(updateFolder, QStringLiteral("update.ini"));
}

QString ServerUpdateIniPath(const QString& updateFolder)
{
    return ResolveNoCase(updateFolder, QStringLiteral("server_update.ini"));
}

QString KeyDataArchivePath(const QString& programFolder)
{
    return ResolveNoCase(programFolder, QStringLiteral("tolvik.lcf"));
}

QString ResolveNoCase(const QString& base, const QString& relative)
{
    return WithSlash(base) + ResolveRelativeNoCase(base, relative);
}

QString ResolveRelativeNoCase(const QString& base, const QString& relative)
{
    const QString folder = WithSlash(base);
    QString path;
    const QStringList levels = SplitZipPath(relative);
    bool resolving = true;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        QString level = levels[i];
        if (resolving) {
            // "." and ".." are kept as given; any other level is looked up under the part already
            // resolved, which uses the disk's spelling.
            const QString found = level == u"." || level == u".." ? level : FindEntryNoCase(folder + path, level);
            // For example, with base "/p" and relative "Update/x.ini", where "/p/update" exists
            // but holds no x.ini, the result is "update/x.ini".
            if (found.isEmpty())
                resolving = false; // nothing below a missing level can exist
            else
                level = found;
        }
        path += level;
        // The separator goes only between levels, so the result has no trailing slash.
        if (i + 1 < levels.size())
            path += u'/';
    }
    return path;
}

bool EntryExistsNoCase(const QString& folder, const QString& name)
{
    // FindEntryNoCase receives the folder with a trailing slash, the same form
    // ResolveRelativeNoCase gives it.
    return !FindEntryNoCase(WithSlash(folder), name).isEmpty();
}

} // namespace vm
