// The online updater, in every language: the same start with the resources
// the program file was built with.
#include "framework/languagesupport.h"
#include "framework/widgetseams.h"
#include "platform/edition.h"
#include "resources/programresources.h"
#include "updater/lorrowapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const vm::res::ProgramResources resources = vm::res::ThisProgram();
    vm::SetEdition(resources.edition);
    vm::InstallResources(resources.edition, resources.set);
    QApplication app(argc, argv);
    vm::InstallWidgetSeams();
    vm::InstallQtTranslation(vm::BuildLanguage());
    QApplication::setApplicationName(QStringLiteral("Lorrow"));
    CLorrowApp lorrow;
    lorrow.InitInstance();
    return 0;
}
