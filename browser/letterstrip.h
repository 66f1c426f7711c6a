#pragma once
// The handheld key list's letter strip: which letter group a filter command
// or a tap on the strip chooses.

#include <QString>

namespace vm {

// The group of a letter-group command of the handheld's [Filter] menu
// ("ABCD" ... "UVWXYZ"), empty for Show All and any other command.
QString LetterGroupOfCommand(int command);

// A tap on the key list's surface at (x, y) of a client area of the given
// size: nothing, the key-name search, or a letter group (empty: all).
struct LetterStripTap {
    enum Kind { Nothing, Search, Filter } kind = Nothing;
    QString letters;
};
LetterStripTap TapOnLetterStrip(int x, int y, int clientHeight);

// The width of the strip's picture and of the strip for a client width.
int LetterStripPictureWidth(int clientWidth);
int LetterStripWidth(int clientWidth);

} // namespace vm
