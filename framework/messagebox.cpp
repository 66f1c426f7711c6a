/*
 * Shows a message box through the current Prompter, captioned with the application title, and adds
 * a default icon when the caller gave none.
 */
#include "framework/messagebox.h"

#include "framework/resource.h"

namespace vm {

QString AppTitle() { return LoadString(57344); }

int AppMessageBox(const QString& text, unsigned type, QWidget* owner)
{
    // 0xF0 masks the icon bits: MB_YESNO alone gets the question icon, while a box given an icon
    // keeps it.
    if ((type & 0xF0) == 0) {
        switch (type & 0xF) {
        case MB_OK:
        case MB_OKCANCEL: type |= MB_ICONWARNING; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    return Prompter::Current().MessageBox(text, AppTitle(), type, owner);
}

int AppMessageBox(int stringId, unsigned type, QWidget* owner) { return AppMessageBox(LoadString(stringId), type, owner); }

} // namespace vm
