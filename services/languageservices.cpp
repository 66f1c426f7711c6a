/*
 * Fills the services table's language entries. Copying a language build, running one with the
 * program's arguments over LanguageBuilds(), and making the language selection dialog each forward
 * to the language code.
 */
#include "services/languageservices.h"

#include "services/desktopservices.h"
#include "language/languagebuilds.h"
#include "language/languageselectdlg.h"

namespace vm {

void AddLanguageServices(DesktopServices& services)
{
    // The start-up ignores whether the copy was made.
    services.copyLanguageBuild = [] { CopyLanguageBuild(); };
    services.runLanguageBuild = [](const QStringList& arguments) {
        return RunLanguageBuild(LanguageBuilds(), arguments);
    };
    services.languageSelect = [](QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<CLanguageSelectDlg>(parent);
    };
}

} // namespace vm
