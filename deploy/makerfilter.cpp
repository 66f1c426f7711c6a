/*
 * Reads the four maker choices from settings once, then tells whether a stored name should be
 * skipped because it mentions a maker not chosen.
 */
#include "deploy/makerfilter.h"

#include "machine/link/machinesettings.h"

namespace vm {

FavoriteMakers FavoriteMakers::FromProfile()
{
    // Each choice is on when its setting is nonzero.
    constexpr ReadSite site = ReadSite::SdCardUpgrade;
    FavoriteMakers m;
    m.silca = ReadSettingInt(setting::FavoriteSilca, site) != 0;
    m.ilco = ReadSettingInt(setting::FavoriteIlco, site) != 0;
    m.jma = ReadSettingInt(setting::FavoriteJma, site) != 0;
    m.keyLine = ReadSettingInt(setting::FavoriteKeyLine, site) != 0;
    return m;
}

bool FilteredByMaker(const QString& storedName, const FavoriteMakers& makers)
{
    // Matched without regard to case anywhere in the name: "ilco/x.dat" with ilco off gives true.
    const QString upper = storedName.toUpper();
    return (upper.contains(QStringLiteral("SILCA")) && !makers.silca)
        || (upper.contains(QStringLiteral("ILCO")) && !makers.ilco)
        || (upper.contains(QStringLiteral("JMA")) && !makers.jma)
        || (upper.contains(QStringLiteral("KEYLINE")) && !makers.keyLine);
}

} // namespace vm
