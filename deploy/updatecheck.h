#pragma once
// The launcher's update check: whether the handheld and SD-card packages on
// the web folder are newer than the ones last applied here, and what the
// launcher shows for it.

#include "deploy/datestamp.h"

#include <QLocale>
#include <QString>

namespace vm {

class Dialog;

// Whether a package is offered, from the stamp of its last application
// (local) and the stamp of the one on the web folder (server). A package
// never applied is always offered; with no server stamp nothing is; else it
// is offered when the server's stamp is at least one day (to the half
// second) after the local one.
bool IsUpdateDue(const QString& localStamp, const QString& serverStamp, const QLocale& locale = UserLocale());

struct UpdateCheck {
    // The launcher's m_bHandheldUpdate and m_bSDCardUpdate.
    bool handheldUpdate = false;
    bool sdCardUpdate = false;

    static constexpr int kHandheldButton = 1115;
    static constexpr int kSdCardButton = 1116;
    static constexpr int kSdCardNotice = 239;   // string: SD-card update data present
    static constexpr int kHandheldNotice = 240; // string: handheld update data present
};

// Reads [Update] Tolvik and SDM from the update folder's "update.ini" and
// "server_update.ini"; a missing file reads as empty keys. A package is
// offered only while its archive ("tolvik_update.lcf", "sdm_update.lcf")
// lies in the update folder: a fresh installation has no "update.ini", and
// without that rule it would offer both packages with nothing to apply.
UpdateCheck CheckForUpdates(const QString& updateFolder, const QLocale& locale = UserLocale());

// Shows and enables each update button of the launcher form whose package
// is offered, hides and disables the other, and repaints the form, whose
// notices follow the flags.
void ApplyUpdateCheck(const UpdateCheck& check, Dialog& form);

} // namespace vm
