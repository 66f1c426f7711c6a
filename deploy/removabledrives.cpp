/*
 * Lists mounted volumes of removable block devices, or whatever list an installed source gives
 * instead. SystemDrives keeps the mounted, ready volumes whose device is a "/dev/" node that
 * IsRemovableBlockDevice accepts. It gives each one a root ending in "/" and sorts them by root.
 * Current hands out the installed source or the built-in system one, and Install swaps the source
 * atomically.
 */
#include "deploy/removabledrives.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>

namespace vm {
namespace {

bool FlagSet(const QString& path)
{
    QFile file(path);
    // At most 8 bytes are read, and after trimming they must be exactly "1" (a file holding "1\n"
    // passes). A file that cannot be opened counts as unset.
    return file.open(QIODevice::ReadOnly) && file.read(8).trimmed() == "1";
}

class SystemDrives : public RemovableDriveSource {
public:
    std::vector<RemovableDrive> List() override
    {
        std::vector<RemovableDrive> drives;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            if (!volume.isValid() || !volume.isReady())
                continue;
            const QString device = QString::fromLocal8Bit(volume.device());
            if (!device.startsWith(QStringLiteral("/dev/")) || !IsRemovableBlockDevice(device))
                continue;
            QString root = volume.rootPath();
            if (!root.endsWith(u'/'))
                root += u'/';
            drives.push_back({root, volume.name()});
        }
        // Sorting by root makes two listings of the same drives equal, whatever order the system
        // reports them in.
        std::sort(drives.begin(), drives.end(),
                  [](const RemovableDrive& a, const RemovableDrive& b) { return a.root < b.root; });
        return drives;
    }
};

// Null means the built-in system source is used.
std::atomic<RemovableDriveSource*> g_source{nullptr};

} // namespace

bool IsRemovableBlockDevice(const QString& device, const QString& sysBlockFolder)
{
    // "/dev/disk/by-label/CARD" and the like lead to the real node.
    const QFileInfo node(device);
    // A link is followed to its node, so "/dev/disk/by-label/CARD" pointing at "/dev/sdb1" yields
    // the name "sdb1".
    const QString name = QFileInfo(node.isSymLink() ? node.canonicalFilePath() : device).fileName();
    if (name.isEmpty())
        return false;
    if (name.startsWith(QStringLiteral("mmcblk")))
        return true;
    // For "sdb1" this is "/sys/class/block/sdb1", and its flag is the "removable" file inside.
    const QString folder = sysBlockFolder + u'/' + name;
    if (FlagSet(folder + QStringLiteral("/removable")))
        return true;
    // A partition has no flag of its own; its disk is the folder above it.
    const QString real = QFileInfo(folder).canonicalFilePath();
    // A partition's canonical folder sits inside its disk's folder and holds a "partition" file.
    // For example, ".../sdb/sdb1" has its flag read from ".../sdb/removable".
    return !real.isEmpty() && QFile::exists(real + QStringLiteral("/partition"))
        && FlagSet(QFileInfo(real).path() + QStringLiteral("/removable"));
}

RemovableDriveSource& RemovableDriveSource::Current()
{
    static SystemDrives system;
    RemovableDriveSource* s = g_source.load();
    return s ? *s : system;
}

// The previous source is returned so the caller can put it back afterwards.
RemovableDriveSource* RemovableDriveSource::Install(RemovableDriveSource* source) { return g_source.exchange(source); }

} // namespace vm
