#pragma once
// The SD-card upgrade's worker: card by card, the package "sdm_update.lcf"
// is written into the root of the dialog's first selected drive, each file
// logged, and the card then cleaned of what the package no longer holds
// (erase mode: everything else; update mode: what the last run's entry list
// names).

#include "deploy/deploymentview.h"
#include "deploy/makerfilter.h"

#include "deploy/datestamp.h"

#include <QLocale>
#include <QHash>
#include <QSet>
#include <QString>

namespace vm {

class PinnedVolume;
class WorkerRun;

// The dialog as the worker sees it. The drive list is read afresh at each
// card, since the operator may change the selection during a run.
class SdUpgradeView : public DeploymentView {
public:
    // The root of the first selected drive, empty when none is selected.
    virtual QString FirstSelectedDrive() = 0;
    virtual void DeselectFirstSelectedDrive() = 0;
};

struct SdUpgradeJob {
    QString updateFolder;  // ending in "/"
    QString programFolder; // holds the key the package is checked against
    bool erase = false;
    // Read on the user-interface thread when the run starts, right after the
    // operator confirmed them.
    FavoriteMakers makers;
    QLocale locale = UserLocale(); // of the date stamps
};

// Strings of the SD-card upgrade.
enum : int {
    IDS_SD_ASK_START = 216,
    IDS_SD_COMPLETED = 217,
    IDS_SD_CANCELLED = 218,
    IDS_SD_START = 219,
    IDS_SD_STOP = 220,
    IDS_SD_NOT_SIGNED = 260,
    IDS_SD_NO_ROOM = 261,
    IDS_SD_REMOVED = 262,
    IDS_SD_CANNOT_WRITE = 263,
    IDS_SD_REMOVED_CLEANING = 271,
    IDS_SD_ERASE_FIRST = 273,
    IDS_SD_MIXED = 281,
    IDS_SD_OLD_LEFT = 282,
    IDS_SD_ERASED_BEFORE = 283,
    IDS_SD_NO_ENTRIES = 284,
};

// Whether anything named "_startup" (in any letter case) is in the root.
bool HasStartupMarker(const QString& root);

// What the cleaning after a card's switch leaves: the files the new package
// brought, and everything once the card is no longer the one pinned. A name
// that differs from a new file's only in letter case is that file on a card
// that compares names without regard to case (it is then the same file).
class SdCleaning {
public:
    SdCleaning(const QString& root, const PinnedVolume* volume) : m_root(root), m_volume(volume) {}
    // A file the switch put in place ("/" between levels).
    void Keep(const QString& relative);
    bool Keeps(const QString& relative) const;
    bool OnCard() const;

private:
    QString m_root;
    const PinnedVolume* m_volume;
    QSet<QString> m_kept;
    QHash<QString, QStringList> m_folded; // case-folded name -> kept names
};

// The cleaning of update mode: deletes what the last run's entry list names
// below the root (one row each) and then the folders that have become empty.
void DeleteOldSdFiles(SdUpgradeView& view, const QString& root, const QStringList& lines, const SdCleaning& cleaning);
// The cleaning of erase mode: everything below the root.
void EraseSdCard(SdUpgradeView& view, const QString& root, const SdCleaning& cleaning);

// The whole run, on the calling thread. Card by card, the package (checked
// once against its signature) is written beside the card's files, switched
// in, and only then is what it replaces deleted; a card that fails or is
// stopped is left as it was, without a stamp, and ends the run with a
// message saying what failed. Stops after the file being written once the
// run is asked to; ends with the run idle and not stopped; returns 1.
int SdUpgradeThreadProc(SdUpgradeView& view, const SdUpgradeJob& job, WorkerRun& run);

} // namespace vm
