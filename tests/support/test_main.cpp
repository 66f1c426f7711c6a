// Every test program runs with an application object on the offscreen
// platform, so widgets, fonts and painters work without a display, and with
// every build's resources installed, so one run covers every edition.
#include "framework/widgetseams.h"
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "resources/handheld/handheld.h"
#include "resources/updater/updater.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    vm::InstallWidgetSeams();
    vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop());
    vm::InstallResources(vm::Edition::SecondDesktop, &vm::res::Desktop2());
    vm::InstallResources(vm::Edition::Handheld, &vm::res::Handheld());
    vm::InstallResources(vm::Edition::Updater, &vm::res::Updater());
    return RUN_ALL_TESTS();
}
