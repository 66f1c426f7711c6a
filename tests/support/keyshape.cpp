#include "tests/support/keyshape.h"

#include "keymodel/key.h"
#include "keymodel/keydimple.h"

#include <algorithm>
#include <cmath>

namespace vm::test {

namespace {

// Tubular pin angles are turned into radians with this factor, a little
// below pi/180, by the key type's own definition.
constexpr double kTubularRadiansPerDegree = 0.01745328888888889;

struct Side {
    int letter;  // 'A' or 'B'
    const CKey::Cuts* positions;
    const CKey::Cuts* widths;
    const CKey::Cuts* bitting;
    const CKey::Depths* depths;
};

Side SideOf(const CKey& key, int letter)
{
    const bool a = letter == 'A';
    return {letter, a ? &key.m_dPositionA : &key.m_dPositionB, a ? &key.m_dWidthA : &key.m_dWidthB,
            a ? &key.m_dBittingA : &key.m_dBittingB, a ? &key.m_dDepthA : &key.m_dDepthB};
}

int Cuts(const CKey& key) { return std::clamp(key.m_nCutCount, 0, CKey::kMaxCuts); }
int DepthCount(const CKey& key) { return std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths); }
double AlongSign(const CKey& key) { return key.m_nAlignment == 1 ? -1.0 : 1.0; }

// The y of a cut's bottom: flat and outside-track keys count the width left
// from the opposite edge, the other types the depth from the side's own
// edge.
double CutY(const CKey& key, const Side& side, int i)
{
    const double d = TableDepth(side.depths->data(), DepthCount(key), (*side.bitting)[static_cast<size_t>(i)]);
    const double w = key.m_dBladeWidth;
    const bool widthLeft = key.m_nType == CKey::TypeBitDouble || key.m_nType == CKey::TypeBitSingle ||
                           key.m_nType == CKey::TypeLaserOutside;
    const bool a = side.letter == 'A';
    return widthLeft == a ? w / 2 - d : d - w / 2;
}

struct Cut {
    double x, width, y;
};

std::vector<Cut> SideCuts(const CKey& key, const Side& side, double shift = 0.0)
{
    std::vector<Cut> cuts;
    const double s = AlongSign(key);
    for (int i = 0; i < Cuts(key); ++i) {
        const auto at = static_cast<size_t>(i);
        cuts.push_back({s * (*side.positions)[at], (*side.widths)[at], CutY(key, side, i) + shift});
    }
    return cuts;
}

// The floor of each cut and the flanks between neighbours, as a profile
// walked from the head towards the tip.
std::vector<CPointD> Corners(const std::vector<Cut>& cuts)
{
    std::vector<CPointD> corners;
    for (const Cut& c : cuts) {
        corners.push_back({c.x - c.width / 2, c.y});
        corners.push_back({c.x + c.width / 2, c.y});
    }
    return corners;
}

// How close to the end of a floor the cutter's edge can come: an inner
// corner (the neighbour stands out of the material, towards the cutter)
// keeps a disc R tan(phi/2) away, phi being the flank's angle; an outer
// corner (the neighbour lies deeper in the material) lets it reach the end.
// Without a neighbour the key says nothing of the corner.
double Reach(CPointD end, const CPointD* neighbour, double materialSide, double R)
{
    if (!neighbour)
        return 0.0;
    const double rise = (end.y - neighbour->y) * materialSide;
    if (rise <= 0.0)
        return 0.0;
    const double run = std::abs(neighbour->x - end.x);
    const double phi = std::atan2(rise, run);
    return R * std::tan(phi / 2);
}

// Points along a floor no further apart than this must all be reached.
constexpr double kFloorSpacing = 0.1;
// A cutter held off a floor by its flanks by no more than one machine step
// still cuts that floor.
constexpr double kFloorHeldOff = 0.02;

// Where the line through p1, p2 meets the line through p3, p4; nothing for
// parallel lines.
std::optional<CPointD> Meeting(CPointD p1, CPointD p2, CPointD p3, CPointD p4)
{
    const double d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    const double f = ((p3.x - p1.x) * (p4.y - p3.y) - (p3.y - p1.y) * (p4.x - p3.x)) / d;
    return CPointD(p1.x + f * (p2.x - p1.x), p1.y + f * (p2.y - p1.y));
}

// The line through p and q moved by r towards the side `towards` lies on.
std::pair<CPointD, CPointD> Moved(CPointD p, CPointD q, double r, CPointD towards)
{
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    CPointD n(-(q.y - p.y) / len, (q.x - p.x) / len);
    if ((towards.x - p.x) * n.x + (towards.y - p.y) * n.y < 0)
        n = CPointD(-n.x, -n.y);
    return {CPointD(p.x + r * n.x, p.y + r * n.y), CPointD(q.x + r * n.x, q.y + r * n.y)};
}

// A floor between two flanks whose corners need more than its width: the
// point of it a cutter of radius R still reaches, when it is held off by no
// more than a machine step. The cutter sits where both flanks' lines moved
// by R meet.
std::optional<CPointD> ReachableNarrowFloor(CPointD a, CPointD b, const CPointD* before, const CPointD* after,
                                            double materialSide, double R)
{
    const CPointD left = a.x <= b.x ? a : b, right = a.x <= b.x ? b : a;
    const CPointD* leftNeighbour = a.x <= b.x ? before : after;
    const CPointD* rightNeighbour = a.x <= b.x ? after : before;
    auto inner = [&](CPointD end, const CPointD* n) { return n && (end.y - n->y) * materialSide > 0; };
    if (!inner(left, leftNeighbour) || !inner(right, rightNeighbour))
        return std::nullopt;
    // The cutter lies on the side away from the material.
    const CPointD inside((left.x + right.x) / 2, left.y - materialSide);
    const auto [l1, l2] = Moved(*leftNeighbour, left, R, inside);
    const auto [r1, r2] = Moved(right, *rightNeighbour, R, inside);
    const std::optional<CPointD> centre = Meeting(l1, l2, r1, r2);
    if (!centre || std::abs(centre->y - left.y) - R > kFloorHeldOff)
        return std::nullopt;
    return CPointD(std::clamp(centre->x, left.x, right.x), left.y);
}

// One bitted surface: its corners are walls, the material lies towards
// materialSide (+1: larger y) up to yFar. The surface may start at lead
// (where it leaves the blade's edge at the shoulder) and its last floor may
// run on to tailTo (the floor that runs out towards the tip). Each floor is to be
// reached all along, up to where an inner corner keeps the cutter off; a
// floor too narrow for the cutter's corners cannot be cut.
struct ProfileEnds {
    std::optional<CPointD> lead;
    bool leadIsWall = true;  // else it only bounds the first floor's reach
    std::optional<double> tailTo;
    // Where the surface runs on past its last cut to the blade's tip end
    // (the track keys' opening at the tip): walls, in order.
    std::vector<CPointD> tipEnd;
    // The track keys' corner rule keeps the cutter's centre this far from an
    // inner corner even where the flank would let it nearer: the floor is
    // cut from there on.
    double innerRunOut = 0.0;
};

// s_c of the track keys' corner rule, from the cutter's radius.
double TrackRunOut(double R) { return std::sqrt(R * R - (R - 0.05) * (R - 0.1)); }

void AddProfile(KeyShape& shape, std::vector<CPointD> corners, double materialSide, double yFar, double R,
                const QString& name, bool farIsWall = false, const ProfileEnds& ends = {})
{
    if (corners.size() < 2)
        return;
    if (ends.tailTo)
        corners.back().x = std::max(corners.back().x, *ends.tailTo);
    std::vector<CPointD> walls = corners;
    if (ends.lead && ends.leadIsWall)
        walls.insert(walls.begin(), *ends.lead);
    walls.insert(walls.end(), ends.tipEnd.begin(), ends.tipEnd.end());
    MaterialPolygon poly;
    poly.points = walls;
    poly.wall.assign(walls.size() - 1, true);
    poly.points.push_back({walls.back().x, yFar});
    poly.points.push_back({walls.front().x, yFar});
    poly.wall.push_back(false);
    poly.wall.push_back(farIsWall);
    poly.wall.push_back(false);
    shape.material.push_back(std::move(poly));

    for (size_t i = 0; i + 1 < corners.size(); i += 2) {
        const CPointD a = corners[i], b = corners[i + 1];
        // A cut without width is a point of the outline, with no floor.
        if (a.x == b.x)
            continue;
        const CPointD* before = i > 0 ? &corners[i - 1] : (ends.lead ? &*ends.lead : nullptr);
        const CPointD* after = i + 2 < corners.size() ? &corners[i + 2] : nullptr;
        const QString what = QStringLiteral("%1 cut %2").arg(name).arg(i / 2 + 1);
        const double from = std::min(a.x, b.x), to = std::max(a.x, b.x);
        const double reachFrom = Reach(a.x <= b.x ? a : b, a.x <= b.x ? before : after, materialSide, R);
        const double reachTo = Reach(a.x <= b.x ? b : a, a.x <= b.x ? after : before, materialSide, R);
        if (reachFrom + reachTo > to - from + 1e-9) {
            if (const std::optional<CPointD> at = ReachableNarrowFloor(a, b, before, after, materialSide, R)) {
                shape.floors.push_back({*at, std::nullopt, what});
                continue;
            }
            shape.unreachable << QStringLiteral("%1: floor %2 mm wide, the cutter's corners need %3 mm")
                                     .arg(what)
                                     .arg(to - from)
                                     .arg(reachFrom + reachTo);
            continue;
        }
        auto runOut = [&](double r) { return r > 0.0 ? std::max(r, ends.innerRunOut) : 0.0; };
        double x0 = from + runOut(reachFrom), x1 = to - runOut(reachTo);
        // Where the run-outs of both ends cover the floor, the cutter still
        // reaches it where they overlap.
        if (x0 > x1)
            x0 = x1 = std::clamp((x0 + x1) / 2, from, to);
        const int steps = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kFloorSpacing)));
        for (int k = 0; k <= steps; ++k)
            shape.floors.push_back({{x0 + (x1 - x0) * k / steps, a.y}, std::nullopt, what});
    }
}

// The blade's edge on a side the cut leaves alone.
void AddEdge(KeyShape& shape, double x0, double x1, double y, double yFar)
{
    shape.material.push_back({{{x0, y}, {x1, y}, {x1, yFar}, {x0, yFar}}, {true, false, false, false}});
}

// The extent of the cuts along the blade, over both sides.
std::pair<double, double> CutRange(const CKey& key)
{
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (int letter : {'A', 'B'})
        for (const Cut& c : SideCuts(key, SideOf(key, letter))) {
            lo = any ? std::min(lo, c.x - c.width / 2) : c.x - c.width / 2;
            hi = any ? std::max(hi, c.x + c.width / 2) : c.x + c.width / 2;
            any = true;
        }
    return {lo, hi};
}

bool CutsSide(const CKey& key, int letter)
{
    const int mode = key.m_nSideMode;
    return letter == 'A' ? mode == 0 || mode == 2 || mode == 3 : mode == 1 || mode == 2 || mode == 3;
}

// The cut a flat key's path makes after its last one, from the key's
// tables: one spacing further on (the larger of the last two), at the valet
// depth when the table has it, else the middle depth, as wide as the next
// entry of the width table.
Cut FlatExtraCut(const CKey& key, const Side& side, double shift)
{
    const int n = Cuts(key);
    const auto& p = *side.positions;
    auto gap = [&](int i) { return std::abs(p[static_cast<size_t>(i)] - p[static_cast<size_t>(i - 1)]); };
    const double h = n >= 3 ? std::max(gap(n - 1), gap(n - 2)) : n == 2 ? gap(1) : 0.0;
    const int k = DepthCount(key);
    const double valet = key.m_dValetDepth;
    const double number = valet >= 1.0 && valet <= k ? valet : (k + 1) / 2.0;
    const double width = (*side.widths)[static_cast<size_t>(n < CKey::kMaxCuts ? n : n - 1)];
    const double d = TableDepth(side.depths->data(), k, number);
    const double w = key.m_dBladeWidth;
    const double y = (side.letter == 'A' ? w / 2 - d : d - w / 2) + shift;
    const double s = AlongSign(key);
    return {s * (p[static_cast<size_t>(n - 1)] + s * h), width, y};
}

// Where a flat key's shoulder and tip lie: the path starts at the shoulder
// on the blade's edge and its last floor runs out at the tip.
double FlatShoulder(const CKey& key) { return key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0; }
double FlatTip(const CKey& key, const Side& side)
{
    const int n = Cuts(key);
    return key.m_nAlignment == 1 ? 0.0 : (*side.positions)[static_cast<size_t>(n - 1)] + key.m_dTipDistance;
}

// One flat edge: the run-in from the blade's edge at the shoulder, the cuts,
// the extra cut running out to the tip; the head beyond the shoulder is
// material.
void AddFlatEdge(const CKey& key, KeyShape& shape, int letter, double shift, double yFar, double R, bool farIsWall)
{
    const double t = letter == 'A' ? -1.0 : 1.0;
    const double w = key.m_dBladeWidth;
    const Side side = SideOf(key, letter);
    std::vector<Cut> cuts = SideCuts(key, side, shift);
    cuts.push_back(FlatExtraCut(key, side, shift));
    const double x0 = FlatShoulder(key);
    ProfileEnds ends;
    ends.lead = CPointD(x0, t * w / 2);
    // The double key's last floor stops a radius short of the tip, where
    // the cutter would touch the blank's rest; the single key's runs out
    // past it.
    ends.tailTo = FlatTip(key, side) - (farIsWall ? 0.0 : R);
    AddProfile(shape, Corners(cuts), -t, yFar, R, QStringLiteral("side %1").arg(QChar(letter)), farIsWall, ends);
    const double head = key.GetHeadMargin();
    if (key.m_nAlignment == 1) {
        AddEdge(shape, x0 - head, x0, t * w / 2, yFar);
    } else {
        const double hw = std::max({w + 2, key.m_dBladeWidth2, std::abs(yFar) * 2});
        shape.material.push_back(
            {{{-head, -hw / 2}, {0.0, -hw / 2}, {0.0, hw / 2}, {-head, hw / 2}}, {false, true, false, false}});
    }
}

void FlatDouble(const CKey& key, double R, KeyShape& shape)
{
    if (Cuts(key) == 0)
        return;
    const double w = key.m_dBladeWidth;
    const auto [lo, hi] = CutRange(key);
    for (int letter : {'A', 'B'}) {
        const double t = letter == 'A' ? -1.0 : 1.0;
        if (CutsSide(key, letter))
            AddFlatEdge(key, shape, letter, 0.0, 0.0, R, false);
        else
            AddEdge(shape, lo, hi, t * w / 2, 0.0);
    }
}

void FlatSingle(const CKey& key, double R, KeyShape& shape)
{
    if ((key.m_nSideMode != 0 && key.m_nSideMode != 1) || Cuts(key) == 0)
        return;
    const int letter = key.m_nSideMode == 0 ? 'A' : 'B';
    const double t = letter == 'A' ? -1.0 : 1.0;
    const double w = key.m_dBladeWidth;
    const double back = key.m_dBladeWidth2 > 0.0 ? key.m_dBladeWidth2 : w;
    const double shift = (back - w) / 2;
    AddFlatEdge(key, shape, letter, -shift, -t * back / 2, R, true);
}

// The blade's length from where its positions are measured to the tip:
// the governing cut's position (the first from the tip, the last from the
// shoulder; side B's in side mode 1, the farther of both in side mode 3)
// and the tip distance.
double BladeLength(const CKey& key)
{
    const int n = Cuts(key);
    if (n == 0)
        return key.m_dTipDistance;
    const size_t at = key.m_nAlignment == 0 ? static_cast<size_t>(n - 1) : 0;
    double p = key.m_dPositionA[at];
    if (key.m_nSideMode == 1)
        p = key.m_dPositionB[at];
    else if (key.m_nSideMode == 3)
        p = std::max(p, key.m_dPositionB[at]);
    else if (key.m_nSideMode != 0 && key.m_nSideMode != 2)
        p = 0.0;
    return p + key.m_dTipDistance;
}

// Where the track keys' tip opening begins: the blade is milled across its
// whole width from there to the tip, and the track opens out to the
// blade's edges there.
double TipOpeningX(const CKey& key)
{
    const double tip = key.m_nAlignment == 0 ? BladeLength(key) : 0.0;
    return tip - key.m_dTipOpening;
}

// Inside track: each side's wall bounds the groove; the material runs from
// the wall to that side's edge.
// The groove starts at the shoulder on the centre line (a stepped entry
// says nothing of that).
void LaserInside(const CKey& key, double R, KeyShape& shape)
{
    const double w = key.m_dBladeWidth;
    ProfileEnds ends;
    if (key.m_nExtraShapeCount == 0)
        ends.lead = CPointD(key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0, 0.0);
    // No round cutter cuts the pointed end the outline draws: the cutter's
    // own round end is the groove's end.
    ends.leadIsWall = false;
    ends.innerRunOut = TrackRunOut(R);
    for (int letter : {'A', 'B'}) {
        const double t = letter == 'A' ? -1.0 : 1.0;
        // From the last cut the wall runs straight out to the edge at the
        // tip opening.
        ends.tipEnd = {{TipOpeningX(key), t * w / 2}};
        AddProfile(shape, Corners(SideCuts(key, SideOf(key, letter))), t, t * w / 2, R,
                   QStringLiteral("side %1").arg(QChar(letter)), false, ends);
    }
}

// A track along one side: the bitted wall keeps the side's edge, and a strip
// as wide as the single-sided value stays along the far edge.
void LaserSingle(const CKey& key, double R, KeyShape& shape)
{
    if ((key.m_nSideMode != 0 && key.m_nSideMode != 1) || Cuts(key) == 0)
        return;
    const int letter = key.m_nSideMode == 0 ? 'A' : 'B';
    const double g = letter == 'A' ? 1.0 : -1.0;
    const double w = key.m_dBladeWidth;
    const std::vector<Cut> cuts = SideCuts(key, SideOf(key, letter));
    const double v = key.m_dLaserSingleValue;
    // The track's head end: from the far boundary (or the stopper step of a
    // track open to the edge) down to the first cut.
    ProfileEnds ends;
    ends.innerRunOut = TrackRunOut(R);
    const double x0 = key.m_nAlignment == 1 ? -((*SideOf(key, letter).positions)[0] + key.m_dTipDistance) : 0.0;
    ends.lead = CPointD(x0, g * (w / 2 - (v != 0.0 ? v : key.m_dStopperDepth)));
    // The bitted wall runs from the last cut straight out to its edge at
    // the tip opening.
    const double opening = TipOpeningX(key);
    ends.tipEnd = {{opening, -g * w / 2}};
    AddProfile(shape, Corners(cuts), -g, -g * w / 2, R, QStringLiteral("side %1").arg(QChar(letter)), false, ends);
    // The strip along the far edge, from the head to the last cut, then
    // narrowing out to the far edge at the tip opening.
    if (v > 0.0) {
        const double x0 = cuts.front().x - cuts.front().width / 2, x1 = cuts.back().x;
        shape.material.push_back({{{x0, g * (w / 2 - v)}, {x1, g * (w / 2 - v)}, {opening, g * w / 2}, {x0, g * w / 2}},
                                  {true, true, false, false}});
    }
}

// An outside track whose last cut is deeper than the middle depth gets one
// narrow cut at the middle depth 1.75 mm on towards the tip. No pin reads
// that step: its near corner may be rounded off, and the outline runs from
// the last cut to the step's far end.
void LaserOutside(const CKey& key, double R, KeyShape& shape)
{
    const int n = Cuts(key);
    const int k = DepthCount(key);
    for (int letter : {'A', 'B'}) {
        const double t = letter == 'A' ? -1.0 : 1.0;
        const Side side = SideOf(key, letter);
        std::vector<Cut> cuts = SideCuts(key, side);
        if (n > 0 && (*side.bitting)[static_cast<size_t>(n - 1)] > (k + 1) / 2.0) {
            const double d = TableDepth(side.depths->data(), k, (k + 1) / 2.0);
            const double w = key.m_dBladeWidth;
            cuts.push_back({cuts.back().x + 1.75 + 0.125, 0.0, letter == 'A' ? w / 2 - d : d - w / 2});
        }
        // The track leaves the edge at the tip opening (from the shoulder)
        // or the stopper step before the first cut (from the tip).
        const double w = key.m_dBladeWidth, c = key.m_dStopperDepth;
        ProfileEnds ends;
        ends.innerRunOut = TrackRunOut(R);
        if (key.m_nAlignment == 1) {
            const double g = c == 0.0 ? key.m_dTipDistance : std::min(key.m_dTipDistance, 2.5);
            ends.lead = CPointD(-(*side.positions)[0] - g, t * (w / 2 - c));
        } else {
            ends.lead = CPointD(key.m_dTipOpening, t * w / 2);
        }
        AddProfile(shape, Corners(cuts), -t, 0.0, R, QStringLiteral("side %1").arg(QChar(letter)), false, ends);
    }
}

// A groove of constant width: its first wall follows the bitting, the
// second lies one groove width further in. With cuts on both sides, the
// other side's cuts set the first wall from across the groove, and the
// cuts lie along the blade in the order of their positions.
void LaserRoute(const CKey& key, double R, KeyShape& shape)
{
    const int mode = key.m_nSideMode;
    if (mode != 0 && mode != 1 && mode != 3)
        return;
    const int n = Cuts(key);
    if (n == 0)
        return;
    const double w = key.m_dBladeWidth;
    const double gw = key.m_dGrooveWidth;
    std::vector<Cut> cuts;
    double sign = 1.0;
    if (mode != 3) {
        const int letter = mode == 0 ? 'A' : 'B';
        sign = letter == 'A' ? 1.0 : -1.0;
        cuts = SideCuts(key, SideOf(key, letter));
    } else {
        const double a = key.m_dPositionA[static_cast<size_t>(n - 1)];
        const double b = key.m_dPositionB[static_cast<size_t>(n - 1)];
        const bool bFirst = key.m_nAlignment == 0 ? b < a : b > a;
        sign = bFirst ? -1.0 : 1.0;
        const int first = bFirst ? 'B' : 'A', other = bFirst ? 'A' : 'B';
        cuts = SideCuts(key, SideOf(key, first));
        for (const Cut& c : SideCuts(key, SideOf(key, other), -gw * sign))
            cuts.push_back(c);
        std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) { return l.x < r.x; });
    }
    // Each wall runs from the last cut straight out to the tip opening, where
    // it meets the strip (thicknesses 2 and 3, none with both sides' cuts)
    // left along its edge; the opening is milled across the whole blade.
    const double opening = TipOpeningX(key);
    const double near = mode == 3 ? 0.0 : key.m_dThickness2, far = mode == 3 ? 0.0 : key.m_dThickness3;
    ProfileEnds ends;
    ends.innerRunOut = TrackRunOut(R);
    ends.tipEnd = {{opening, -sign * (w / 2 - near)}, {opening, -sign * w / 2}};
    AddProfile(shape, Corners(cuts), -sign, -sign * w / 2, R, QStringLiteral("first wall"), false, ends);
    for (Cut& c : cuts)
        c.y += sign * gw;
    ends.tipEnd = {{opening, sign * (w / 2 - far)}, {opening, sign * w / 2}};
    AddProfile(shape, Corners(cuts), sign, sign * w / 2, R, QStringLiteral("second wall"), false, ends);
}

std::vector<CPointD> CirclePoints(CPointD c, double r, int count)
{
    std::vector<CPointD> out;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Dimples: the cutter cuts only inside them, down to each one's bottom,
// and reaches the bottom at the centre and all round its edge.
void Dimple(const CKey& key, KeyShape& shape)
{
    const auto* dimple = dynamic_cast<const CKeyDimple*>(&key);
    if (!dimple)
        return;
    const double w = key.m_dBladeWidth;
    const int rows = std::clamp(dimple->m_nRowCount, 0, CKeyDimple::kMaxRows);
    for (int r = 0; r < rows; ++r) {
        const auto row = static_cast<size_t>(r);
        const int count = std::clamp(dimple->m_nDimpleCount[row], 0, CKeyDimple::kMaxDimples);
        const int depths = std::clamp(dimple->m_nRowDepthCount[row], 0, CKeyDimple::kMaxRowDepths);
        for (int j = 0; j < count; ++j) {
            const auto at = static_cast<size_t>(j);
            const double bitting = dimple->m_dDimpleBitting[row][at];
            const int k = static_cast<int>(std::floor(bitting + 0.5)) - 1;
            if (k < 0 || k >= depths)
                continue;
            const CPointD centre(dimple->m_dDimplePos[row][at], dimple->m_dRowY[row] - w / 2);
            const double radius = dimple->m_dDimpleDiameter[row][at] / 2;
            const double half = dimple->m_dDimpleLength[row][at] / 2;
            FreeShape hole;
            hole.kind = half > 0.0 ? FreeShape::Slot : FreeShape::Disc;
            hole.a = {centre.x - half, centre.y};
            hole.b = {centre.x + half, centre.y};
            hole.radius = radius;
            shape.free.push_back(hole);
            const double floor = dimple->m_dRowDepth[row][static_cast<size_t>(k)];
            shape.depths.push_back({hole, key.m_dThickness, floor});
            const QString what = QStringLiteral("row %1 dimple %2").arg(r + 1).arg(j + 1);
            shape.floors.push_back({centre, floor, what + QStringLiteral(" centre")});
            // The edge of the bottom: two half circles joined by the slot's
            // straight sides.
            for (const CPointD& p : CirclePoints({0, 0}, radius, 16)) {
                const double dx = p.x >= 0 ? half : -half;
                shape.floors.push_back({{centre.x + dx + p.x, centre.y + p.y}, floor, what + QStringLiteral(" edge")});
            }
            shape.end = centre;
        }
    }
}

// A tubular key is cut at the end of its tube: each pin's notch is a round
// cut as wide as the groove, reaching in to the pin circle, down to the
// pin's depth all over. The tube's wall is material, its hollow and the outside are
// air.
void Tubular(const CKey& key, double R, KeyShape& shape)
{
    const double outer = key.m_dBladeWidth / 2;
    const double inner = std::max(outer - key.m_dThickness, 0.0);
    const double gw = key.m_dGrooveWidth;
    const double notch = gw / 2;
    const double rho = outer - key.m_dCuttingDepth + notch;
    FreeShape outside;
    outside.kind = FreeShape::OutsideCircle;
    outside.radius = outer;
    shape.free.push_back(outside);
    if (inner > 0.0) {
        FreeShape hollow;
        hollow.radius = inner;
        shape.free.push_back(hollow);
    }
    for (int i = 0; i < Cuts(key); ++i) {
        const auto at = static_cast<size_t>(i);
        const double bitting = key.m_dBittingA[at];
        const int k = bitting >= 1.0 ? static_cast<int>(bitting - 1.0) : -1;
        if (k < 0 || k >= DepthCount(key))
            continue;
        const double theta = -key.m_dPositionA[at] * kTubularRadiansPerDegree;
        FreeShape cut;
        cut.a = cut.b = {rho * std::cos(theta), rho * std::sin(theta)};
        cut.radius = notch;
        shape.free.push_back(cut);
        const double floor = -key.m_dDepthA[static_cast<size_t>(k)];
        shape.depths.push_back({cut, 0.0, floor});
        const QString what = QStringLiteral("pin %1").arg(i + 1);
        // The notch's edge where it crosses the wall, at the pin's depth,
        // and its whole floor there.
        for (const CPointD& p : CirclePoints(cut.a, notch, 36)) {
            const double r = std::hypot(p.x, p.y);
            if (r >= inner && r <= outer)
                shape.floors.push_back({p, floor, what});
        }
        const int across = static_cast<int>(std::ceil(notch / kFloorSpacing));
        for (int gx = -across; gx <= across; ++gx)
            for (int gy = -across; gy <= across; ++gy) {
                const CPointD p(cut.a.x + gx * kFloorSpacing, cut.a.y + gy * kFloorSpacing);
                const double r = std::hypot(p.x, p.y);
                if (r >= inner && r <= outer && cut.SignedDistance(p) >= 0.0)
                    shape.floors.push_back({p, floor, what + QStringLiteral(" floor")});
            }
        // The cutter stands in the notch last, touching its inner end.
        const double last = outer - key.m_dCuttingDepth + R;
        shape.end = CPointD(last * std::cos(theta), last * std::sin(theta));
        if (gw > 2 * R)
            shape.end.reset();
    }
}

// The tip of a key cut across its blade: at 0 for a tip-aligned key,
// beyond the farthest cut otherwise.
double BladeEnd(const CKey& key)
{
    if (key.m_nAlignment == 1)
        return 0.0;
    double end = 0.0;
    for (int i = 0; i < Cuts(key); ++i)
        end = std::max(end, key.m_dPositionA[static_cast<size_t>(i)] + key.m_dWidthA[static_cast<size_t>(i)]);
    return end + key.m_dTipDistance;
}

// Cuts straight across the blade (Tibbe notches, LDV cuts): the blade
// between them is material; each is cut across the whole width.
struct Band {
    double x, width;
    std::optional<double> floor;
};

void AddBands(KeyShape& shape, std::vector<Band> bands, double halfWidth, double head, double tip,
              std::optional<double> surface)
{
    std::sort(bands.begin(), bands.end(), [](const Band& l, const Band& r) { return l.x < r.x; });
    double from = head;
    auto block = [&](double x0, double x1) {
        if (x1 > x0)
            shape.material.push_back(
                {{{x0, -halfWidth}, {x1, -halfWidth}, {x1, halfWidth}, {x0, halfWidth}}, {true, true, true, true}});
    };
    for (const Band& b : bands) {
        block(from, b.x - b.width / 2);
        from = std::max(from, b.x + b.width / 2);
    }
    block(from, tip);
    for (size_t i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        const QString what = QStringLiteral("cut at %1 mm").arg(b.x);
        if (b.floor && surface) {
            FreeShape where;
            where.kind = FreeShape::Polygon;
            where.polygon = {{b.x - b.width / 2, -halfWidth},
                             {b.x + b.width / 2, -halfWidth},
                             {b.x + b.width / 2, halfWidth},
                             {b.x - b.width / 2, halfWidth}};
            shape.depths.push_back({where, *surface, *b.floor});
        }
        for (int k = 0; k <= 4; ++k)
            for (double y : {-halfWidth, 0.0, halfWidth})
                shape.floors.push_back({{b.x - b.width / 2 + b.width * k / 4, y}, b.floor, what});
    }
}

void Ldv(const CKey& key, double R, KeyShape& shape)
{
    const double s = AlongSign(key);
    const int depths = DepthCount(key);
    if (depths == 0)
        return;
    const double outerDepth = std::max(key.m_dDepthA[0], key.m_dDepthA[static_cast<size_t>(depths - 1)]);
    std::vector<Band> bands;
    double head = 0.0;
    for (int i = 0; i < Cuts(key); ++i) {
        const auto at = static_cast<size_t>(i);
        const double d = TableDepth(key.m_dDepthA.data(), depths, key.m_dBittingA[at]);
        bands.push_back({s * key.m_dPositionA[at], key.m_dWidthA[at], -d});
        head = std::min(head, s * key.m_dPositionA[at] - key.m_dWidthA[at]);
    }
    const double w = key.m_dBladeWidth;
    AddBands(shape, bands, w / 2, s < 0 ? head - 5.0 : -5.0, BladeEnd(key), -outerDepth);
    // The cutter leaves the last cut on its entry line, at the far flank.
    if (!bands.empty()) {
        const Band& last = bands.back();
        shape.end = CPointD(last.width >= 2 * R ? last.x + last.width / 2 - R : last.x, w / 2 + R + 2.0);
    }
}

} // namespace

double SegmentDistance(CPointD p, CPointD a, CPointD b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double f = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

bool InsidePolygon(CPointD p, const std::vector<CPointD>& polygon)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPointD a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double FreeShape::SignedDistance(CPointD p) const
{
    switch (kind) {
    case Disc:
        return radius - std::hypot(p.x - a.x, p.y - a.y);
    case Slot:
        return radius - SegmentDistance(p, a, b);
    case OutsideCircle:
        return std::hypot(p.x - a.x, p.y - a.y) - radius;
    case Polygon: {
        double d = 1e300;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            d = std::min(d, SegmentDistance(p, polygon[j], polygon[i]));
        return InsidePolygon(p, polygon) ? d : -d;
    }
    }
    return 0.0;
}

double TableDepth(const double* table, int count, double n)
{
    if (count <= 0)
        return 0.0;
    const double second = count > 1 ? table[1] : table[0];
    const double beforeLast = count > 1 ? table[count - 2] : table[0];
    if (n < 1.0) {
        const double f = n - std::trunc(n);
        return table[0] - (f - 1) * (table[0] - second);
    }
    if (n <= count) {
        const int i = static_cast<int>(n);
        if (n == i)
            return table[i - 1];
        return table[i - 1] + (n - i) * (table[i] - table[i - 1]);
    }
    const double f = n - std::trunc(n);
    return table[count - 1] + f * (table[count - 1] - beforeLast);
}

KeyShape CutShape(const CKey& key, double cutterRadius)
{
    KeyShape shape;
    const double R = cutterRadius;
    switch (key.m_nType) {
    case CKey::TypeBitDouble: FlatDouble(key, R, shape); break;
    case CKey::TypeBitSingle: FlatSingle(key, R, shape); break;
    case CKey::TypeLaserInside: LaserInside(key, R, shape); break;
    case CKey::TypeLaserSingle: LaserSingle(key, R, shape); break;
    case CKey::TypeLaserOutside: LaserOutside(key, R, shape); break;
    case CKey::TypeLaserRoute: LaserRoute(key, R, shape); break;
    case CKey::TypeDimple: Dimple(key, shape); break;
    case CKey::TypeTubular: Tubular(key, R, shape); break;
    case CKey::TypeLDV: Ldv(key, R, shape); break;
    default: break;
    }
    return shape;
}

KeyShape TibbeLevelShape(const CKey& key, int level, double cutterRadius)
{
    KeyShape shape;
    double half = key.m_dBladeWidth / 2;
    if (half < 1.5)
        half = 3.0;
    const double s = AlongSign(key);
    std::vector<Band> bands;
    double head = 0.0;
    double lastX = 0.0;
    for (int i = 0; i < Cuts(key); ++i) {
        const auto at = static_cast<size_t>(i);
        const double x = s * key.m_dPositionA[at];
        head = std::min(head, x - key.m_dWidthA[at]);
        if (static_cast<int>(std::floor(key.m_dBittingA[at] + 0.5)) != level)
            continue;
        bands.push_back({x, key.m_dWidthA[at], std::nullopt});
        // A notch wider than two strokes ends in its middle, a narrower one
        // at its far flank.
        lastX = key.m_dWidthA[at] > 4 * cutterRadius ? x : x + key.m_dWidthA[at] / 2 - cutterRadius;
    }
    AddBands(shape, bands, half, head - 5.0, BladeEnd(key), std::nullopt);
    if (!bands.empty())
        shape.end = CPointD(lastX, 8.0);
    return shape;
}

} // namespace vm::test
