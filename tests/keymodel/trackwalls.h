#pragma once
// Checks a laser key's cutter path against the walls of its own outline: the
// cutter, a disc of the cutter's radius along every cutting line of the job,
// must not reach into a wall by more than one machine step.

#include "keymodel/geometry.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/support/recordingdc.h"

#include <QColor>

#include <vector>

class CCAMDC;
class CKey;

namespace vm::test {

struct WallSegment {
    CPointD a, b;
};

// The lines drawn with the pen of that colour, one polyline per move.
std::vector<std::vector<CPointD>> Polylines(const RecordingDC& dc, const QColor& colour);

// The segments of a polyline from segment `first` up to, not including,
// `end` (negative: counted from the end).
std::vector<WallSegment> Segments(const std::vector<CPointD>& polyline, int first = 0, int end = 0);

double Distance(CPointD p, const WallSegment& s);
double Distance(const WallSegment& s, const WallSegment& t);

struct Intrusion {
    double depth = 0.0;  // how far the cutter reaches past the wall, mm
    WallSegment wall;
    WallSegment cut;     // the cutting line that reaches furthest
};

// The deepest reach of the cutter past any of the walls.
Intrusion DeepestIntrusion(const ParsedJob& job, const std::vector<WallSegment>& walls, double radius);

// The job without the first line at the slow feed after each move: the
// approach from the tip opening (or the move to the tip) into the pocket's
// first column. It runs straight, as the paths draw it, past the
// corner where the track's tip flank meets the opening, and cuts that
// corner's point by up to R(1 - cos(a/2)), a being the flank's angle.
ParsedJob WithoutPocketApproaches(const ParsedJob& job, int slowFeed);

// The key's cutter path read back at 1000 steps per mm, from an origin that
// keeps every step positive: the geometry of the path itself, without the
// machine's rounding of 50 steps per mm.
ParsedJob FineCutPath(CKey& key, double cutterDiameter, double passStep);

// A machine interface set up as the cut flows set theirs: 50 steps per mm,
// the flow's prefixes and feeds (normal 2, fast 12, slow 1), no origin, no
// mirroring.
void SetUpLikeALaserFlow(CCAMDC& dc, double cutterDiameter, double passStep);

// The key's cutter path as the flow takes it: drawn on a fresh machine
// interface, a trailing "," closed.
QString CutPathText(CKey& key, double cutterDiameter, double passStep);

} // namespace vm::test
