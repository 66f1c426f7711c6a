/*
 * Checks a job's cutter path against a key's shape. CheckCutterPath parses the job text and turns
 * every cutting line, circle and arc into cutter-centre samples. It measures each sample's disc
 * against the material polygons and free shapes to find how far it reaches past a wall, and
 * against the depth zones to find how far it cuts below a floor. A grid built over the same
 * samples lets each floor point find nearby centres without scanning them all. The report then
 * gets the last cutting move's end, Ok judges the report against the limits, and Describe writes
 * it out. LineSteps stands apart and reproduces the machine interface's rounding.
 */
#include "tests/support/pathchecker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vm::test {

namespace {

// One cutter-centre position; depth is in the key's millimetres, and empty when the job's depths
// are its own (depthStepsPerMm is 0), so the depth checks pass over it.
struct Sample {
    CPointD at;
    std::optional<double> depth;
};

// The cutter's centre along everything the job cuts, no further apart than
// the spacing.
std::vector<Sample> CutterSamples(const ParsedJob& job, double spacing, double depthStepsPerMm, int& cuts)
{
    std::vector<Sample> out;
    cuts = 0;
    for (const JobSegment& s : job.segments) {
        // Pen-up lines are travel: they give no samples and are not counted. Circles and arcs are
        // counted as cuts whatever their pen state.
        if (s.kind == JobSegment::Line && !s.penDown)
            continue;
        ++cuts;
        std::optional<double> depth;
        if (depthStepsPerMm != 0.0)
            depth = s.depth / depthStepsPerMm;
        if (s.kind == JobSegment::Line) {
            const double len = std::hypot(s.toMm.x - s.fromMm.x, s.toMm.y - s.fromMm.y);
            // At least one step, so a zero-length line still yields both ends. For example, a
            // length of 0.05 with a spacing of 0.01 gives n=5, which is six samples 0.01 apart
            // with both ends included.
            const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
            for (int i = 0; i <= n; ++i) {
                const double f = static_cast<double>(i) / n;
                out.push_back({{s.fromMm.x + f * (s.toMm.x - s.fromMm.x), s.fromMm.y + f * (s.toMm.y - s.fromMm.y)},
                               depth});
            }
            continue;
        }
        const CPointD c = s.centreMm;
        const bool circle = s.kind == JobSegment::Circle;
        // A circle carries its own radius; an arc's radius is the distance from its start point to
        // its centre, and a0 is the start point's angle about that centre.
        const double r = circle ? s.radiusMm : std::hypot(s.fromMm.x - c.x, s.fromMm.y - c.y);
        const double a0 = std::atan2(s.fromMm.y - c.y, s.fromMm.x - c.x);
        // The sweep is taken in degrees and turned into radians, and its sign sets the direction
        // of travel.
        const double span = circle ? 2 * M_PI : s.sweepMm * M_PI / 180.0;
        // Steps follow the arc length. For example, a full circle of radius 1 at spacing 0.01
        // gives ceil(628.3)=629 steps, 630 samples, with the first and last at the same point.
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(span) * r / spacing)));
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + span * i / n;
            out.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, depth});
        }
    }
    return out;
}

// Samples by square cells, for finding those near a point.
class Grid {
public:
    // Each sample's index goes into the cell holding its point. The grid keeps a reference to
    // samples, so that vector must outlive it, as it does in CheckCutterPath.
    Grid(const std::vector<Sample>& samples, double cell) : m_samples(samples), m_cell(cell)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            m_cells[Key(Cell(samples[i].at.x), Cell(samples[i].at.y))].push_back(i);
    }
    // Calls f for every sample within reach of p (and some beyond).
    template <typename F>
    void Near(CPointD p, double reach, F&& f) const
    {
        // The number of cells to scan on each side. For example, a reach of 1.02 with a cell of 1
        // gives r=2, which scans a 5x5 block; whole cells are returned, hence the samples beyond
        // the reach.
        const int r = static_cast<int>(std::ceil(reach / m_cell));
        const int cx = Cell(p.x), cy = Cell(p.y);
        for (int x = cx - r; x <= cx + r; ++x)
            for (int y = cy - r; y <= cy + r; ++y)
                if (auto it = m_cells.find(Key(x, y)); it != m_cells.end())
                    for (size_t i : it->second)
                        f(m_samples[i]);
    }

private:
    // floor puts negative coordinates in the cell below, so -0.5 with a cell of 1 gives -1, not 0.
    int Cell(double v) const { return static_cast<int>(std::floor(v / m_cell)); }
    // x fills the upper 32 bits, and y is cast to unsigned so a negative y does not spread sign
    // bits over x.
    static long long Key(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y); }

    const std::vector<Sample>& m_samples;
    double m_cell;
    std::unordered_map<long long, std::vector<size_t>> m_cells;
};

// Distance is zero for a point inside the box, otherwise the distance to its nearest edge or
// corner; used as a cheap test before the per-edge work.
struct Box {
    double x0, y0, x1, y1;
    double Distance(CPointD p) const
    {
        const double dx = std::max({x0 - p.x, 0.0, p.x - x1});
        const double dy = std::max({y0 - p.y, 0.0, p.y - y1});
        return std::hypot(dx, dy);
    }
};

Box BoxOf(const std::vector<CPointD>& points)
{
    // Starts inverted so the first point sets every side. An empty polygon keeps the inverted box,
    // whose Distance is about 1e300, so it is never within R.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const CPointD& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// How far the disc about p reaches into the material polygon: negative when
// it stays clear of the walls.
double IntoMaterial(CPointD p, const MaterialPolygon& poly, double R)
{
    const size_t n = poly.points.size();
    // A centre inside material reaches R plus its distance to the nearest edge, counting every
    // edge. Outside, only edges marked as walls count, and R - d is positive when the disc
    // overlaps one (R=1, wall 0.98 away gives 0.02). With no walls, d stays 1e300 and the result
    // is hugely negative.
    if (InsidePolygon(p, poly.points)) {
        double d = 1e300;
        for (size_t i = 0; i < n; ++i)
            d = std::min(d, SegmentDistance(p, poly.points[i], poly.points[(i + 1) % n]));
        return R + d;
    }
    double d = 1e300;
    for (size_t i = 0; i < n; ++i)
        if (poly.wall[i])
            d = std::min(d, SegmentDistance(p, poly.points[i], poly.points[(i + 1) % n]));
    return R - d;
}

// Three decimals, matching the millimetre precision of the messages.
QString Point(CPointD p) { return QStringLiteral("(%1, %2)").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3); }

} // namespace

// Every condition must hold, so a job with no cutting moves fails. Because unreachable is copied
// from the shape, a shape with any unreachable floor fails whatever the job does.
bool PathReport::Ok(const PathLimits& limits) const
{
    return error.isEmpty() && cuts > 0 && deepest <= limits.tolerance && belowFloor <= limits.depthTolerance &&
           unreached.isEmpty() && unreachable.isEmpty() && (!endMiss || *endMiss <= limits.tolerance);
}

QString PathReport::Describe() const
{
    QStringList lines;
    if (!error.isEmpty())
        lines << QStringLiteral("unreadable: ") + error;
    lines << QStringLiteral("%1 cutting moves").arg(cuts);
    lines << QStringLiteral("reaches %1 mm past a wall, centre at %2").arg(deepest, 0, 'f', 4).arg(Point(deepestAt));
    // belowFloor keeps its start value when no sample with a depth fell in a zone, so that line is
    // left out; deepest is always printed, -1e300 when there were no samples.
    if (belowFloor > -1e300)
        lines << QStringLiteral("cuts %1 mm below a floor, centre at %2").arg(belowFloor, 0, 'f', 4).arg(Point(belowFloorAt));
    for (const QString& u : unreachable)
        lines << QStringLiteral("cannot be cut: ") + u;
    for (const QString& u : unreached)
        lines << QStringLiteral("not reached: ") + u;
    if (end)
        lines << QStringLiteral("ends at %1%2")
                     .arg(Point(*end), endMiss ? QStringLiteral(", %1 mm from where the key says").arg(*endMiss, 0, 'f', 4)
                                               : QString());
    return lines.join(u'\n');
}

PathReport CheckCutterPath(const QString& text, const MachineFrame& frame, const KeyShape& shape,
                           const PathLimits& limits)
{
    PathReport report;
    // Copied before parsing, so it is reported even when the text cannot be read.
    report.unreachable = shape.unreachable;
    const ParsedJob job = ParseJobText(text, frame);
    if (!job.Ok()) {
        report.error = job.error;
        return report;
    }
    const double R = limits.cutterRadius;
    // Half the tolerance, so no point of the path lies more than a quarter tolerance from a sample
    // (0.02 gives 0.01). The 0.001 floor stops a zero tolerance from dividing by zero.
    const double spacing = std::max(limits.tolerance / 2, 0.001);
    const std::vector<Sample> samples = CutterSamples(job, spacing, limits.depthStepsPerMm, report.cuts);

    std::vector<Box> boxes;
    for (const MaterialPolygon& poly : shape.material)
        boxes.push_back(BoxOf(poly.points));
    for (const Sample& s : samples) {
        // A centre near no material counts as -R, the same as a disc just clear of everything.
        double into = -R;
        for (size_t i = 0; i < shape.material.size(); ++i)
            if (boxes[i].Distance(s.at) < R)
                into = std::max(into, IntoMaterial(s.at, shape.material[i], R));
        if (!shape.free.empty()) {
            double best = -1e300;
            for (const FreeShape& f : shape.free)
                best = std::max(best, f.SignedDistance(s.at));
            // The largest SignedDistance over all free shapes is taken, and R minus it counts as
            // the reach, so a disc wider than that distance reaches past.
            into = std::max(into, R - best);
        }
        if (into > report.deepest) {
            report.deepest = into;
            report.deepestAt = s.at;
        }
        if (s.depth)
            for (const DepthZone& z : shape.depths) {
                // Only zones where the sample's SignedDistance is zero or more are checked.
                if (z.where.SignedDistance(s.at) < 0.0)
                    continue;
                // The sign follows which way the zone's depth grows. With surface 0 and floor 2, a
                // depth of 2.003 gives 0.003; with surface 2 and floor 0, a depth of -0.003 gives
                // (-0.003-0)*-1 = 0.003.
                const double below = (*s.depth - z.floor) * (z.floor >= z.surface ? 1.0 : -1.0);
                if (below > report.belowFloor) {
                    report.belowFloor = below;
                    report.belowFloorAt = s.at;
                }
            }
    }

    // The cell is at least 0.25 mm, so a zero cutter radius never divides by zero or makes a huge
    // number of cells.
    const Grid grid(samples, std::max(R, 0.25));
    for (const FloorPoint& f : shape.floors) {
        double nearest = 1e300;
        grid.Near(f.at, R + limits.tolerance, [&](const Sample& s) {
            // A floor with a depth accepts only samples within depthTolerance of it; a floor
            // without one accepts any sample.
            if (f.depth && (!s.depth || std::abs(*s.depth - *f.depth) > limits.depthTolerance))
                return;
            nearest = std::min(nearest, std::hypot(s.at.x - f.at.x, s.at.y - f.at.y));
        });
        // nearest stays 1e300 when no sample qualifies. With R=1 and a tolerance of 0.02, a
        // nearest centre 1.03 away leaves 0.03 uncut, so the floor is listed.
        if (nearest - R > limits.tolerance)
            report.unreached << QStringLiteral("%1 at %2%3")
                                    .arg(f.what, Point(f.at),
                                         f.depth ? QStringLiteral(" depth %1").arg(*f.depth) : QString());
    }

    // The last cutting move's end: what the job does afterwards (lifting
    // the cutter clear, going home) is the machine's own business.
    for (const JobSegment& seg : job.segments)
        if (seg.kind != JobSegment::Line || seg.penDown)
            report.end = seg.toMm;
    if (report.end && shape.end)
        report.endMiss = std::hypot(report.end->x - shape.end->x, report.end->y - shape.end->y);
    return report;
}

QPoint LineSteps(CPointD mm, const MachineFrame& frame)
{
    // The rule as the machine interface states it, kept apart from its code.
    auto round = [](double v) { return static_cast<int>(std::trunc(v + 0.5)); };
    // Rounding is half up by truncation toward zero, applied once for the millimetres and again
    // after the factor. For example, 1.23456 mm at scale 100 gives 123.456, which becomes 123;
    // with factor 1.5 that gives 184.5, which becomes 185, and then the origin is added. A
    // negative value such as -1.6 becomes -1.1 and truncates to -1.
    return {round(round(mm.x * frame.scale) * frame.factorX) + frame.origin.x(),
            round(round(mm.y * frame.scale) * frame.factorY) + frame.origin.y()};
}

} // namespace vm::test
