#pragma once
// The volume a deployment writes to. Its device id is taken when the run
// starts, so that a card pulled out while its mount point stays (the folder
// then lies on the computer's own disk) is noticed before the next file; and
// the room left on it is known before anything is erased. Tests install a
// probe of their own where they cannot make a real small or vanishing volume.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vm {

struct VolumeRoom {
    std::uint64_t freeBytes = 0; // what an ordinary writer may still use
    std::uint64_t unit = 4096;   // allocation unit: every file takes whole units
    // Files and folders an ordinary writer may still make, where the volume
    // counts them (a card's FAT does not).
    std::optional<std::uint64_t> freeEntries;
};

class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    // The device id of the file system that holds the path, not following a
    // last link; none when the path cannot be read.
    virtual std::optional<std::uint64_t> DeviceId(const QString& path) = 0;
    virtual std::optional<VolumeRoom> Room(const QString& path) = 0;

    // The installed probe; by default the system's.
    static VolumeProbe& Current();
    static VolumeProbe& System();
    static VolumeProbe* Install(VolumeProbe* probe);
};

// A target folder held to the volume it lay on when pinned.
class PinnedVolume {
public:
    explicit PinnedVolume(const QString& root);
    // Whether the root could be read when pinned.
    bool IsPinned() const { return m_device.has_value(); }
    // Whether the root still lies on that volume.
    bool StillThere() const;
    const QString& Root() const { return m_root; }

private:
    QString m_root;
    std::optional<std::uint64_t> m_device;
};

// Bytes files of these sizes take on a volume, each rounded up to whole
// allocation units and one unit more for its folder entry.
std::uint64_t RoomNeeded(const std::vector<std::uint64_t>& sizes, std::uint64_t unit);

} // namespace vm
