#pragma once
// A key's cutter path drawn where the machine's rounding does not count
// (1000 steps per mm, from an origin that keeps every step positive, depth
// factor 1) and held against the key's shape with a limit of one machine
// step (0.02 mm): the geometry of the path itself.

#include "tests/support/pathchecker.h"

#include <QString>

class CCAMDC;
class CKey;

namespace vm::test {

struct FineCutter {
    double diameter = 2.0;
    double passStep = 1.0;
};

// The machine interface at the fine resolution, with the flows' prefixes.
CCAMDC& FineInterface(CCAMDC& dc, const FineCutter& cutter);
MachineFrame FineFrame();

// The key's cutter path, a trailing "," closed.
QString FinePath(CKey& key, const FineCutter& cutter);

// One machine step for walls, floors and the end; three steps of the fine
// depth scale (a step, and the two a negative depth loses to the machine
// interface's rounding toward zero).
PathLimits FineLimits(const FineCutter& cutter);

PathReport CheckFinePath(const QString& text, const KeyShape& shape, const FineCutter& cutter);

} // namespace vm::test
