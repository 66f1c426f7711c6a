#pragma once
// What the two flat key types share: the extra cut after the last real cut,
// and the cutter path that runs round one edge's profile pass by pass.

#include "keymodel/geometry.h"

#include <vector>

class CKey;
class CInterfaceDC;

namespace vm {

// One side's cuts with the extra cut appended at index n: working values
// only, the key's own tables stay as they are.
struct FlatSide {
    std::vector<double> position;
    std::vector<double> width;
    std::vector<double> bitting;
};

// The cut count, or 0 when it is out of the tables' range.
int FlatCutCount(const CKey& key);

// Side 'A' or 'B'. The double key's outline places side B's extra cut by
// the last spacing's sign instead (mirrorLastSpacing). The one profile of
// the paths, the outlines and the cutter rule.
FlatSide MakeFlatSide(const CKey& key, int side, bool mirrorLastSpacing = false);

// The cutter offsets from the profile, one per pass: from start less one
// step down to the cutter radius. The double key stops once u <= R, the
// single key only once u < R (so an exact multiple repeats the last pass).
// Empty when the step cannot end the passes: a step not above 0, a start or
// radius that is no number, or more passes than any path takes
// (kMaxPathSteps), which a step below the rounding of the start would be.
std::vector<double> FlatPassOffsets(double start, double radius, double step, bool lastOnEqual);

struct FlatPathRules {
    bool single = false;  // single key: its offsets, shift, tip and no edge limit
    double yShift = 0.0;  // taken off every cut's y (single key: (w2 - w) / 2)
};

// Draws one side's cutter path, every pass. Nothing when the key has no
// cuts. False, and nothing drawn, when the pass step is not above 0.
bool DrawFlatSidePath(const CKey& key, CInterfaceDC& dc, int side, const FlatPathRules& rules);

} // namespace vm
