#pragma once
// One installation of the programs (the folder of velmor5, key-selvik,
// tolvik5 and lorrow) is switched to a new package by one updater at a time,
// and whatever program starts in it first rolls back a switch that was cut
// short, so that no program ever runs in half an installation.

#include <QString>

namespace vm {

class Switchover;
class TreeOps;

// An advisory lock on a file of the installation's update folder, released
// when the object goes (or the process ends, however it ends).
class InstallationLock {
public:
    enum class Kind {
        Updater, // held by an updater for its whole run
        Switch,  // held while the installation's files are switched
    };
    InstallationLock(const QString& programFolder, Kind kind);
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // Takes the lock unless another holds it. A user who cannot write the
    // installation takes a lock file that is there through a read-only
    // handle, so that such a user's programs still wait for a switch under
    // way; where there is no lock file and none can be made, no one holds
    // the lock and it is not taken either.
    bool TryLock();
    // Waits until the lock is free and takes it.
    bool Lock();
    void Unlock();
    // After a lock not taken: whether another holds it, rather than there
    // being no lock file to take.
    bool HeldElsewhere() const { return m_heldElsewhere; }

private:
    // Opens the lock file once and flocks it with the operation given.
    bool Take(int operation);

    QString m_path;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

// Whether this user can write the installation: its folder and its update
// folder, where there is one. An updater that cannot does not update it.
bool InstallationWritable(const QString& programFolder);

// The switch of the installation's files, in its update folder.
Switchover InstallationSwitchover(TreeOps& tree, const QString& programFolder);
// The switch of a handheld installation's files, in that installation's own
// folder (written there over the device by the desktop program).
Switchover HandheldSwitchover(TreeOps& tree);

// Run first by every program of the installation: waits while a switch is
// under way, rolls back one that was cut short (the handheld's switch of
// the folder too) or finishes its clean-up, and, when no updater is
// running, clears what an interrupted one left (staging folders, fetched
// files). False when that could not be done yet; the operator is told why
// (a journal not acted on, a folder that cannot be written).
bool RecoverInstallation(const QString& programFolder);

} // namespace vm
