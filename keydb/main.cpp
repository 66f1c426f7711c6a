// The desktop program, in both editions: the same start-up with the
// edition's own resources.
#include "keydb/app/desktopservices.h"
#include "keydb/app/updateservices.h"
#include "keydb/app/velmor30app.h"
#include "keydb/databasedlg.h"
#include "platform/edition.h"
#ifdef VM_SECOND_EDITION
#include "resources/desktop2/desktop2.h"
#else
#include "resources/desktop/desktop.h"
#endif

#include <QApplication>

// The application object, made before the program's entry.
CVelmor30App theApp;

namespace {

// What the launcher opens that this build has; the rest shows as not yet
// available.
void RegisterServices(vm::DesktopServices& services)
{
    services.keyDatabase = [](QWidget* parent, const vm::KeyDatabaseArgs& args) -> std::unique_ptr<QDialog> {
        auto dialog = std::make_unique<CDatabaseDlg>(parent);
        dialog->m_strPresetKeyPath = args.documentKeyPath;
        dialog->m_strPresetBitting = args.documentBitting;
        dialog->m_strPresetMaker = args.maker;
        dialog->m_strPresetModel = args.model;
        dialog->m_strPresetCodeBitting = args.bitting;
        return dialog;
    };
    // The key database's own favourite-blank-maker command.
    services.keyDatabaseFavoriteBlankMaker = [](QDialog& dialog) {
        if (auto* database = qobject_cast<CDatabaseDlg*>(&dialog))
            database->OnCmdMsg(32899);
    };
    vm::RegisterUpdateServices(services);
}

} // namespace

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
    // The quit message ends the program, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterServices(vm::DesktopServices::Current());
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return theApp.ExitInstance(0);
    return theApp.ExitInstance(QApplication::exec());
}
