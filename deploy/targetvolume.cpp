/*
 * Answers device-id and free-room questions through a replaceable probe: an atomic pointer holds
 * an installed probe, else a static one built on lstat and statvfs is used. PinnedVolume takes the
 * root's device id at construction and compares it again later; RoomNeeded gives the bytes to
 * weigh against a probe's room.
 */
#include "deploy/targetvolume.h"

#include <QFile>

#include <atomic>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace vm {
namespace {

class SystemProbe : public VolumeProbe {
public:
    std::optional<std::uint64_t> DeviceId(const QString& path) override
    {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return std::nullopt;
        return std::uint64_t(st.st_dev);
    }
    std::optional<VolumeRoom> Room(const QString& path) override
    {
        struct statvfs vfs {};
        if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
            return std::nullopt;
        VolumeRoom room;
        // Free blocks are counted in f_frsize; a zero falls back to f_bsize, then 4096, so the
        // unit is never zero.
        const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
        room.unit = unit ? unit : 4096;
        room.freeBytes = std::uint64_t(vfs.f_bavail) * room.unit;
        if (vfs.f_files > 0)
            room.freeEntries = std::uint64_t(vfs.f_favail);
        return room;
    }
};

std::atomic<VolumeProbe*> g_probe{nullptr};

} // namespace

VolumeProbe& VolumeProbe::System()
{
    static SystemProbe system;
    return system;
}

VolumeProbe& VolumeProbe::Current()
{
    VolumeProbe* p = g_probe.load();
    return p ? *p : System();
}

VolumeProbe* VolumeProbe::Install(VolumeProbe* probe) { return g_probe.exchange(probe); }

PinnedVolume::PinnedVolume(const QString& root) : m_root(root), m_device(VolumeProbe::Current().DeviceId(root)) {}

bool PinnedVolume::StillThere() const
{
    return m_device && VolumeProbe::Current().DeviceId(m_root) == m_device;
}

std::uint64_t RoomNeeded(const std::vector<std::uint64_t>& sizes, std::uint64_t unit)
{
    if (unit == 0)
        unit = 1;
    std::uint64_t total = 0;
    for (std::uint64_t size : sizes)
        total += (size + unit - 1) / unit * unit + unit;
    return total;
}

} // namespace vm
