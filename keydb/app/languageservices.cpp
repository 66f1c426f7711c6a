/*
 * Fills the three language entries of DesktopServices: copying and running a language build, and a
 * factory that makes the language-select dialog for a given parent.
 */
#include "keydb/app/languageservices.h"

#include "keydb/app/desktopservices.h"
#include "keydb/language/languagebuilds.h"
#include "keydb/language/languageselectdlg.h"

namespace vm {

void AddLanguageServices(DesktopServices& services)
{
    // The start-up ignores whether the copy was made.
    services.copyLanguageBuild = [] { CopyLanguageBuild(); };
    services.runLanguageBuild = [] { return RunLanguageBuild(); };
    services.languageSelect = [](QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<CLanguageSelectDlg>(parent);
    };
}

} // namespace vm
