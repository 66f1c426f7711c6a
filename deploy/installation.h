#pragma once
// One installation of the programs (the folder of velmor5, key-selvik,
// tolvik5 and lorrow) is switched to a new package by one updater at a time,
// and whatever program starts in it first rolls back a switch that was cut
// short, so that no program ever runs in half an installation.

#include "platform/installationpaths.h"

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
    InstallationLock(const InstallationPaths& paths, Kind kind);
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // Takes the lock unless another holds it.
    bool TryLock();
    // Waits until the lock is free and takes it.
    bool Lock();
    void Unlock();

private:
    // Opens the lock file once and flocks it with the operation given.
    bool Take(int operation);

    QString m_path;
    int m_fd = -1;
};

// The switch of the installation's files, in its update folder.
// The tree is the program folder's.
Switchover InstallationSwitchover(TreeOps& tree, const InstallationPaths& paths);

// Run first by every program of the installation: waits while a switch is
// under way, rolls back one that was cut short, and, when no updater is
// running, clears what an interrupted one left (staging folders, fetched
// files). False when an interrupted switch could not be rolled back yet.
bool RecoverInstallation(const InstallationPaths& paths);

} // namespace vm
