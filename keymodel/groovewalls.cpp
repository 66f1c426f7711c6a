#include "keymodel/groovewalls.h"

#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

namespace {

// A run that meets a wall is followed in steps of this length: the chord
// between two kept points strays from the walls by far less than a machine
// step.
constexpr double kGrooveSpacing = 0.05;
// A point this close to the cutter's radius clears the wall: the rounding of
// corner shifts that just touch a flank.
constexpr double kGrooveSlack = 1e-6;
// How often a step is halved where the kept points move apart faster.
constexpr int kGrooveHalvings = 6;
// Kept points that lie this close to the line between their neighbours are
// left out: the line is the same to the machine.
constexpr double kGrooveStraight = 1e-4;
// Bisection steps across a groove narrower than the cutter: well below a
// micrometre.
constexpr int kGrooveBisections = 24;

// The top of the segment a-b widened by r, at x: its upper edge or one of
// its round ends; -infinity beyond them.
double GrooveCapsuleTop(CPointD a, CPointD b, double r, double x)
{
    double top = -std::numeric_limits<double>::infinity();
    for (const CPointD& end : {a, b})
        if (const double u = x - end.x; std::abs(u) <= r)
            top = std::max(top, end.y + std::sqrt(r * r - u * u));
    if (a.x > b.x)
        std::swap(a, b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx > 0.0) {
        const double len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len;
        const double t = (x - a.x - r * nx) / dx;
        if (t >= 0.0 && t <= 1.0)
            top = std::max(top, a.y + r * ny + t * dy);
    }
    return top;
}

} // namespace

GrooveWalls::GrooveWalls(const std::vector<CPointD>& first, double side, double grooveWidth, double radius)
    : m_side(side < 0.0 ? -1.0 : 1.0), m_radius(radius)
{
    for (const CPointD& p : first) {
        m_first.profile.push_back({p.x, m_side * p.y});
        m_second.profile.push_back({p.x, -(m_side * p.y + grooveWidth)});
    }
}

double GrooveWalls::Envelope(const Wall& wall, double x) const
{
    double lowest = -std::numeric_limits<double>::infinity();
    const auto& w = wall.profile;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (std::min(w[i].x, w[i + 1].x) - m_radius <= x && x <= std::max(w[i].x, w[i + 1].x) + m_radius)
            lowest = std::max(lowest, GrooveCapsuleTop(w[i], w[i + 1], m_radius, x));
    return lowest;
}

double GrooveWalls::Clearance(const Wall& wall, CPointD p) const
{
    // Inside the material when the wall crosses above p an odd number of
    // times.
    double d = 2 * m_radius;
    bool inside = false;
    const auto& w = wall.profile;
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        const CPointD a = w[i], b = w[i + 1];
        if (std::min(a.x, b.x) - m_radius > p.x || p.x > std::max(a.x, b.x) + m_radius)
            continue;
        d = std::min(d, DistanceToSegment(p, a, b));
        if ((a.x <= p.x) != (b.x <= p.x) && a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x) > p.y)
            inside = !inside;
    }
    return inside ? -d : d;
}

bool GrooveWalls::Clears(CPointD q) const
{
    return Envelope(m_first, q.x) - kGrooveSlack <= q.y && q.y <= kGrooveSlack - Envelope(m_second, q.x);
}

bool GrooveWalls::Clears(CPointD qa, CPointD qb) const
{
    if (!Clears(qa) || !Clears(qb))
        return false;
    // From a point that clears both walls, a line that keeps the radius from
    // every wall edge cannot reach into the material.
    const double x0 = std::min(qa.x, qb.x) - m_radius, x1 = std::max(qa.x, qb.x) + m_radius;
    for (const Wall* wall : {&m_first, &m_second}) {
        const double turn = wall == &m_first ? 1.0 : -1.0;
        const CPointD a(qa.x, turn * qa.y), b(qb.x, turn * qb.y);
        const auto& w = wall->profile;
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (std::max(w[i].x, w[i + 1].x) >= x0 && std::min(w[i].x, w[i + 1].x) <= x1 &&
                DistanceBetweenSegments(a, b, w[i], w[i + 1]) < m_radius - kGrooveSlack)
                return false;
    }
    return true;
}

CPointD GrooveWalls::Kept(CPointD q) const
{
    const double lo = Envelope(m_first, q.x), hi = -Envelope(m_second, q.x);
    if (lo - kGrooveSlack <= q.y && q.y <= hi + kGrooveSlack)
        return q;
    // The least move across the groove that clears the wall entered.
    if (lo <= hi)
        return {q.x, std::clamp(q.y, lo, hi)};
    // Narrower than the cutter here: as far into one wall as into the other.
    double below = hi, above = lo;
    for (int i = 0; i < kGrooveBisections; ++i) {
        const double mid = (below + above) / 2;
        const bool nearerFirst = Clearance(m_first, {q.x, mid}) < Clearance(m_second, {q.x, -mid});
        (nearerFirst ? below : above) = mid;
    }
    return {q.x, (below + above) / 2};
}

void GrooveWalls::Follow(CPointD a, CPointD b, CPointD keptA, CPointD keptB, int depth,
                         std::vector<CPointD>& out) const
{
    // Round a wall's corner the kept points move apart faster than the run.
    if (depth < kGrooveHalvings && std::hypot(keptB.x - keptA.x, keptB.y - keptA.y) > kGrooveSpacing) {
        const CPointD m((a.x + b.x) / 2, (a.y + b.y) / 2);
        const CPointD keptM = Kept(m);
        Follow(a, m, keptA, keptM, depth + 1, out);
        Follow(m, b, keptM, keptB, depth + 1, out);
        return;
    }
    if (!(out.back() == keptB))
        out.push_back(keptB);
}

std::vector<CPointD> GrooveWalls::Kept(const std::vector<CPointD>& run) const
{
    if (run.empty() || m_first.profile.empty())
        return run;
    const auto local = [&](CPointD p) { return CPointD(p.x, m_side * p.y); };
    std::vector<CPointD> out{Kept(local(run.front()))};
    for (size_t i = 1; i < run.size(); ++i) {
        const CPointD a = local(run[i - 1]), b = local(run[i]);
        if (Clears(a, b)) {
            if (!(out.back() == b))
                out.push_back(b);
            continue;
        }
        std::vector<CPointD> kept{out.back()};
        // A run longer than any key (a bitting far beyond the depth table)
        // is not followed: only its end is kept.
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps =
            length <= 2 * kMaxKeyLengthMm ? std::max(1, static_cast<int>(std::ceil(length / kGrooveSpacing))) : 1;
        CPointD from = a, keptFrom = Kept(a);
        for (int k = 1; k <= steps; ++k) {
            const CPointD to(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
            const CPointD keptTo = Kept(to);
            Follow(from, to, keptFrom, keptTo, 0, kept);
            from = to;
            keptFrom = keptTo;
        }
        // From each point kept, on to the furthest one the straight line to
        // which passes all those between.
        for (size_t j = 0; j + 1 < kept.size();) {
            size_t to = j + 1;
            while (to + 1 < kept.size()) {
                bool straight = true;
                for (size_t k = j + 1; k <= to && straight; ++k)
                    straight = DistanceToSegment(kept[k], kept[j], kept[to + 1]) <= kGrooveStraight;
                if (!straight)
                    break;
                ++to;
            }
            out.push_back(kept[to]);
            j = to;
        }
    }
    for (CPointD& p : out)
        p.y *= m_side;
    return out;
}

} // namespace vm
