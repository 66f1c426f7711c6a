/*
 * Turns a recorded drawing and a parsed cutter job into geometry the tests can measure. Polylines
 * splits the drawn lines of one colour at each move, Segments slices a polyline into wall
 * segments, and DeepestIntrusion uses the segment distances to find how far a disc of the cutter's
 * radius, swept along each pen-down line, reaches past those walls. WithoutPocketApproaches strips
 * the slow approach lines from a job before measuring. FineCutPath and CutPathText both set up a
 * CCAMDC through SetUpLikeALaserFlow, draw the key's cut path and close the polyline; FineCutPath
 * then parses the text back at its own scale and origin.
 */
#include "tests/keymodel/trackwalls.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"

#include <algorithm>
#include <cmath>

namespace vm::test {

std::vector<std::vector<CPointD>> Polylines(const RecordingDC& dc, const QColor& colour)
{
    std::vector<std::vector<CPointD>> out;
    for (const DrawOp& op : dc.ops) {
        // A move starts a new polyline whatever its colour. Lines of other colours are dropped,
        // and so are lines drawn before any move.
        if (op.kind == DrawOp::Move) {
            out.push_back({op.pt});
        } else if (op.kind == DrawOp::Line && op.colour == colour && !out.empty()) {
            out.back().push_back(op.pt);
        }
    }
    // A move with no line of this colour after it leaves a single point, which has no segment.
    std::erase_if(out, [](const auto& p) { return p.size() < 2; });
    return out;
}

std::vector<WallSegment> Segments(const std::vector<CPointD>& polyline, int first, int end)
{
    const int count = static_cast<int>(polyline.size()) - 1;
    // For example, 5 points give 4 segments: an end of -1 stops at 3, and an end of 0 takes all 4.
    const int stop = end > 0 ? end : count + end;
    std::vector<WallSegment> out;
    // i < count keeps i + 1 inside the polyline when end is larger than the segment count.
    for (int i = std::max(first, 0); i < stop && i < count; ++i)
        out.push_back({polyline[i], polyline[i + 1]});
    return out;
}

double Distance(CPointD p, const WallSegment& s)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment measures from its start point. The clamp takes the nearest endpoint
    // beyond either end: for a segment from (0,0) to (2,0) and p = (3,1), f = 6/4 = 1.5 becomes 1,
    // and the distance is hypot(1,1) ≈ 1.414.
    double f = len2 > 0.0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + f * dx), p.y - (s.a.y + f * dy));
}

namespace {

double Cross(CPointD o, CPointD a, CPointD b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Cross(const WallSegment& s, const WallSegment& t)
{
    const double d1 = Cross(s.a, s.b, t.a), d2 = Cross(s.a, s.b, t.b);
    const double d3 = Cross(t.a, t.b, s.a), d4 = Cross(t.a, t.b, s.b);
    // The inequalities are strict, so touching or collinear segments do not count as crossing.
    // They fall through to the endpoint distances, which give 0 where an endpoint lies on the
    // other segment.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

} // namespace

double Distance(const WallSegment& s, const WallSegment& t)
{
    if (Cross(s, t))
        return 0.0;
    // Segments that do not cross are nearest at one of their four endpoints.
    return std::min({Distance(s.a, t), Distance(s.b, t), Distance(t.a, s), Distance(t.b, s)});
}

Intrusion DeepestIntrusion(const ParsedJob& job, const std::vector<WallSegment>& walls, double radius)
{
    Intrusion worst;
    // With no walls or no cutting lines, the result keeps depth -radius and default segments.
    worst.depth = -radius;
    for (const JobSegment& seg : job.segments) {
        if (seg.kind != JobSegment::Line || !seg.penDown)
            continue;
        const WallSegment cut{seg.fromMm, seg.toMm};
        for (const WallSegment& wall : walls) {
            // For example, R = 1 and a distance of 0.8 give 0.2 mm into the wall. Among equal
            // depths, the first one found is kept.
            const double depth = radius - Distance(cut, wall);
            if (depth > worst.depth)
                worst = {depth, wall, cut};
        }
    }
    return worst;
}

ParsedJob WithoutPocketApproaches(const ParsedJob& job, int slowFeed)
{
    ParsedJob out = job;
    out.segments.clear();
    bool afterMove = false;
    for (const JobSegment& s : job.segments) {
        const bool line = s.kind == JobSegment::Line;
        // afterMove stays set through pen-down lines at other feeds. The first slow line after a
        // pen-up move is therefore dropped even when faster lines come before it.
        if (line && s.penDown && afterMove && s.feed == slowFeed) {
            afterMove = false;
            continue;
        }
        if (line && !s.penDown)
            afterMove = true;
        out.segments.push_back(s);
    }
    return out;
}

ParsedJob FineCutPath(CKey& key, double cutterDiameter, double passStep)
{
    // At 1000 steps per mm, this origin shifts every point by 1000 mm.
    const QPoint origin(1000000, 1000000);
    CCAMDC dc;
    SetUpLikeALaserFlow(dc, cutterDiameter, passStep);
    // This overrides the scale of 50 that SetUpLikeALaserFlow set.
    dc.m_dScale = 1000.0;
    dc.m_ptOrigin = origin;
    key.DrawCutPath(dc);
    dc.ClosePolyline();
    // The frame repeats the scale and origin set above, so steps map back to mm.
    return ParseJobText(dc.m_strOutput, MachineFrame{1000.0, origin, 1.0, 1.0});
}

void SetUpLikeALaserFlow(CCAMDC& dc, double cutterDiameter, double passStep)
{
    dc.m_dScale = 50.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 2;
    dc.m_nFastFeed = 12;
    dc.m_nSlowFeed = 1;
    dc.m_dCutterDiameter = cutterDiameter;
    dc.m_dPassStep = passStep;
}

QString CutPathText(CKey& key, double cutterDiameter, double passStep)
{
    CCAMDC dc;
    SetUpLikeALaserFlow(dc, cutterDiameter, passStep);
    key.DrawCutPath(dc);
    dc.ClosePolyline();
    return dc.m_strOutput;
}

} // namespace vm::test
