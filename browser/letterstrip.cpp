/*
 * Turns a tap on the key list's left edge into a choice, using a layout designed 268 units tall
 * and scaled to the client height. Near the top it asks for the name search, then a run of
 * overlapping four-letter bands selects a filter, and below the last band the filter is empty. The
 * file also maps the menu's letter-group commands to their groups and gives the strip's widths.
 */
#include "browser/letterstrip.h"

#include "browser/databasedlg.h"
#include "framework/resource.h"

namespace vm {
namespace {

// below is the band's exclusive lower edge, in the same 268-unit scale.
struct Band {
    int below;
    const char* letters;
};
// Each band filters on four letters, so neighbours overlap.
constexpr Band kBands[] = {
    {51, "ABCD"},  {60, "BCDE"},  {68, "CDEF"},  {77, "DEFG"},  {85, "EFGH"},  {93, "FGHI"},  {100, "GHIJ"},
    {105, "HIJK"}, {112, "IJKL"}, {120, "JKLM"}, {127, "KLMN"}, {135, "LMNO"}, {144, "MNOP"}, {153, "NOPQ"},
    {161, "OPQR"}, {170, "PQRS"}, {179, "QRST"}, {187, "RSTU"}, {194, "STUV"}, {203, "TUVW"}, {210, "UVWX"},
    {220, "VWXY"}, {242, "WXYZ"},
};
constexpr int kUnits = 268;
constexpr int kStripRight = 14;
constexpr int kSearchBelow = 32;

// Rounds half up; with unit 1.5, bound 51 becomes 76.5 and then 77.
int Bound(int b, double unit) { return static_cast<int>(b * unit + 0.5); }

} // namespace

// The groups are resource strings; ID_LETTERS_ALL and any unlisted command give an empty string,
// which means no filter.
QString LetterGroupOfCommand(int command)
{
    switch (command) {
    case CDatabaseDlg::ID_LETTERS_ABCD: return LoadString(222);
    case CDatabaseDlg::ID_LETTERS_EFGH: return LoadString(221);
    case CDatabaseDlg::ID_LETTERS_IJKL: return LoadString(225);
    case CDatabaseDlg::ID_LETTERS_MNOP: return LoadString(224);
    case CDatabaseDlg::ID_LETTERS_QRST: return LoadString(223);
    case CDatabaseDlg::ID_LETTERS_UVWXYZ: return LoadString(226);
    default: return {};
    }
}

LetterStripTap TapOnLetterStrip(int x, int y, int clientHeight)
{
    // With clientHeight 268, unit is 1: x<14 is on the strip, y<32 asks for the search, y=55 gives
    // "BCDE" (the first band with below > 55 is 60), and y≥242 gives all keys. With height 0 every
    // bound is 0, so any x≥0 gives Nothing.
    const double unit = clientHeight / double(kUnits);
    if (x >= Bound(kStripRight, unit))
        return {LetterStripTap::Nothing, {}};
    if (y < Bound(kSearchBelow, unit))
        return {LetterStripTap::Search, {}};
    for (const Band& band : kBands)
        if (y < Bound(band.below, unit))
            return {LetterStripTap::Filter, QString::fromLatin1(band.letters)};
    return {LetterStripTap::Filter, {}};
}

// For a client width of 240 the picture is 13 pixels wide and the strip, where the tree starts, is
// 14.
int LetterStripPictureWidth(int clientWidth) { return static_cast<int>(clientWidth * 13 / 240.0 + 0.5); }
int LetterStripWidth(int clientWidth) { return static_cast<int>(clientWidth * 14 / 240.0 + 0.5); }

} // namespace vm
