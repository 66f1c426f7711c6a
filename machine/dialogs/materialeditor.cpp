/*
 * Opens the material preset file in the system's document opener after preparing it. If the file
 * cannot be created, the operator is warned and nothing opens. If it is read-only, the warning is
 * shown and the file still opens.
 */
#include "machine/dialogs/materialeditor.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/seams.h"
#include "machine/jobs/materialpresets.h"

namespace vm {

void EditMaterialIni(const QString& path, QWidget* owner)
{
    switch (PrepareMaterialIniForEditing(path)) {
    case MaterialIniState::CannotCreate:
        AppMessageBox(msg::Text(msg::kPresetsCannotBeMade).arg(path),
                      MB_OK | MB_ICONWARNING, owner);
        return;
    case MaterialIniState::ReadOnly:
        AppMessageBox(msg::Text(msg::kPresetsReadOnly).arg(path),
                      MB_OK | MB_ICONWARNING, owner);
        break;
    case MaterialIniState::Writable: break;
    }
    Launcher::Current().OpenDocument(path);
}

} // namespace vm
