// The handheld program: one instance per program file, then the application's
// start.
#include "handheld/handheldservices.h"
#include "handheld/pocketvelmorapp.h"
#include "services/desktopservices.h"
#include "handheld/singleinstance.h"
#include "machine/link/bluetoothportlist.h"
#include "framework/languagesupport.h"
#include "framework/widgetseams.h"
#include "machine/dialogs/transmitwaitwindow.h"
#include "deploy/installation.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "resources/programresources.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    // The edition and the resource set are installed before the QApplication is constructed and
    // before any window or translation below reads them.
    const vm::res::ProgramResources resources = vm::res::ThisProgram();
    vm::SetEdition(resources.edition);
    vm::InstallResources(resources.edition, resources.set);
    QApplication app(argc, argv);
    vm::InstallWidgetSeams();
    // Nothing of the installation is read before a switch cut short is
    // undone (or the operator told why it cannot be).
    vm::RecoverInstallation(vm::ProgramFolder());
    vm::InstallQtTranslation(vm::BuildLanguage());
    vm::SetBuildLocale(vm::BuildLanguage());
    vm::InstallTransmitWaitWindow();
    // Closing the last window does not end the program by itself. CMainFrame::closeEvent queues
    // the exit explicitly.
    QApplication::setQuitOnLastWindowClosed(false);

    // The lock folder is the user's runtime location, or the app-data location when the platform
    // reports none.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    handheld::SingleInstance instance(QApplication::applicationFilePath(), runtime);
    // Only OtherBroughtForward ends this start, with -1. First and StartAnyway both go on, and
    // instance keeps its lock until main returns.
    if (instance.Start() == handheld::SingleInstance::Outcome::OtherBroughtForward)
        return -1;

    vm::UseBluetoothPortListForTransmission();
    // The services are filled with the handheld's entries before Install makes them current.
    // InitInstance and the view read them through DesktopServices::Current(), and the lambdas keep
    // references to this static object.
    static vm::DesktopServices services;
    handheld::InstallHandheldServices(services);
    vm::DesktopServices::Install(&services);
    handheld::CPocketVelmorApp theApp;
    // mid(1) drops the program name. A false result means a language build ran or the window could
    // not be built, and the program ends with 0 without an event loop.
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
