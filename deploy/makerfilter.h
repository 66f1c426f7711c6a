#pragma once
// The favourite blank makers' filter of the SD-card and handheld packages:
// an entry whose path names a maker the operator does not use is left out.

#include <QString>

namespace vm {

struct FavoriteMakers {
    bool silca = true;
    bool ilco = true;
    bool jma = true;
    bool keyLine = true;

    // [FavoriteBlankMaker] as the operator left it, read with default 1 each.
    static FavoriteMakers FromProfile();
};

// Whether the upper-cased path names anywhere a maker (SILCA, ILCO, JMA,
// KEYLINE) that the operator does not use.
bool FilteredByMaker(const QString& storedName, const FavoriteMakers& makers);

} // namespace vm
