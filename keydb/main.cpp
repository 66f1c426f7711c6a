#include "platform/edition.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
#ifdef VM_SECOND_EDITION
    vm::SetEdition(vm::Edition::SecondDesktop);
    const char* title = "Key-Selvik";
#else
    vm::SetEdition(vm::Edition::Desktop);
    const char* title = "Velmor 5";
#endif
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(title));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
