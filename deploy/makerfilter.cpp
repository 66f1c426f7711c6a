#include "deploy/makerfilter.h"

#include "framework/profile.h"

namespace vm {

FavoriteMakers FavoriteMakers::FromProfile()
{
    const Profile& p = Profile::App();
    const QString section = QStringLiteral("FavoriteBlankMaker");
    FavoriteMakers m;
    m.silca = p.GetInt(section, QStringLiteral("Silca"), 1) != 0;
    m.ilco = p.GetInt(section, QStringLiteral("Ilco"), 1) != 0;
    m.jma = p.GetInt(section, QStringLiteral("JMA"), 1) != 0;
    m.keyLine = p.GetInt(section, QStringLiteral("KeyLine"), 1) != 0;
    return m;
}

bool FilteredByMaker(const QString& storedName, const FavoriteMakers& makers)
{
    const QString upper = storedName.toUpper();
    return (upper.contains(QStringLiteral("SILCA")) && !makers.silca)
        || (upper.contains(QStringLiteral("ILCO")) && !makers.ilco)
        || (upper.contains(QStringLiteral("JMA")) && !makers.jma)
        || (upper.contains(QStringLiteral("KEYLINE")) && !makers.keyLine);
}

} // namespace vm
