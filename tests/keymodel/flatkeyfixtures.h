#pragma once
// Flat keys with round numbers, and the cutter set-up of a flat cut job, for
// the drawing and cutter-path tests.

#include "keymodel/camdc.h"
#include "keymodel/keybitdouble.h"
#include "keymodel/keybitsingle.h"

#include <initializer_list>
#include <memory>

namespace vm::test {

// Depth tables of flat keys hold the width left at the cut, measured from
// the opposite edge: the larger the value, the shallower the cut.
void SetCuts(CKey& key, std::initializer_list<double> positions, std::initializer_list<double> widths,
             std::initializer_list<double> bitting);
void SetDepthTable(CKey& key, std::initializer_list<double> depths);

// Width 6, two cuts at 4 and 7 mm (widths 1.2), depths 5.4 and 4.6 left,
// bitting 1 and 2 on both sides, tip 5 mm past the last cut.
std::unique_ptr<CKeyBitDouble> TwoCutDoubleKey();
// Width 8, eight cuts 2.5 mm apart from 3 mm, widths 1, four depths
// 7.5 ... 6.0 left, bitting 1 2 3 4 4 3 1 2 on A and 2 3 4 1 1 2 3 4 on B.
std::unique_ptr<CKeyBitDouble> EightCutDoubleKey();
// Width 6 with a back of 8, side A, five cuts 2.4 mm apart from 3 mm,
// depths 4.5 ... 3.0, bitting 1 3 2 4 1.
std::unique_ptr<CKeyBitSingle> SingleKey();

// The machine interface as the flat cut job sets one up: 50 steps per mm,
// "PU"/"PD"/"VS", normal feed 3, fast feed 16, the given factors and origin.
void SetUpFlatJob(CCAMDC& dc, double cutter, double step, double factorY = 1.0, QPoint origin = {0, 0});

} // namespace vm::test
