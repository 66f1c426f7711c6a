/*
 * Chooses which of four key-blank makers are favourites. OnInitDialog loads the four switches from
 * the settings. On the handheld it then hides each maker whose folder is missing under the model
 * folder found in the program folder. OK writes FavoriteSet as 1 and the four switches; a failed
 * data exchange keeps the dialog open and writes nothing.
 */
#include "machine/dialogs/favoriteblankmaker.h"

#include "framework/dataexchange.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"
#include "platform/programfolder.h"

#include <QDirIterator>

CFavoriteBlankMaker::CFavoriteBlankMaker(QWidget* parent) : vm::Dialog(IDD, parent) {}

void CFavoriteBlankMaker::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Check(dx, IDC_SILCA, m_bSilca);
    vm::DDX_Check(dx, IDC_ILCO, m_bIlco);
    vm::DDX_Check(dx, IDC_JMA, m_bJMA);
    vm::DDX_Check(dx, IDC_KEYLINE, m_bKeyLine);
}

bool CFavoriteBlankMaker::OnInitDialog()
{
    using vm::ReadSite;
    namespace s = vm::setting;
    m_bSilca = vm::ReadSettingInt(s::FavoriteSilca, ReadSite::FavoriteMakers);
    m_bIlco = vm::ReadSettingInt(s::FavoriteIlco, ReadSite::FavoriteMakers);
    m_bJMA = vm::ReadSettingInt(s::FavoriteJma, ReadSite::FavoriteMakers);
    m_bKeyLine = vm::ReadSettingInt(s::FavoriteKeyLine, ReadSite::FavoriteMakers);
    // The base result is what this method returns, after the handheld hiding below.
    const bool result = vm::Dialog::OnInitDialog();
    if (vm::IsHandheld()) {
        const QString model = vm::FindEntryNoCase(vm::ProgramFolder(), QStringLiteral("Model"));
        const MakersPresent present =
            ScanMakerFolders(model.isEmpty() ? QString() : vm::ProgramFolder() + model);
        ShowItem(IDC_SILCA, present.silca);
        ShowItem(IDC_ILCO, present.ilco);
        ShowItem(IDC_JMA, present.jma);
        ShowItem(IDC_KEYLINE, present.keyLine);
    }
    return result;
}

CFavoriteBlankMaker::MakersPresent CFavoriteBlankMaker::ScanMakerFolders(const QString& modelFolder)
{
    MakersPresent present;
    // An empty folder returns all four as false without walking.
    if (modelFolder.isEmpty())
        return present;
    // Links are not followed, so a link loop cannot keep the walk going.
    QDirIterator it(modelFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Upper-cased so "Silca" or "silca" match too; only directory names count, at any depth.
        const QString name = it.nextFileInfo().fileName().toUpper();
        // Combined with |= so a maker stays present once any folder matched.
        present.silca |= name == QStringLiteral("SILCA");
        present.ilco |= name == QStringLiteral("ILCO");
        present.jma |= name == QStringLiteral("JMA");
        present.keyLine |= name == QStringLiteral("KEYLINE");
    }
    return present;
}

void CFavoriteBlankMaker::OnOK()
{
    if (!UpdateData(true))
        return;
    // The settings are still written after EndDialog, within this same call.
    EndDialog(vm::IDOK);
    namespace s = vm::setting;
    vm::WriteSetting(s::FavoriteSet, 1);
    vm::WriteSetting(s::FavoriteSilca, m_bSilca);
    vm::WriteSetting(s::FavoriteIlco, m_bIlco);
    vm::WriteSetting(s::FavoriteJma, m_bJMA);
    vm::WriteSetting(s::FavoriteKeyLine, m_bKeyLine);
}

namespace vm {

int RunFavoriteBlankMaker(QWidget* parent)
{
    CFavoriteBlankMaker dlg(parent);
    // Clears the switches on the dialog object before it opens.
    dlg.m_bSilca = dlg.m_bIlco = dlg.m_bJMA = dlg.m_bKeyLine = 0;
    return dlg.DoModal();
}

} // namespace vm
