/*
 * Opens the material ini file in the desktop's document handler after PrepareMaterialIniForEditing
 * reports on it. When the file cannot be created, the operator is warned and nothing opens. When
 * it is read-only, the warning comes but the file still opens, so unsaved changes are expected.
 */
#include "machine/materialedit.h"

#include "framework/messagebox.h"
#include "framework/seams.h"
#include "machine/materialpresets.h"

namespace vm {

void EditMaterialIni(const QString& path, QWidget* owner)
{
    switch (PrepareMaterialIniForEditing(path)) {
    case MaterialIniState::CannotCreate:
        AppMessageBox(QStringLiteral("\"mat.ini\" cannot be created, because the program folder is not "
                                     "writable:\n%1\n\nAsk the administrator to create the file there or to "
                                     "let you write to the folder.")
                          .arg(path),
                      MB_OK | MB_ICONWARNING, owner);
        return;
    case MaterialIniState::ReadOnly:
        AppMessageBox(QStringLiteral("\"mat.ini\" is not writable:\n%1\n\nThe editor opens it, but changes "
                                     "cannot be saved there.")
                          .arg(path),
                      MB_OK | MB_ICONWARNING, owner);
        break;
    case MaterialIniState::Writable: break;
    }
    Launcher::Current().OpenDocument(path);
}

} // namespace vm
