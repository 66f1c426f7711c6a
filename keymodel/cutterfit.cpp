#include "keymodel/cutterfit.h"

#include "keymodel/flatkeypath.h"
#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/keydepthpass.h"
#include "keymodel/keydimple.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

// The path is drawn at a thousand units per millimetre: the recorder's
// rounding stays far below the tolerance.
constexpr double kUnitsPerMm = 1000.0;
// Circles and arcs, and the floors, are followed in steps of this length.
constexpr double kSpacing = 0.05;
constexpr double kFloorSpacing = 0.1;

struct Move {
    CPointD at;
    std::optional<double> depth;
};

// Keeps every position the cutter's centre takes while it cuts: the ends of
// its lines, and circles and arcs in short steps. Moves with the cutter off
// the work (positioning, travel) only set the position.
class PathRecorder : public CInterfaceDC {
public:
    PathRecorder(double diameter, double step)
    {
        m_dScale = kUnitsPerMm;
        m_dCutterDiameter = diameter;
        m_dPassStep = step;
        m_bDrawDimensions = false;
    }

    std::vector<std::vector<Move>> runs;  // each a connected cutting line

    QPoint MoveTo(int x, int y) override
    {
        m_open = false;
        return CInterfaceDC::MoveTo(x, y);
    }
    bool LineTo(int x, int y) override
    {
        Add(Mm(GetCurrentPos()));
        CInterfaceDC::LineTo(x, y);
        Add(Mm(GetCurrentPos()));
        return true;
    }
    void SetDepth(double z) override { m_depth = z; }
    void DrawEllipse(const CRectD& rect) override
    {
        const CPointD c = rect.CenterPoint();
        Turn(c, rect.Width() / 2, 0.0, 2 * M_PI);
    }
    void DrawArc(const CRectD& rect, double startX, double startY, double endX, double endY) override
    {
        // Counter-clockwise as the screen shows it, y growing downwards.
        const CPointD c = rect.CenterPoint();
        const double a0 = std::atan2(-(startY - c.y), startX - c.x);
        double span = std::atan2(-(endY - c.y), endX - c.x) - a0;
        while (span <= 0.0)
            span += 2 * M_PI;
        Turn(c, rect.Width() / 2, a0, span, true);
    }

private:
    CPointD Mm(QPoint units) const { return {units.x() / kUnitsPerMm, units.y() / kUnitsPerMm}; }
    void Add(CPointD p)
    {
        if (!m_open) {
            runs.emplace_back();
            m_open = true;
        }
        runs.back().push_back({p, m_depth});
    }
    void Turn(CPointD c, double r, double a0, double span, bool screen = false)
    {
        m_open = false;
        const int n = std::max(8, static_cast<int>(std::ceil(std::abs(span) * r / kSpacing)));
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + span * i / n;
            Add({c.x + r * std::cos(a), c.y + (screen ? -1.0 : 1.0) * r * std::sin(a)});
        }
        m_open = false;
    }

    bool m_open = false;
    std::optional<double> m_depth;
};

bool Inside(CPointD p, const std::vector<CPointD>& polygon)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPointD a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Material the key keeps: a closed polygon whose wall edges the cutter may
// touch and not cross; the other edges only close it.
struct Solid {
    std::vector<CPointD> points;
    std::vector<bool> wall;
    std::vector<QString> where;  // per edge
};

// A round region the cutter must stay in (a dimple, a notch), or, turned
// inside out, stay out of a circle's inside.
struct Room {
    CPointD a, b;  // a slot from a to b; a disc when equal
    double radius = 0.0;
    bool outside = false;  // the outside of the circle about a
    double Clearance(CPointD p, double R) const
    {
        const double d = DistanceToSegment(p, a, b);
        return outside ? d - radius - R : radius - d - R;
    }
};

struct Floor {
    CPointD at;
    std::optional<double> depth;
    QString where;
};

struct Walls {
    std::vector<Solid> solids;
    std::vector<Room> rooms;  // when any, the cutter stays in one of them
    std::vector<Floor> floors;
    std::optional<QString> unreachable;
};

int CutCount(const CKey& key) { return std::clamp(key.m_nCutCount, 0, CKey::kMaxCuts); }
double Sign(const CKey& key) { return key.m_nAlignment == 1 ? -1.0 : 1.0; }

struct Cut {
    double x, width, y;
    QString where;
};

// The y a cut's floor lies at: flat and outside-track keys keep the width
// left from the far edge, the other types measure from their own edge.
double FloorY(const CKey& key, int side, double n)
{
    const double d = key.InterpolateDepth(side, n);
    const double w = key.m_dBladeWidth;
    const bool widthLeft = key.m_nType == CKey::TypeBitDouble || key.m_nType == CKey::TypeBitSingle ||
                           key.m_nType == CKey::TypeLaserOutside;
    return widthLeft == (side == 'A') ? w / 2 - d : d - w / 2;
}

std::vector<Cut> CutsOf(const CKey& key, int side, double shift = 0.0)
{
    const auto& pos = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
    const auto& width = side == 'A' ? key.m_dWidthA : key.m_dWidthB;
    const auto& bitting = side == 'A' ? key.m_dBittingA : key.m_dBittingB;
    std::vector<Cut> cuts;
    for (int i = 0; i < CutCount(key); ++i) {
        const auto at = static_cast<size_t>(i);
        cuts.push_back({Sign(key) * pos[at], width[at], FloorY(key, side, bitting[at]) + shift,
                        QStringLiteral("%1%2").arg(QChar(side)).arg(i + 1)});
    }
    return cuts;
}

// How far from a floor's end an inner corner keeps the cutter's edge: the
// neighbour standing out of the material by the flank's angle phi gives
// R tan(phi / 2); a neighbour deeper in the material gives nothing.
double CornerReach(CPointD end, std::optional<CPointD> neighbour, double materialSide, double R)
{
    if (!neighbour)
        return 0.0;
    const double rise = (end.y - neighbour->y) * materialSide;
    if (rise <= 0.0)
        return 0.0;
    return R * std::tan(std::atan2(rise, std::abs(neighbour->x - end.x)) / 2);
}

// Where a floor between two flanks, too narrow for the cutter's corners, is
// still reached: below where the cutter sits wedged between the flanks (the
// meeting of their lines moved by the radius into the cut), when its edge
// stays within the tolerance of the floor there.
std::optional<CPointD> NarrowFloorReach(CPointD a, CPointD b, std::optional<CPointD> before,
                                        std::optional<CPointD> after, double materialSide, double R)
{
    auto flank = [&](CPointD end, std::optional<CPointD> neighbour) {
        if (!neighbour)
            return 0.0;
        const double rise = (end.y - neighbour->y) * materialSide;
        return rise > 0.0 ? std::atan2(rise, std::abs(neighbour->x - end.x)) : 0.0;
    };
    const double p = flank(a, before), q = flank(b, after);
    if (p == 0.0 || q == 0.0)
        return std::nullopt;
    const double width = b.x - a.x;
    const double turn = std::sin(p + q);
    if (!(turn > 1e-9))
        return std::nullopt;
    const double height = (R * (std::sin(p) + std::sin(q)) - width * std::sin(p) * std::sin(q)) / turn;
    if (!(height - R <= kCutterFitTolerance))
        return std::nullopt;
    const double along = (R - height * std::cos(p)) / std::sin(p);
    return CPointD(a.x + std::clamp(along, 0.0, width), a.y);
}

// One bitted surface from lead (or its first corner) over the cuts, the
// material towards materialSide up to yFar; its floors are to be reached
// all along but where an inner corner keeps the cutter off.
struct SurfaceEnds {
    std::optional<CPointD> lead;  // where the surface leaves the edge
    bool leadIsWall = true;       // else it bounds only the first floor's reach
    // The track keys keep the cutter's centre s_c from an inner corner.
    double innerRunOut = 0.0;
    bool farIsWall = false;
    // Walls on from the last cut to the tip end: the track keys' walls run
    // out to the opening at the tip.
    std::vector<CPointD> tipEnd;
};

void AddSurface(Walls& walls, const std::vector<Cut>& cuts, double materialSide, double yFar, double R,
                const SurfaceEnds& ends = {})
{
    if (cuts.empty())
        return;
    const std::optional<CPointD> lead = ends.lead;
    const bool farIsWall = ends.farIsWall;
    Solid solid;
    if (lead && ends.leadIsWall) {
        solid.points.push_back(*lead);
        solid.where.push_back(cuts.front().where);
    }
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        solid.points.push_back({c.x - c.width / 2, c.y});
        solid.points.push_back({c.x + c.width / 2, c.y});
        solid.where.push_back(c.where);
        solid.where.push_back(i + 1 < cuts.size() ? cuts[i + 1].where : c.where);
    }
    solid.where.pop_back();
    for (const CPointD& p : ends.tipEnd) {
        solid.points.push_back(p);
        solid.where.push_back(cuts.back().where);
    }
    solid.wall.assign(solid.points.size() - 1, true);
    const CPointD first = solid.points.front(), last = solid.points.back();
    solid.points.push_back({last.x, yFar});
    solid.points.push_back({first.x, yFar});
    solid.wall.insert(solid.wall.end(), {false, farIsWall, false});
    solid.where.insert(solid.where.end(), {cuts.back().where, cuts.front().where, cuts.front().where});
    walls.solids.push_back(std::move(solid));

    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        // A cut without width is a point of the outline: no floor to reach.
        if (!(c.width > 0.0))
            continue;
        const CPointD a(c.x - c.width / 2, c.y), b(c.x + c.width / 2, c.y);
        std::optional<CPointD> before = lead, after;
        if (i > 0)
            before = CPointD(cuts[i - 1].x + cuts[i - 1].width / 2, cuts[i - 1].y);
        if (i + 1 < cuts.size())
            after = CPointD(cuts[i + 1].x - cuts[i + 1].width / 2, cuts[i + 1].y);
        const double reachFrom = CornerReach(a, before, materialSide, R);
        const double reachTo = CornerReach(b, after, materialSide, R);
        if (reachFrom + reachTo > c.width + 1e-9) {
            if (const std::optional<CPointD> at = NarrowFloorReach(a, b, before, after, materialSide, R))
                walls.floors.push_back({*at, std::nullopt, c.where});
            else if (!walls.unreachable)
                walls.unreachable = c.where;
            continue;
        }
        const double from = reachFrom > 0.0 ? std::max(reachFrom, ends.innerRunOut) : 0.0;
        const double to = reachTo > 0.0 ? std::max(reachTo, ends.innerRunOut) : 0.0;
        double x0 = a.x + from, x1 = b.x - to;
        // Run-outs that cover the whole floor: it is cut where they overlap.
        if (x0 > x1)
            x0 = x1 = std::clamp((x0 + x1) / 2, a.x, b.x);
        const int n = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kFloorSpacing)));
        for (int k = 0; k <= n; ++k)
            walls.floors.push_back({{x0 + (x1 - x0) * k / n, c.y}, std::nullopt, c.where});
    }
}

// The cut a flat key's path makes after its last one, from the paths' own
// profile; its floor runs on towards the tip.
Cut FlatExtraCut(const CKey& key, int side, double shift, double tip)
{
    const int n = CutCount(key);
    const FlatSide profile = MakeFlatSide(key, side);
    const double start = Sign(key) * profile.position[static_cast<size_t>(n)];
    const double width = profile.width[static_cast<size_t>(n)];
    const double left = start - width / 2;
    const double right = std::max(start + width / 2, tip);
    return {(left + right) / 2, right - left, FloorY(key, side, profile.bitting[static_cast<size_t>(n)]) + shift,
            QStringLiteral("%1%2").arg(QChar(side)).arg(n + 1)};
}

void FlatWalls(const CKey& key, double R, Walls& walls)
{
    const int n = CutCount(key);
    if (n == 0)
        return;
    const bool single = key.m_nType == CKey::TypeBitSingle;
    const double w = key.m_dBladeWidth;
    const double back = single && key.m_dBladeWidth2 > 0.0 ? key.m_dBladeWidth2 : w;
    const double shift = -(back - w) / 2;
    const double x0 = key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0;
    for (int side : {'A', 'B'}) {
        const auto& positions = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
        const double tip = key.m_nAlignment == 1 ? 0.0 : positions[static_cast<size_t>(n - 1)] + key.m_dTipDistance;
        const double t = EdgeSign(side);
        const bool cut = single ? key.m_nSideMode == (side == 'A' ? 0 : 1)
                                : side == 'A' || key.m_nSideMode != 0;
        if (!cut)
            continue;
        std::vector<Cut> cuts = CutsOf(key, side, shift);
        // The double key's cutter stops a radius short of the tip.
        cuts.push_back(FlatExtraCut(key, side, shift, single ? tip : tip - R));
        SurfaceEnds ends;
        ends.lead = CPointD(x0, t * w / 2);
        ends.farIsWall = single;
        AddSurface(walls, cuts, -t, single ? -t * back / 2 : 0.0, R, ends);
        // The head beyond the shoulder, or the blade's edge on past it.
        const double H = key.GetHeadMargin();
        const QString first = cuts.front().where;
        if (key.m_nAlignment == 1)
            walls.solids.push_back({{{x0 - H, t * w / 2}, {x0, t * w / 2}, {x0, 0.0}, {x0 - H, 0.0}},
                                    {true, false, false, false},
                                    {first, first, first, first}});
        else
            walls.solids.push_back({{{-H, 0.0}, {0.0, 0.0}, {0.0, t * (w / 2 + 1)}, {-H, t * (w / 2 + 1)}},
                                    {false, true, false, false},
                                    {first, first, first, first}});
    }
}

// Where the track keys' tip opening begins: from there to the tip the blade
// is milled across its whole width, and the walls run out to its edges.
double TipOpeningX(const CKey& key)
{
    return (key.m_nAlignment == 0 ? key.GetBladeLength() : 0.0) - key.m_dTipOpening;
}

// The groove starts at the shoulder on the centre line, unless the key
// describes a stepped entry.
void LaserInsideWalls(const CKey& key, double R, Walls& walls)
{
    const double w = key.m_dBladeWidth;
    SurfaceEnds ends;
    if (key.m_nExtraShapeCount == 0)
        ends.lead = CPointD(key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0, 0.0);
    // The cutter's own round end is the groove's end.
    ends.leadIsWall = false;
    ends.innerRunOut = OuterCornerShift(R);
    for (int side : {'A', 'B'}) {
        const double t = EdgeSign(side);
        ends.tipEnd = {{TipOpeningX(key), t * w / 2}};
        AddSurface(walls, CutsOf(key, side), t, t * w / 2, R, ends);
    }
}

void LaserSingleWalls(const CKey& key, double R, Walls& walls)
{
    if ((key.m_nSideMode != 0 && key.m_nSideMode != 1) || CutCount(key) == 0)
        return;
    const int side = key.m_nSideMode == 0 ? 'A' : 'B';
    // The track runs from the bitted wall away from the side's edge.
    const double g = -EdgeSign(side);
    const double w = key.m_dBladeWidth;
    const std::vector<Cut> cuts = CutsOf(key, side);
    const double v = key.m_dLaserSingleValue;
    // The head end: from the far boundary, or the stopper step of a track
    // open to the edge, to the first cut.
    const auto& positions = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
    const double x0 = key.m_nAlignment == 1 ? -(positions[0] + key.m_dTipDistance) : 0.0;
    SurfaceEnds ends;
    ends.lead = CPointD(x0, g * (w / 2 - (v != 0.0 ? v : key.m_dStopperDepth)));
    ends.innerRunOut = OuterCornerShift(R);
    const double opening = TipOpeningX(key);
    ends.tipEnd = {{opening, -g * w / 2}};
    AddSurface(walls, cuts, -g, -g * w / 2, R, ends);
    // The far strip, out to the far edge at the tip opening past the last
    // cut.
    if (v > 0.0) {
        const double x0 = cuts.front().x - cuts.front().width / 2, x1 = cuts.back().x;
        const QString last = cuts.back().where;
        walls.solids.push_back({{{x0, g * (w / 2 - v)}, {x1, g * (w / 2 - v)}, {opening, g * w / 2}, {x0, g * w / 2}},
                                {true, true, false, false},
                                {last, last, last, last}});
    }
}

void LaserOutsideWalls(const CKey& key, double R, Walls& walls)
{
    const int n = CutCount(key);
    const int k = std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths);
    for (int side : {'A', 'B'}) {
        const double t = EdgeSign(side);
        std::vector<Cut> cuts = CutsOf(key, side);
        const auto& bitting = side == 'A' ? key.m_dBittingA : key.m_dBittingB;
        // The step past the last cut that no pin reads: its near corner may
        // be rounded off, the outline runs on to its far end.
        if (n > 0 && bitting[static_cast<size_t>(n - 1)] > (k + 1) / 2.0)
            cuts.push_back({cuts.back().x + kOutsideExtraCutSpacing + kOutsideExtraCutWidth / 2, 0.0,
                            FloorY(key, side, (k + 1) / 2.0), cuts.back().where});
        // The track leaves the edge at the tip opening, or at the stopper
        // step before the first cut of a key measured from the tip.
        const double w = key.m_dBladeWidth, c = key.m_dStopperDepth;
        const auto& positions = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
        const double g = c == 0.0 ? key.m_dTipDistance : std::min(key.m_dTipDistance, 2.5);
        const CPointD lead = key.m_nAlignment == 1 ? CPointD(-positions[0] - g, t * (w / 2 - c))
                                                   : CPointD(key.m_dTipOpening, t * w / 2);
        SurfaceEnds ends;
        ends.lead = lead;
        ends.innerRunOut = OuterCornerShift(R);
        AddSurface(walls, cuts, -t, 0.0, R, ends);
    }
}

// The one groove: its first wall follows the bitting, the second runs a
// groove width further in; with both sides' cuts, the other side's bound
// the same groove from across it.
void LaserRouteWalls(const CKey& key, double R, Walls& walls)
{
    const int mode = key.m_nSideMode;
    const int n = CutCount(key);
    if ((mode != 0 && mode != 1 && mode != 3) || n == 0)
        return;
    const double w = key.m_dBladeWidth, gw = key.m_dGrooveWidth;
    double sign = mode == 1 ? -1.0 : 1.0;
    std::vector<Cut> cuts;
    if (mode != 3) {
        cuts = CutsOf(key, mode == 0 ? 'A' : 'B');
    } else {
        const double a = key.m_dPositionA[static_cast<size_t>(n - 1)], b = key.m_dPositionB[static_cast<size_t>(n - 1)];
        const bool bFirst = key.m_nAlignment == 0 ? b < a : b > a;
        sign = bFirst ? -1.0 : 1.0;
        cuts = CutsOf(key, bFirst ? 'B' : 'A');
        for (const Cut& c : CutsOf(key, bFirst ? 'A' : 'B', -gw * sign))
            cuts.push_back(c);
        std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) { return l.x < r.x; });
    }
    // Both walls run out to the tip opening, where the strips along the
    // edges (none with both sides' cuts) end.
    const double opening = TipOpeningX(key);
    const double near = mode == 3 ? 0.0 : key.m_dThickness2, far = mode == 3 ? 0.0 : key.m_dThickness3;
    SurfaceEnds ends;
    ends.innerRunOut = OuterCornerShift(R);
    ends.tipEnd = {{opening, -sign * (w / 2 - near)}, {opening, -sign * w / 2}};
    AddSurface(walls, cuts, -sign, -sign * w / 2, R, ends);
    for (Cut& c : cuts)
        c.y += sign * gw;
    ends.tipEnd = {{opening, sign * (w / 2 - far)}, {opening, sign * w / 2}};
    AddSurface(walls, cuts, sign, sign * w / 2, R, ends);
}

// Dimples: the cutter stays inside them and reaches each one's bottom at
// its centre and all round its edge.
void DimpleWalls(const CKey& key, Walls& walls)
{
    const auto* dimple = dynamic_cast<const CKeyDimple*>(&key);
    if (!dimple)
        return;
    const double w = key.m_dBladeWidth;
    for (int r = 0; r < std::clamp(dimple->m_nRowCount, 0, CKeyDimple::kMaxRows); ++r) {
        const auto row = static_cast<size_t>(r);
        const int depths = std::clamp(dimple->m_nRowDepthCount[row], 0, CKeyDimple::kMaxRowDepths);
        for (int j = 0; j < std::clamp(dimple->m_nDimpleCount[row], 0, CKeyDimple::kMaxDimples); ++j) {
            const auto at = static_cast<size_t>(j);
            const int k = static_cast<int>(std::floor(dimple->m_dDimpleBitting[row][at] + 0.5)) - 1;
            if (k < 0 || k >= depths)
                continue;
            const CPointD c(dimple->m_dDimplePos[row][at], dimple->m_dRowY[row] - w / 2);
            const double radius = dimple->m_dDimpleDiameter[row][at] / 2;
            const double half = dimple->m_dDimpleLength[row][at] / 2;
            walls.rooms.push_back({{c.x - half, c.y}, {c.x + half, c.y}, radius, false});
            const double z = dimple->m_dRowDepth[row][static_cast<size_t>(k)];
            const QString where = QStringLiteral("%1-%2").arg(r + 1).arg(j + 1);
            walls.floors.push_back({c, z, where});
            for (int i = 0; i < 16; ++i) {
                const double a = 2 * M_PI * i / 16;
                const double dx = std::cos(a) >= 0 ? half : -half;
                walls.floors.push_back({{c.x + dx + radius * std::cos(a), c.y + radius * std::sin(a)}, z, where});
            }
        }
    }
}

// A tubular key: each pin's notch is as wide as the groove, reaching in to
// the pin circle; the cutter stays in the notches, the hollow and outside
// the tube, and reaches each notch's edges and floor where they cross the
// tube's wall.
void TubularWalls(const CKey& key, Walls& walls)
{
    // Pin angles turn into radians by the key type's own factor.
    constexpr double kRadiansPerDegree = 0.01745328888888889;
    const double outer = key.m_dBladeWidth / 2;
    const double inner = std::max(outer - key.m_dThickness, 0.0);
    const double notch = key.m_dGrooveWidth / 2;
    const double rho = outer - key.m_dCuttingDepth + notch;
    walls.rooms.push_back({{0, 0}, {0, 0}, outer, true});
    if (inner > 0.0)
        walls.rooms.push_back({{0, 0}, {0, 0}, inner, false});
    const int depths = std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths);
    for (int i = 0; i < CutCount(key); ++i) {
        const auto at = static_cast<size_t>(i);
        const double bitting = key.m_dBittingA[at];
        const int k = bitting >= 1.0 ? static_cast<int>(bitting - 1.0) : -1;
        if (k < 0 || k >= depths)
            continue;
        const double theta = -key.m_dPositionA[at] * kRadiansPerDegree;
        const CPointD c(rho * std::cos(theta), rho * std::sin(theta));
        walls.rooms.push_back({c, c, notch, false});
        const double z = -key.m_dDepthA[static_cast<size_t>(k)];
        auto inWall = [&](CPointD p) {
            const double r = std::hypot(p.x, p.y);
            return r >= inner && r <= outer;
        };
        for (int j = 0; j < 36; ++j) {
            const double a = 2 * M_PI * j / 36;
            const CPointD p(c.x + notch * std::cos(a), c.y + notch * std::sin(a));
            if (inWall(p))
                walls.floors.push_back({p, z, QString::number(i + 1)});
        }
        // The floor inside the edge, where the wall reaches into the notch.
        const int rows = static_cast<int>(std::ceil(notch / kFloorSpacing));
        for (int row = -rows; row <= rows; ++row)
            for (int col = -rows; col <= rows; ++col) {
                const CPointD p(c.x + col * kFloorSpacing, c.y + row * kFloorSpacing);
                if (inWall(p) && std::hypot(p.x - c.x, p.y - c.y) <= notch)
                    walls.floors.push_back({p, z, QString::number(i + 1)});
            }
    }
}

Walls WallsOf(const CKey& key, double R)
{
    Walls walls;
    switch (key.m_nType) {
    case CKey::TypeBitDouble:
    case CKey::TypeBitSingle: FlatWalls(key, R, walls); break;
    case CKey::TypeLaserInside: LaserInsideWalls(key, R, walls); break;
    case CKey::TypeLaserSingle: LaserSingleWalls(key, R, walls); break;
    case CKey::TypeLaserOutside: LaserOutsideWalls(key, R, walls); break;
    case CKey::TypeLaserRoute: LaserRouteWalls(key, R, walls); break;
    case CKey::TypeDimple: DimpleWalls(key, walls); break;
    case CKey::TypeTubular: TubularWalls(key, walls); break;
    default: break;
    }
    return walls;
}

// How far the cutter along the segment a-b enters the solid past its walls
// (negative: how far it stays clear), and at which edge.
double IntoSolid(CPointD a, CPointD b, const Solid& s, double R, QString& where)
{
    const size_t n = s.points.size();
    double worst = -1e300;
    for (const CPointD& p : {a, b})
        if (Inside(p, s.points)) {
            double d = 1e300;
            for (size_t i = 0; i < n; ++i)
                d = std::min(d, DistanceToSegment(p, s.points[i], s.points[(i + 1) % n]));
            if (R + d > worst) {
                worst = R + d;
                where = s.where.front();
            }
        }
    for (size_t i = 0; i < n; ++i) {
        if (!s.wall[i])
            continue;
        const double into = R - DistanceBetweenSegments(a, b, s.points[i], s.points[(i + 1) % n]);
        if (into > worst) {
            worst = into;
            where = s.where[i];
        }
    }
    return worst;
}

// The name of the floor nearest to p, for a place inside rooms.
QString NearestRoom(const Walls& walls, CPointD p)
{
    QString where;
    double nearest = 1e300;
    for (const Floor& f : walls.floors)
        if (const double d = std::hypot(f.at.x - p.x, f.at.y - p.y); d < nearest) {
            nearest = d;
            where = f.where;
        }
    return where;
}

CutterFit Measure(const std::vector<std::vector<Move>>& runs, const Walls& walls, double R)
{
    CutterFit fit;
    auto note = [&](double miss, const QString& where) {
        if (miss > fit.miss) {
            fit.miss = miss;
            fit.where = where;
        }
    };
    for (const auto& run : runs)
        for (size_t i = 0; i < run.size(); ++i) {
            const CPointD a = run[i].at, b = run[i + 1 < run.size() ? i + 1 : i].at;
            for (const Solid& s : walls.solids) {
                QString where;
                note(IntoSolid(a, b, s, R, where), where);
            }
            if (!walls.rooms.empty()) {
                const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kSpacing)));
                for (int k = 0; k <= steps; ++k) {
                    const CPointD p(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
                    double best = -1e300;
                    for (const Room& r : walls.rooms)
                        best = std::max(best, r.Clearance(p, R));
                    if (-best > fit.miss)
                        note(-best, NearestRoom(walls, p));
                }
            }
        }
    for (const Floor& f : walls.floors) {
        double nearest = 1e300;
        for (const auto& run : runs)
            for (size_t i = 0; i < run.size(); ++i) {
                const Move& m = run[i];
                if (f.depth && (!m.depth || std::abs(*m.depth - *f.depth) > 0.005))
                    continue;
                const CPointD b = run[i + 1 < run.size() ? i + 1 : i].at;
                const bool sameDepth = i + 1 < run.size() && run[i + 1].depth == m.depth;
                nearest = std::min(nearest, DistanceToSegment(f.at, m.at, sameDepth ? b : m.at));
            }
        note(nearest - R, f.where);
    }
    fit.fits = fit.miss <= kCutterFitTolerance;
    return fit;
}

// The cut where the groove between the two sides' walls is narrowest.
QString NarrowestGroove(const CKey& key)
{
    int narrowest = 0;
    double least = 1e300;
    for (int i = 0; i < CutCount(key); ++i) {
        const auto at = static_cast<size_t>(i);
        const double groove = key.m_dBladeWidth - key.InterpolateDepth('A', key.m_dBittingA[at]) -
                              key.InterpolateDepth('B', key.m_dBittingB[at]);
        if (groove < least) {
            least = groove;
            narrowest = i;
        }
    }
    return QString::number(narrowest + 1);
}

// Cuts straight across the blade (Tibbe notches, LDV cuts) take the
// cutter's whole width: one narrower than the cutter cuts into the blade
// beside it. A Tibbe key cuts only the notches of its levels.
CutterFit AcrossCutsFit(const CKey& key, double diameter)
{
    CutterFit fit;
    for (int i = 0; i < CutCount(key); ++i) {
        const auto at = static_cast<size_t>(i);
        if (key.m_nType == CKey::TypeTibbe && std::floor(key.m_dBittingA[at] + 0.5) < 2)
            continue;
        const double miss = diameter - key.m_dWidthA[at];
        if (miss > fit.miss) {
            fit.miss = miss;
            fit.where = QString::number(i + 1);
        }
    }
    fit.fits = fit.miss <= kCutterFitTolerance;
    return fit;
}

} // namespace

CutterFit CheckCutterFit(CKey& key, double diameter, double passStep)
{
    CutterFit fit;
    // A path too long to draw is the flows' own refusal.
    if (!IsPathBounded(key, passStep, diameter)) {
        fit.fits = key.CanCutWithCutter(diameter);
        if (!fit.fits)
            fit.where = NarrowestGroove(key);
        return fit;
    }
    if (key.m_nType == CKey::TypeTibbe || key.m_nType == CKey::TypeLDV)
        return AcrossCutsFit(key, diameter);
    const double R = diameter / 2;
    PathRecorder recorder(diameter, passStep);
    key.DrawCutPath(recorder);
    if (recorder.runs.empty()) {
        // Nothing is cut: the flows tell that apart.
        fit.fits = key.CanCutWithCutter(diameter);
        if (!fit.fits)
            fit.where = NarrowestGroove(key);
        return fit;
    }
    const Walls walls = WallsOf(key, R);
    fit = Measure(recorder.runs, walls, R);
    if (walls.unreachable) {
        fit.fits = false;
        fit.where = *walls.unreachable;
    }
    if (!key.CanCutWithCutter(diameter)) {
        fit.fits = false;
        fit.where = NarrowestGroove(key);
    }
    return fit;
}

std::optional<double> LargestFittingCutter(CKey& key, std::vector<double> diameters, double passStep)
{
    std::sort(diameters.rbegin(), diameters.rend());
    for (double d : diameters)
        if (CheckCutterFit(key, d, passStep).fits)
            return d;
    return std::nullopt;
}

} // namespace vm
