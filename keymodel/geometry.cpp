/*
 * Plane helpers in millimetres: rounding to the machine's integers, the sweep of an arc around a
 * centre, and point-to-segment and segment-to-segment distances. DistanceBetweenSegments looks for
 * a crossing by cross-product signs, then falls back to the four endpoint distances.
 */
#include "keymodel/geometry.h"

#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>

int MachineRound(double v)
{
    return vm::SaturateToInt(v + 0.5);
}

double ArcSweepDegrees(CPointD start, CPointD end, CPointD centre)
{
    // Checked first because with both points on the centre the zero-length fallback below would
    // give 90 instead of 0.
    if (start.x == end.x && start.y == end.y)
        return 0.0;
    const double ux = start.x - centre.x, uy = start.y - centre.y;
    const double vx = end.x - centre.x, vy = end.y - centre.y;
    double lu = std::sqrt(ux * ux + uy * uy);
    double lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0.0)
        lu = 1.0;
    if (lv == 0.0)
        lv = 1.0;
    // Rounding can push the cosine just outside [-1, 1]; acos would give NaN.
    const double c = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 57.29577951308232;
}

double DistanceToSegment(CPointD p, CPointD a, CPointD b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // f is p's projection as a fraction of a-b, clamped to the segment: a (0,0), b (2,0), p (3,1)
    // gives 1.5, clamped to 1, so the distance is to b, about 1.414.
    const double f = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

namespace {

double SegmentCross(CPointD o, CPointD a, CPointD b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

} // namespace

double DistanceBetweenSegments(CPointD a, CPointD b, CPointD c, CPointD d)
{
    const double d1 = SegmentCross(a, b, c), d2 = SegmentCross(a, b, d);
    const double d3 = SegmentCross(c, d, a), d4 = SegmentCross(c, d, b);
    // Only a strict crossing counts here; a touch or a collinear overlap has a zero cross product
    // and is measured by the endpoint distances.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0)
        return 0.0;
    return std::min({DistanceToSegment(a, c, d), DistanceToSegment(b, c, d), DistanceToSegment(c, a, b),
                     DistanceToSegment(d, a, b)});
}
