// The desktop program, in both editions: the same start-up with the
// edition's own resources.
#include "keydb/app/desktopservices.h"
#include "keydb/app/languageservices.h"
#include "keydb/app/velmor30app.h"
#include "platform/edition.h"
#ifdef VM_SECOND_EDITION
#include "resources/desktop2/desktop2.h"
#else
#include "resources/desktop/desktop.h"
#endif

#include <QApplication>

// The application object, made before the program's entry.
CVelmor30App theApp;

int main(int argc, char** argv)
{
#ifdef VM_SECOND_EDITION
    vm::SetEdition(vm::Edition::SecondDesktop);
    vm::InstallResources(vm::Edition::SecondDesktop, &vm::res::Desktop2());
#else
    vm::SetEdition(vm::Edition::Desktop);
    vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop());
#endif
    QApplication app(argc, argv);
    vm::AddLanguageServices(vm::DesktopServices::Current());
    // The quit message ends the program, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return theApp.ExitInstance(0);
    return theApp.ExitInstance(QApplication::exec());
}
