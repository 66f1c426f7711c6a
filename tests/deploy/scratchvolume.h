#pragma once
// Targets a test can fill, make read-only or pull away while a deployment
// runs. Where the test process may mount, a real small tmpfs, mounted in a
// mount namespace of the process's own (nothing reaches the system's mount
// table, and it goes with the process). Where it may not, the volume is
// played through the deployment's VolumeProbe: its room and its device id
// are what the test says.

#include "deploy/targetvolume.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace deploytest {

class ScratchVolume {
public:
    ScratchVolume() = default;
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    // Whether this process can mount its own volumes.
    static bool CanMount();

    // A tmpfs of that many bytes at folder (made when missing), holding at
    // most that many files and folders when given (the root is one).
    bool Mount(const QString& folder, std::uint64_t bytes, std::uint64_t entries = 0);
    bool MakeReadOnly();
    bool MakeWritable();
    // Takes up whatever room is left on the volume.
    void Fill();
    // Takes the volume away as a card pulled out whose mount point stays:
    // from now on the folder is the plain folder of the disk beneath. The
    // volume stays readable at Held().
    bool Detach();
    // Puts a detached volume back at its folder, as a card put back in.
    bool PutBack();
    // The volume's root, ending in "/", readable also after Detach.
    QString Held() const;

private:
    QString m_folder;
    int m_held = -1;
    bool m_mounted = false;
    std::unique_ptr<QTemporaryDir> m_pulled; // where a pulled volume lies meanwhile
};

// A copy of the folder from at to that this process cannot write: on a volume
// made read-only, which root honours too; where this process may not mount
// one, in folders without their write bits, which only an ordinary user
// honours. False when neither holds.
bool ReadOnlyCopy(ScratchVolume& volume, const QString& from, const QString& to);

// A volume played through the probe: the real answers, except the room when
// set, and another device id for paths below root once pulled.
class PlayedVolume : public vm::VolumeProbe {
public:
    QString root;
    std::optional<std::uint64_t> freeBytes;
    bool pulled = false;

    std::optional<std::uint64_t> DeviceId(const QString& path) override;
    std::optional<vm::VolumeRoom> Room(const QString& path) override;
};

// A volume pulled out at a moment counted in looks: once its device id has
// been asked for `pullAt` times below the root, it is gone until put back.
class PullingVolume : public PlayedVolume {
public:
    int pullAt = -1; // never
    int looks = 0;
    std::optional<std::uint64_t> DeviceId(const QString& path) override;
    void PutBack()
    {
        pulled = false;
        pullAt = -1;
    }
};

// A volume of a fixed size: the room left is its capacity less what its
// files take, each in whole allocation units.
class SizedVolume : public PlayedVolume {
public:
    std::uint64_t capacity = 0;
    std::optional<vm::VolumeRoom> Room(const QString& path) override;
};

// What goes wrong with a deployment's target: no room for the package, a
// read-only volume, the room running out while the package goes in, or the
// volume pulled out halfway (its mount point left behind on the disk).
enum class Trouble { TooSmall, ReadOnly, FilledWhileWriting, PulledOut };

struct TroubleCase {
    Trouble trouble;
    bool real; // a real tmpfs, else played through the probe
    std::string Name() const;
};

// Each trouble played, and each on a real volume too where this process may
// mount one; a trouble only a real volume can show (the room running out,
// a read-only volume for the administrator) only there.
std::vector<TroubleCase> TroubleCases();

// A target folder in one trouble, for the time of the object: its volume is
// mounted (or played, the probe installed) when built.
class TroubledVolume {
public:
    TroubledVolume(const TroubleCase& c, const QString& root);
    ~TroubledVolume();
    bool Ready() const { return m_ready; }
    // Where the volume's files can still be read, also once pulled out.
    QString Held() const;
    // Once the old files are in place: makes the volume small or read-only.
    bool Prepare();
    // During the run: fills the volume or pulls it out.
    bool Strike();

private:
    TroubleCase m_case;
    QString m_root;
    ScratchVolume m_volume;
    PlayedVolume m_played;
    vm::VolumeProbe* m_previous = nullptr;
    bool m_ready = false;
};

} // namespace deploytest
