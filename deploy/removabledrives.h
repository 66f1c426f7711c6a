#pragma once
// Removable drives as the SD-card upgrade lists them. A "drive" here is a
// mounted volume of a removable block device (a card reader, a USB stick, an
// SD slot); its root is the mount point with a trailing "/". Tests install a
// source of their own.

#include <QString>

#include <vector>

namespace vm {

struct RemovableDrive {
    QString root;  // mount point, ending in "/"
    QString label; // volume label, empty when it has none
    bool operator==(const RemovableDrive&) const = default;
};

class RemovableDriveSource {
public:
    virtual ~RemovableDriveSource() = default;
    // The removable drives now mounted, in a stable order.
    virtual std::vector<RemovableDrive> List() = 0;

    // The installed source; by default the system's mounted volumes.
    static RemovableDriveSource& Current();
    // Installs a source (nullptr restores the system's); returns the previous.
    static RemovableDriveSource* Install(RemovableDriveSource* source);
};

// Whether the kernel counts a block device (such as "/dev/sdb1") as
// removable: its own "removable" flag in the block class folder, or that of
// the disk holding the partition; memory cards on an MMC bus ("mmcblk")
// always count.
bool IsRemovableBlockDevice(const QString& device, const QString& sysBlockFolder = QStringLiteral("/sys/class/block"));

} // namespace vm
