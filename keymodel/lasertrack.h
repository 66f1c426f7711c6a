#pragma once
// What the four laser-track key types share: the two free helpers of their
// cutter paths, the corner rule, the tip-opening strokes and the pens.

#include "keymodel/geometry.h"

#include <QPen>

#include <vector>

class CInterfaceDC;
class CKey;

// Where the cutter comes from to a pocket, and the corners of the key it
// passes on its way: its first move goes round them at its radius.
struct PocketApproach {
    CPointD from;
    std::vector<CPointD> corners;
    double radius = 0.0;
};

// Where the line through p1, p2 meets the line through p3, p4. A vertical
// line takes 0.0001 as its divisor, and so do parallel lines.
CPointD IntersectLines(CPointD p1, CPointD p2, CPointD p3, CPointD p4);

// Machines the region between line A (p0-p2) and line B (p1-p2) in columns
// across the blade from x = p0.x to xEnd, one step apart (the step's sign is
// the direction along the blade). Each column starts on line A when
// direction >= 1 and on line B otherwise. A step of 0 draws nothing: the
// columns would never reach xEnd. With an approach whose straight move to
// the first column would cut into one of its corners, the cutter first runs
// along its own line across the blade (x = from.x) to the start line, then
// along the start line: round the corner its offset line is tangent to.
void GeneratePocketPasses(int direction, double step, double xEnd, CInterfaceDC& dc, CPointD p0,
                          CPointD p1, CPointD p2, const PocketApproach* approach = nullptr);

namespace vm {

// The cut count, or 0 when it lies outside the key's tables.
int LaserCutCount(const CKey& key);

// +1 for keys measured from the shoulder, -1 for keys measured from the tip.
double AlignmentSign(const CKey& key);

// The angle of the line from a to b as atan of its slope: -pi/2 .. pi/2, and
// +-pi/2 for a vertical line.
double SlopeAngle(CPointD a, CPointD b);

// The quarter turn the track keys' cutter offsets are turned by: 1.57, not
// pi/2. The machine texts of these keys have always been cut with it; the
// difference moves a cutter centre by well under a step.
constexpr double kTrackQuarterTurn = 1.57;

// The point moved by distance r in the direction angle (radians).
CPointD MovedBy(CPointD p, double angle, double r);

// Which end of a cut floor a profile corner is, walking towards the tip.
enum class CornerEnd { First, Second };

// The corner rule of the track profiles: the shift along the blade of the
// cutter centre at a corner, from the corner and its neighbour on the
// profile (the point before a first corner, the point after a second one).
// h is +1 when the cutter runs on the +y side of the profile, -1 otherwise;
// the half-angle shift is capped at half the cut's width.
double TrackCornerShift(CPointD corner, CPointD neighbour, CornerEnd end, double h, double radius,
                        double cutWidth);

// s_c: how far the cutter centre runs past an outer corner.
double OuterCornerShift(double radius);

// The outside track's extra cut, after a last cut deeper than the middle
// depth: this far beyond the last cut towards the tip, and this wide.
inline constexpr double kOutsideExtraCutSpacing = 1.75;
inline constexpr double kOutsideExtraCutWidth = 0.25;

// The shift at a corner given s_c, so that the cutter stays off the flank
// from the corner to its neighbour: s_c, or further where s_c would leave
// the cutter in a steep flank.
double ClearingCornerShift(CPointD corner, CPointD neighbour, double radius);

// The x of each stroke across the tip opening: xT - opening + t for
// t = opening, opening - step, ..., the stroke at t <= radius made at radius
// and last. The step must be above 0.
std::vector<double> TipOpeningStrokes(double xT, double opening, double radius, double step);
// From (xT + radius, -bladeWidth / 2): those strokes across the whole
// blade, each back at the fast feed; only the move when there is no opening.
// The run from there to the tip is left out when the first stroke lies past
// the tip (an opening narrower than the radius): at the tip the cutter
// would reach into the blade's edge beyond the opening.
void DrawTipOpeningStrokes(CInterfaceDC& dc, double xT, double opening, double radius, double step, double bladeWidth);
// Where the cutter stands after those strokes: on the last stroke at the
// edge it started from, at the tip without strokes, at the move without an
// opening.
CPointD TipOpeningEnd(double xT, double opening, double radius, double step, double bladeWidth);
// Whether the run from (xT + radius) to the tip is made before the strokes.
bool RunsToTipFirst(double xT, const std::vector<double>& strokes);

// Outline pen (grey) and cutter-path pen (red) of the laser keys.
QPen LaserOutlinePen();
QPen LaserPathPen();

// Selects a pen for the lifetime of the object and the previous one again
// afterwards.
class PenScope {
public:
    PenScope(CInterfaceDC& dc, const QPen& pen);
    ~PenScope();
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CInterfaceDC& m_dc;
    QPen m_old;
};

} // namespace vm
