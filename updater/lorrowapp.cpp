#include "updater/lorrowapp.h"

#include "deploy/installation.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programfolder.h"
#include "updater/lorrowdlg.h"
#include "updater/updateworker.h"

#include <QDir>

namespace {

// The user's own record of the newer package already told of, so that an
// installation this user cannot update is named once per package, not at
// every start.
const QString kUpdateSection = QStringLiteral("Update");
const QString kToldOutOfReach = QStringLiteral("OutOfReachTold");

// Checks the web folder without writing into the installation, and tells
// the user once of a newer package they cannot install.
void TellUpdateOutOfReach(const QString& programFolder, const QDate& released)
{
    const std::optional<QString> offered = vm::NewerUpdateOutOfReach(programFolder, QLocale(), released);
    if (!offered)
        return;
    vm::Profile& profile = vm::Profile::App();
    const QString told = QDir::cleanPath(programFolder) + u'|' + *offered;
    if (profile.GetString(kUpdateSection, kToldOutOfReach, {}) == told)
        return;
    const QString text = vm::LoadString(vm::IDS_CANNOT_UPDATE).arg(QDir::toNativeSeparators(programFolder));
    vm::Prompter::Current().MessageBox(text, {}, vm::MB_OK | vm::MB_ICONINFORMATION);
    profile.WriteString(kUpdateSection, kToldOutOfReach, told);
}

} // namespace

bool CLorrowApp::InitInstance() { return InitInstance(vm::ProgramFolder()); }

bool CLorrowApp::InitInstance(const QString& programFolder)
{
    vm::RecoverInstallation(programFolder);
    // An installation this user cannot write is one they do not update.
    if (!vm::InstallationWritable(programFolder)) {
        TellUpdateOutOfReach(programFolder, m_released);
        return false;
    }
    // One updater per installation: a second one would fetch and switch
    // over the first one's files.
    vm::UpdaterUpdateFolder(programFolder);
    vm::InstallationLock updating(programFolder, vm::InstallationLock::Kind::Updater);
    if (!updating.TryLock()) {
        if (updating.HeldElsewhere())
            vm::Prompter::Current().MessageBox(vm::LoadString(vm::IDS_ALREADY_UPDATING), {},
                                               vm::MB_OK | vm::MB_ICONINFORMATION);
        else
            TellUpdateOutOfReach(programFolder, m_released);
        return false;
    }
    if (!vm::IsUpdateServerReachable(programFolder))
        return false;
    if (!vm::IsNewerUpdateAvailable(programFolder, QLocale(), m_released))
        return false;
    CLorrowDlg dlg(programFolder);
    dlg.DoModal();
    return false;
}
