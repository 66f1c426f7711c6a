#include "platform/edition.h"
#include "resources/updater/updater.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    vm::SetEdition(vm::Edition::Updater);
    vm::InstallResources(vm::Edition::Updater, &vm::res::Updater());
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lorrow"));
    window.resize(400, 200);
    window.show();
    return app.exec();
}
