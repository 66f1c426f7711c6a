#include "keymodel/lasertrack.h"

#include "keymodel/interfacedc.h"
#include "keymodel/key.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

CPointD IntersectLines(CPointD p1, CPointD p2, CPointD p3, CPointD p4)
{
    const double d1 = p1.x == p2.x ? 0.0001 : p2.x - p1.x;
    const double d2 = p3.x == p4.x ? 0.0001 : p4.x - p3.x;
    const double m1 = (p2.y - p1.y) / d1;
    const double m2 = (p4.y - p3.y) / d2;
    const double b1 = p1.y - p1.x * m1;
    const double dm = m1 == m2 ? 0.0001 : m1 - m2;
    const double x = (p3.y - p3.x * m2 - b1) / dm;
    return {x, b1 + m1 * x};
}

namespace {

// Where the cutter turns onto the start line on its way from the approach
// to `first`: on its own line across the blade, when the straight move
// would come nearer one of the corners than its radius and the turn keeps
// clear of them all.
std::optional<CPointD> PocketTurn(const PocketApproach& approach, CPointD first, double startAtFromX)
{
    // Rounding in the lines' intersections must not make a tangent move a
    // cut.
    constexpr double kClear = 1e-9;
    const double reach = approach.radius - kClear;
    auto clear = [&](CPointD a, CPointD b) {
        return std::all_of(approach.corners.begin(), approach.corners.end(),
                           [&](CPointD c) { return DistanceToSegment(c, a, b) >= reach; });
    };
    if (clear(approach.from, first))
        return std::nullopt;
    const CPointD turn(approach.from.x, startAtFromX);
    if (!std::isfinite(turn.y) || !clear(approach.from, turn) || !clear(turn, first))
        return std::nullopt;
    return turn;
}

} // namespace

void GeneratePocketPasses(int direction, double step, double xEnd, CInterfaceDC& dc, CPointD p0,
                          CPointD p1, CPointD p2, const PocketApproach* approach)
{
    if (!(step > 0.0 || step < 0.0))
        return;
    const double mA = (p2.y - p0.y) / (p0.x == p2.x ? 1e-7 : p2.x - p0.x);
    const double mB = (p2.y - p1.y) / (p1.x == p2.x ? 1e-7 : p2.x - p1.x);
    const double bA = p0.y - mA * p0.x;
    const double bB = p1.y - mB * p1.x;
    const bool startOnA = direction >= 1;
    const auto start = [&](double x) { return startOnA ? bA + mA * x : bB + mB * x; };
    const auto other = [&](double x) { return startOnA ? bB + mB * x : bA + mA * x; };

    double x = p0.x;
    const std::optional<CPointD> turn =
        approach ? PocketTurn(*approach, {x, start(x)}, start(approach->from.x)) : std::nullopt;
    bool last = false;
    for (bool first = true;; first = false) {
        dc.SetSlowFeed(true);
        if (first && turn)
            dc.LineToMmPt(*turn);
        dc.LineToMm(x, start(x));
        dc.SetSlowFeed(false);
        dc.LineToMm(x, other(x));
        if (last)
            break;
        dc.SetFastFeed(true);
        dc.LineToMm(x, start(x));
        x += step;
        // Written so that a NaN ends the columns as well.
        if (step > 0.0 ? !(x < xEnd) : !(x > xEnd)) {
            x = xEnd;
            last = true;
        }
    }
    dc.LineToMm(p0.x, other(p0.x));
    dc.SetFastFeed(true);
    dc.LineToMm(p0.x, start(p0.x));
    dc.SetFastFeed(false);
    dc.LineToMm(xEnd, start(xEnd));
}

namespace vm {

int LaserCutCount(const CKey& key)
{
    const int n = key.m_nCutCount;
    return n >= 0 && n <= CKey::kMaxCuts ? n : 0;
}

double AlignmentSign(const CKey& key) { return key.m_nAlignment == 0 ? 1.0 : -1.0; }

double SlopeAngle(CPointD a, CPointD b)
{
    const double dy = b.y - a.y;
    if (a.x == b.x)
        return dy > 0.0 ? std::numbers::pi / 2 : dy < 0.0 ? -std::numbers::pi / 2 : 0.0;
    return std::atan(dy / (b.x - a.x));
}

CPointD MovedBy(CPointD p, double angle, double r)
{
    return {p.x + r * std::cos(angle), p.y + r * std::sin(angle)};
}

// Past an outer corner the cutter's centre runs on until its edge, above
// the corner, has risen between these two heights off the floor: the floor
// is cut out to its corner before the cutter turns down the flank.
constexpr double kOuterCornerLiftLow = 0.05;
constexpr double kOuterCornerLiftHigh = 0.1;

double OuterCornerShift(double radius)
{
    return std::sqrt(radius * radius - (radius - kOuterCornerLiftLow) * (radius - kOuterCornerLiftHigh));
}

namespace {

// R * tan(phi / 2) for a flank at phi to the floor: along the floor from the
// corner, the point at R from both the floor's line and the flank's line.
double HalfAngleShift(CPointD corner, CPointD neighbour, double radius)
{
    return std::abs(std::tan(0.5 * SlopeAngle(corner, neighbour))) * radius;
}

// The cutter centre in an inner corner: where the cutter touches both the
// floor and the flank, never past the middle of the floor.
double InnerCornerShift(CPointD corner, CPointD neighbour, double radius, double cutWidth)
{
    return std::min(HalfAngleShift(corner, neighbour, radius), cutWidth / 2);
}

} // namespace

// A centre at R from the floor line and R from the flank line lies
// R * tan(phi / 2) along the floor from the corner, phi being the flank's
// angle to the floor: where the offset lines of floor and flank meet. Any
// shift short of it brings the centre, or the line along the flank into it,
// closer than R to the flank; s_c falls short above about 42 degrees for a
// 2 mm cutter. s_c stays wherever it already clears.
double ClearingCornerShift(CPointD corner, CPointD neighbour, double radius)
{
    return std::max(OuterCornerShift(radius), HalfAngleShift(corner, neighbour, radius));
}

double TrackCornerShift(CPointD corner, CPointD neighbour, CornerEnd end, double h, double radius,
                        double cutWidth)
{
    const double sign = end == CornerEnd::First ? 1.0 : -1.0;
    const double W = h * (corner.y - neighbour.y);
    // The s_c corner lies at the foot of the flank here: clear of it, but
    // never past the middle of the floor.
    if (W < 0.0)
        return sign * std::max(OuterCornerShift(radius), InnerCornerShift(corner, neighbour, radius, cutWidth));
    if (W > 0.0)
        return -sign * InnerCornerShift(corner, neighbour, radius, cutWidth);
    return 0.0;
}

std::vector<double> TipOpeningStrokes(double xT, double opening, double radius, double step)
{
    std::vector<double> xs;
    if (!(step > 0.0))
        return xs;
    for (double t = opening;; t -= step) {
        if (!(t > radius)) {
            xs.push_back(xT - opening + radius);
            return xs;
        }
        xs.push_back(xT - opening + t);
    }
}

bool RunsToTipFirst(double xT, const std::vector<double>& strokes) { return strokes.empty() || strokes.front() <= xT; }

void DrawTipOpeningStrokes(CInterfaceDC& dc, double xT, double opening, double radius, double step, double bladeWidth)
{
    const double edge = bladeWidth / 2;
    dc.MoveToMm(xT + radius, -edge);
    if (opening == 0.0)
        return;
    const std::vector<double> strokes = TipOpeningStrokes(xT, opening, radius, step);
    if (RunsToTipFirst(xT, strokes))
        dc.LineToMm(xT, -edge);
    for (double x : strokes) {
        dc.LineToMm(x, -edge);
        dc.LineToMm(x, edge);
        dc.SetFastFeed(true);
        dc.LineToMm(x, -edge);
        dc.SetFastFeed(false);
    }
}

CPointD TipOpeningEnd(double xT, double opening, double radius, double step, double bladeWidth)
{
    if (opening == 0.0)
        return {xT + radius, -bladeWidth / 2};
    const std::vector<double> strokes = TipOpeningStrokes(xT, opening, radius, step);
    return {strokes.empty() ? xT : strokes.back(), -bladeWidth / 2};
}

QPen LaserOutlinePen() { return QPen(QBrush(QColor(96, 96, 96)), 1, Qt::SolidLine); }

QPen LaserPathPen() { return QPen(QBrush(QColor(255, 0, 0)), 0, Qt::SolidLine); }

PenScope::PenScope(CInterfaceDC& dc, const QPen& pen) : m_dc(dc), m_old(dc.SelectPen(pen)) {}

PenScope::~PenScope() { m_dc.SelectPen(m_old); }

} // namespace vm
