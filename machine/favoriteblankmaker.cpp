/*
 * Lets the operator tick four favourite blank makers. The ticks are read from the settings when
 * the dialog opens and are written back only when OK's data exchange succeeds.
 */
#include "machine/favoriteblankmaker.h"

#include "framework/dataexchange.h"
#include "machine/machinesettings.h"

namespace {
constexpr int kDialog = 341;
constexpr int kSilca = 1249;
constexpr int kIlco = 1250;
constexpr int kJMA = 1251;
constexpr int kKeyLine = 1252;
} // namespace

CFavoriteBlankMaker::CFavoriteBlankMaker(QWidget* parent) : vm::Dialog(kDialog, parent) {}

void CFavoriteBlankMaker::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Check(dx, kSilca, m_bSilca);
    vm::DDX_Check(dx, kIlco, m_bIlco);
    vm::DDX_Check(dx, kJMA, m_bJMA);
    vm::DDX_Check(dx, kKeyLine, m_bKeyLine);
}

bool CFavoriteBlankMaker::OnInitDialog()
{
    using vm::ReadSite;
    namespace s = vm::setting;
    m_bSilca = vm::ReadSettingInt(s::FavoriteSilca, ReadSite::FavoriteMakers);
    m_bIlco = vm::ReadSettingInt(s::FavoriteIlco, ReadSite::FavoriteMakers);
    m_bJMA = vm::ReadSettingInt(s::FavoriteJma, ReadSite::FavoriteMakers);
    m_bKeyLine = vm::ReadSettingInt(s::FavoriteKeyLine, ReadSite::FavoriteMakers);
    return vm::Dialog::OnInitDialog();
}

void CFavoriteBlankMaker::OnOK()
{
    // A failed exchange keeps the dialog open and writes nothing.
    if (!UpdateData(true))
        return;
    EndDialog(vm::IDOK);
    namespace s = vm::setting;
    // FavoriteSet is written as 1 on every OK, even when no box is ticked.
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
    // OnInitDialog replaces these zeros with the stored settings; the caller gets DoModal's
    // result.
    dlg.m_bSilca = dlg.m_bIlco = dlg.m_bJMA = dlg.m_bKeyLine = 0;
    return dlg.DoModal();
}

} // namespace vm
