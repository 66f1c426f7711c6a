// The online updater.
#include "framework/widgetseams.h"
#include "platform/edition.h"
#include "resources/updater/updater.h"
#include "updater/lorrowapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    vm::SetEdition(vm::Edition::Updater);
    vm::InstallResources(vm::Edition::Updater, &vm::res::Updater());
    QApplication app(argc, argv);
    vm::InstallWidgetSeams();
    QApplication::setApplicationName(QStringLiteral("Lorrow"));
    CLorrowApp lorrow;
    lorrow.InitInstance();
    return 0;
}
