// The desktop program, in both editions and every language: the same
// start-up with the resources the program file was built with.
#include "desktop/desktoprecords.h"
#include "services/deploymentdialogs.h"
#include "services/desktopservices.h"
#include "services/languageservices.h"
#include "desktop/velmor30app.h"
#include "framework/languagesupport.h"
#include "framework/widgetseams.h"
#include "machine/dialogs/transmitwaitwindow.h"
#include "deploy/installation.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "resources/programresources.h"

#include <QApplication>

// The application object, made before the program's entry.
CVelmor30App theApp;

namespace {

// What the launcher opens from the other parts of the program.
void FillDesktopServices(vm::DesktopServices& services)
{
    vm::AddLanguageServices(services);
    vm::AddDeploymentDialogs(services);
    vm::InstallDesktopRecords(services);
}

} // namespace

int main(int argc, char** argv)
{
    const vm::res::ProgramResources resources = vm::res::ThisProgram();
    vm::SetEdition(resources.edition);
    vm::InstallResources(resources.edition, resources.set);
    static vm::DesktopServices services;
    FillDesktopServices(services);
    vm::DesktopServices::Install(&services);
    QApplication app(argc, argv);
    vm::InstallWidgetSeams();
    // Nothing of the installation is read before a switch cut short is
    // undone (or the operator told why it cannot be).
    vm::RecoverInstallation(vm::ProgramFolder());
    vm::InstallQtTranslation(vm::BuildLanguage());
    vm::SetBuildLocale(vm::BuildLanguage());
    vm::InstallTransmitWaitWindow();
    // The quit message ends the program, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return theApp.ExitInstance(0);
    return theApp.ExitInstance(QApplication::exec());
}
