#include "machine/bluetoothportlist.h"
#include "platform/edition.h"
#include "resources/handheld/handheld.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    vm::SetEdition(vm::Edition::Handheld);
    vm::InstallResources(vm::Edition::Handheld, &vm::res::Handheld());
    QApplication app(argc, argv);
    vm::UseBluetoothPortListForTransmission();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvik 5"));
    window.resize(240, 320);
    window.show();
    return app.exec();
}
