// The updater's work without its window, for scripts that interrupt real
// runs: starts as the updater starts (an interrupted switch undone, one
// updater per installation), answers Yes, and installs what the web folder
// named in the installation's "update.ini" offers. Exit code 0 installed,
// 1 nothing to install, 2 the run failed or stopped, 3 another updater runs.
//
//   update-driver <program folder> [--released YYYY-MM-DD]

#include "deploy/installation.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/edition.h"
#include "resources/updater/updater.h"
#include "tests/deploy/recordingview.h"
#include "tests/support/fakes.h"
#include "updater/updaterun.h"
#include "updater/updateworker.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {

class DriverView : public deploytest::RecordingView<vm::UpdaterView> {
public:
    int ended = 0;
    void EndDialog(int result) override { ended = result; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: update-driver <program folder> [--released YYYY-MM-DD]\n");
        return 64;
    }
    vm::SetEdition(vm::Edition::Updater);
    vm::InstallResources(vm::Edition::Updater, &vm::res::Updater());
    QString program = args[1];
    QDate released(2000, 1, 1);
    const qsizetype at = args.indexOf(QStringLiteral("--released"));
    if (at > 0 && at + 1 < args.size())
        released = QDate::fromString(args[at + 1], Qt::ISODate);

    const vm::InstallationPaths paths(program);
    vm::RecoverInstallation(paths);
    vm::UpdaterUpdateFolder(paths);
    vm::InstallationLock updating(paths, vm::InstallationLock::Kind::Updater);
    if (!updating.TryLock()) {
        std::printf("%s\n", qPrintable(vm::LoadString(vm::IDS_ALREADY_UPDATING).section(u'\n', 0, 0)));
        return 3;
    }
    if (!vm::IsUpdateServerReachable(paths) || !vm::IsNewerUpdateAvailable(paths, QLocale(), released))
        return 1;

    vm::test::ScriptedPrompter prompter;
    prompter.answers = {vm::IDYES};
    vm::SeamScope<vm::Prompter> p(&prompter);
    vm::SeamScope<vm::Launcher> l(nullptr);
    DriverView view;
    vm::UpdaterJob job;
    job.paths = paths;
    job.released = released;
    vm::UpdateRun run;
    vm::UpdateThreadProc(view, job, run);
    for (const auto& box : prompter.shown)
        std::printf("%s\n", qPrintable(box.text.section(u'\n', 0, 0)));
    return view.ended == vm::IDOK ? 0 : 2;
}
