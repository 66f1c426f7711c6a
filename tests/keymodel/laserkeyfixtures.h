#pragma once
// Laser-track keys with round numbers for the drawing and cutter-path tests.

#include "keymodel/keylaserinside.h"
#include "keymodel/keylaseroutside.h"
#include "keymodel/keylaserroute.h"
#include "keymodel/keylasersingle.h"

#include <initializer_list>
#include <memory>

namespace vm::test {

// The same depth table on both sides.
void SetLaserDepths(CKey& key, std::initializer_list<double> depths);
// Positions, widths and bitting of one side ('A' or 'B'); the cut count
// becomes the number of positions.
void SetLaserCuts(CKey& key, int side, std::initializer_list<double> positions, double width,
                  std::initializer_list<double> bitting);

// Two cuts on each side at 3 and 6 mm from the shoulder, width 1, width 6,
// walls 1.0 ... 2.2 mm from their edge, A 1 3, B 2 4; tip 3 mm past the last
// cut with an opening of 1.5.
std::unique_ptr<CKeyLaserInside> TwoCutInsideKey();
// Three cuts at 3, 6, 9 mm, the same table, A 1 4 2, B 3 1 4, tip opening
// 1.5; tipAligned measures them from the tip (9, 6, 3) with an opening of 1.
std::unique_ptr<CKeyLaserInside> ThreeCutInsideKey(bool tipAligned);
// Two cuts at 3 and 6 mm; at the second, side A's wall lies 1.6 mm from the
// centre and side B's only 0.22 mm: a groove off the centre line.
std::unique_ptr<CKeyLaserInside> OffCentreInsideKey();
// From the tip: cuts at 13, 10, 7 mm, tip 5 mm past the first, a stepped
// entry (e0..e4 = 14.5, 15.5, 17.2, 3.0, 2.0).
std::unique_ptr<CKeyLaserInside> SteppedEntryInsideKey();

// Width 8, width left 6.0 ... 4.8 mm, cuts at 3 and 6 mm, A 1 4 (with the
// extra cut), B 2 1 (without), tip 3 mm past the last cut.
std::unique_ptr<CKeyLaserOutside> TwoCutOutsideKey();
// Cuts at 3, 6, 9 mm, A 1 3 4, B 2 1 2; tipAligned: 9, 6, 3 from the tip
// with a stopper depth of 1.
std::unique_ptr<CKeyLaserOutside> ThreeCutOutsideKey(bool tipAligned);

// Width 6, walls 1.0 ... 2.5 mm from the edge, side A, cuts at 5 and 8 mm,
// bitting 2 4, tip 3 mm past the last cut with an opening of 1, stopper
// depth 1, the track open to the far edge.
std::unique_ptr<CKeyLaserSingle> TwoCutSingleKey();
// Cuts at 6, 9, 12 mm, bitting 2 4 1 on both sides, opening 1.5; side
// 'A' or 'B', far boundary 1 mm from the far edge or open (0).
std::unique_ptr<CKeyLaserSingle> ThreeCutSingleKey(int side, double farStrip);

// Width 8, groove 3.2, walls 1.0 ... 2.5 mm from the edge, side A, cuts at
// 3 and 6 mm, bitting 2 3, tip 3 mm past the last cut with an opening of 1,
// second and third thickness 0.5.
std::unique_ptr<CKeyLaserRoute> TwoCutRouteKey();
// Three cuts per side, A at 3, 7, 11 and B at 5, 9, 13 mm, A 2 4 1, B 3 1 4,
// in side mode 0 or 1.
std::unique_ptr<CKeyLaserRoute> ThreeCutRouteKey(int sideMode);
// Side mode 3 along one groove: A at 3, 9 (bitting 2 3), B at 6, 12
// (bitting 2 1), walls 2.1 ... 3.0 mm from the edge; threeCuts adds A at
// 15 and B at 18 (bitting 2, 3).
std::unique_ptr<CKeyLaserRoute> BothSidesRouteKey(bool threeCuts);
// Side mode 3 from the tip: blade 8 mm, groove 3.2 mm, walls 1.5 ... 2.7 mm
// from the edge, side A's cuts 16.75 ... 4.25 mm and side B's 15.5 ... 3.0 mm,
// 2.5 mm apart, floors 1 mm, A 3 3 1 4 2 1, B 2 1 3 4 2 4. The cuts of the
// two sides alternate 1.25 mm apart: the groove climbs up to 2.4 mm over
// 0.25 mm between them.
std::unique_ptr<CKeyLaserRoute> OneGrooveBothSidesKey();

} // namespace vm::test
