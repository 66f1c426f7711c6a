#include "platform/edition.h"
#ifdef VM_SECOND_EDITION
#include "resources/desktop2/desktop2.h"
#else
#include "resources/desktop/desktop.h"
#endif

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
#ifdef VM_SECOND_EDITION
    vm::SetEdition(vm::Edition::SecondDesktop);
    vm::InstallResources(vm::Edition::SecondDesktop, &vm::res::Desktop2());
    const char* title = "Key-Selvik";
#else
    vm::SetEdition(vm::Edition::Desktop);
    vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop());
    const char* title = "Velmor 5";
#endif
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(title));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
