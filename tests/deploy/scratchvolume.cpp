/*
 * Backs the test volumes in two ways. ScratchVolume mounts a real tmpfs in a mount namespace of
 * the process's own, and can remount it read-only, fill it, or move it aside with MS_MOVE and back
 * again. The PlayedVolume family instead changes the answers of the installed VolumeProbe for
 * paths under root. TroubleCases lists which troubles each way can show. TroubledVolume picks one
 * way per case and sets it up when built, and a test then calls Prepare once the old files are in
 * place and Strike during the run.
 */
#include "scratchvolume.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace deploytest {
namespace {

// Paths reach the mount calls in the file-name encoding Qt uses for the file system.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Builds the tmpfs options; bytes 1048576 with entries 0 give "size=1048576,mode=0755", so a zero
// count leaves nr_inodes out.
bool MountTmpfs(const QString& folder, std::uint64_t bytes, std::uint64_t entries = 0)
{
    QByteArray options = "size=" + QByteArray::number(qulonglong(bytes)) + ",mode=0755";
    if (entries)
        options += ",nr_inodes=" + QByteArray::number(qulonglong(entries));
    return ::mount("tmpfs", Native(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

} // namespace

bool ScratchVolume::CanMount()
{
    // Worked out once on the first call and kept in a static, so the namespace is entered at most
    // once. Making "/" recursively private keeps mounts made afterwards from propagating to the
    // system's mounts.
    static const bool can = [] {
        // A namespace of this process's own: mounts made here stay here.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        // A real 64 KiB tmpfs on a throwaway folder shows that mounting is allowed; it is detached
        // at once, and the folder goes with probe.
        QTemporaryDir probe;
        if (!probe.isValid() || !MountTmpfs(probe.path(), 64 * 1024))
            return false;
        ::umount2(Native(probe.path()).constData(), MNT_DETACH);
        return true;
    }();
    return can;
}

// Undoes whichever state the volume is in: mounted at its folder, or detached at the side folder.
// MNT_DETACH lets the unmount go ahead while the held descriptor, closed after it, still points
// into the volume.
ScratchVolume::~ScratchVolume()
{
    if (m_mounted)
        ::umount2(Native(m_folder).constData(), MNT_DETACH);
    else if (m_pulled)
        ::umount2(Native(m_pulled->path()).constData(), MNT_DETACH);
    if (m_held >= 0)
        ::close(m_held);
}

// Fails without touching state when mounting is impossible or a volume is already mounted. The
// descriptor opened on the new root is what Held reads through after Detach.
bool ScratchVolume::Mount(const QString& folder, std::uint64_t bytes, std::uint64_t entries)
{
    if (!CanMount() || m_mounted || !QDir().mkpath(folder) || !MountTmpfs(folder, bytes, entries))
        return false;
    m_folder = folder;
    m_mounted = true;
    m_held = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_held >= 0;
}

// A read-only remount stops writes by every user, root included, which folder modes do not.
bool ScratchVolume::MakeReadOnly()
{
    return m_mounted
        && ::mount(nullptr, Native(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Writes 64 KiB blocks until a write comes back short or a flush fails, which on a sized tmpfs
// means the room is gone. The filler file stays, so the room stays taken.
void ScratchVolume::Fill()
{
    QFile filler(m_folder + "/filler.bin");
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(64 * 1024, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

// A remount without MS_RDONLY makes the volume writable again.
bool ScratchVolume::MakeWritable()
{
    return m_mounted && ::mount(nullptr, Native(m_folder).constData(), nullptr, MS_REMOUNT, nullptr) == 0;
}

// Only a detached volume can be put back. MS_MOVE carries it from the side folder to m_folder, and
// the emptied side folder is then released.
bool ScratchVolume::PutBack()
{
    if (m_mounted || !m_pulled
        || ::mount(Native(m_pulled->path()).constData(), Native(m_folder).constData(), nullptr, MS_MOVE, nullptr)
               != 0)
        return false;
    m_pulled.reset();
    m_mounted = true;
    return true;
}

bool ScratchVolume::Detach()
{
    // Moved aside to a folder of its own, so that it can be put back.
    auto aside = std::make_unique<QTemporaryDir>();
    // When the move fails, the side folder is dropped and the volume stays where it was.
    if (!m_mounted || !aside->isValid()
        || ::mount(Native(m_folder).constData(), Native(aside->path()).constData(), nullptr, MS_MOVE, nullptr) != 0)
        return false;
    m_pulled = std::move(aside);
    m_mounted = false;
    return true;
}

// Tries a 1 MiB tmpfs at to first. When that fails, root gives up, because write bits do not stop
// it, while an ordinary user goes on with plain folders.
bool ReadOnlyCopy(ScratchVolume& volume, const QString& from, const QString& to)
{
    const bool mounted = volume.Mount(to, 1024 * 1024);
    if (!mounted && ::geteuid() == 0)
        return false;
    // Every folder made is kept, so that their write bits can be cleared when there is no mount.
    QStringList folders{to};
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Mirrors each entry's place below from under to, so from/a/b.txt goes to to/a/b.txt.
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
            folders << target;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    // On a mount, one remount makes the whole copy read-only.
    if (mounted)
        return volume.MakeReadOnly();
    bool ok = true;
    // Each folder keeps only read and search for the owner. The loop goes on past a failure, but
    // the result reports it.
    for (const QString& folder : folders)
        ok = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner) && ok;
    return ok;
}

// Goes through the descriptor held since Mount, so it names the volume's root even after Detach
// moved it away.
QString ScratchVolume::Held() const { return QStringLiteral("/proc/self/fd/%1/").arg(m_held); }

// Being pulled out is played as a change of device: paths below root report one more than their
// real id.
std::optional<std::uint64_t> PlayedVolume::DeviceId(const QString& path)
{
    const std::optional<std::uint64_t> id = vm::VolumeProbe::System().DeviceId(path);
    if (id && pulled && path.startsWith(root))
        return *id + 1;
    return id;
}

// Counts each look below root. With pullAt 2, looks one and two see the real id, and the third
// pulls and already sees the new one; pullAt 0 pulls on the first look.
std::optional<std::uint64_t> PullingVolume::DeviceId(const QString& path)
{
    if (path.startsWith(root) && pullAt >= 0 && ++looks > pullAt)
        pulled = true;
    return PlayedVolume::DeviceId(path);
}

// Below root the room is worked out from the files there, each rounded up to whole units. A
// 100-byte file with a 4096-byte unit takes (100 + 4095) / 4096 * 4096 = 4096. The free bytes are
// the capacity less that sum, and never below zero.
std::optional<vm::VolumeRoom> SizedVolume::Room(const QString& path)
{
    std::optional<vm::VolumeRoom> room = PlayedVolume::Room(path);
    if (!room || !path.startsWith(root))
        return room;
    std::uint64_t used = 0;
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext())
        used += (std::uint64_t(files.nextFileInfo().size()) + room->unit - 1) / room->unit * room->unit;
    room->freeBytes = capacity > used ? capacity - used : 0;
    return room;
}

// A set freeBytes replaces the real figure only below root; other paths and a failed probe pass
// through unchanged.
std::optional<vm::VolumeRoom> PlayedVolume::Room(const QString& path)
{
    std::optional<vm::VolumeRoom> room = vm::VolumeProbe::System().Room(path);
    if (room && freeBytes && path.startsWith(root))
        room->freeBytes = *freeBytes;
    return room;
}

std::string TroubleCase::Name() const
{
    // Indexed by the Trouble value, so this list must keep the enum's order and length.
    static const char* const names[] = {"too small", "read-only", "filled while writing", "pulled out"};
    return std::string(names[int(trouble)]) + (real ? " (tmpfs)" : " (played)");
}

std::vector<TroubleCase> TroubleCases()
{
    std::vector<TroubleCase> cases;
    // Played cases come first, and real ones follow only where CanMount holds. A played volume
    // cannot run out of room while writing, and its read-only folders do not stop root, so those
    // pairs are left out.
    for (const bool real : {false, true}) {
        if (real && !ScratchVolume::CanMount())
            break;
        for (const Trouble t : {Trouble::TooSmall, Trouble::ReadOnly, Trouble::FilledWhileWriting, Trouble::PulledOut}) {
            // The administrator writes through any mode: only a mount stops it.
            if (!real && (t == Trouble::FilledWhileWriting || (t == Trouble::ReadOnly && ::geteuid() == 0)))
                continue;
            cases.push_back({t, real});
        }
    }
    return cases;
}

// A played case installs m_played as the probe and keeps the one it replaced for the destructor; a
// real case mounts a 1 MiB tmpfs at root.
TroubledVolume::TroubledVolume(const TroubleCase& c, const QString& root) : m_case(c), m_root(root)
{
    m_played.root = root;
    if (!c.real)
        m_previous = vm::VolumeProbe::Install(&m_played);
    m_ready = c.real ? m_volume.Mount(root, 1024 * 1024) : QDir().mkpath(root);
}

TroubledVolume::~TroubledVolume()
{
    if (!m_case.real)
        vm::VolumeProbe::Install(m_previous);
    // A played read-only folder is given back to the test's clean-up.
    QFile::setPermissions(m_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A played volume is never moved, so its files stay readable at the root itself.
QString TroubledVolume::Held() const { return m_case.real ? m_volume.Held() : m_root; }

bool TroubledVolume::Prepare()
{
    switch (m_case.trouble) {
    case Trouble::TooSmall:
        // The played probe now reports 64 KiB free below root. A real case never installs
        // m_played, so there the 1 MiB mount size is the limit.
        m_played.freeBytes = 64 * 1024;
        return true;
    case Trouble::ReadOnly: {
        if (m_case.real)
            return m_volume.MakeReadOnly();
        // Every folder below the root, and the root itself last.
        bool ok = true;
        // Prepending during the walk lists each folder before the folders above it.
        QDirIterator it(m_root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList folders;
        while (it.hasNext())
            folders.prepend(it.next());
        // Each folder keeps only read and search for the owner; a failure is remembered, but the
        // rest are still changed.
        for (const QString& folder : folders + QStringList{m_root})
            ok = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner) && ok;
        return ok;
    }
    default:
        return true;
    }
}

// TroubleCases gives FilledWhileWriting only to real volumes, so Fill always works on a mounted
// volume. PulledOut marks the played volume as pulled in both kinds, and a real one is also moved
// aside so the folder shows the disk beneath.
bool TroubledVolume::Strike()
{
    if (m_case.trouble == Trouble::FilledWhileWriting) {
        m_volume.Fill();
        return true;
    }
    if (m_case.trouble != Trouble::PulledOut)
        return true;
    m_played.pulled = true;
    return !m_case.real || m_volume.Detach();
}

} // namespace deploytest
