#include "keymodel/flatkeypath.h"

#include "keymodel/geometry.h"
#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vm {

namespace {

// Points closer than this are one point of the path.
constexpr double kFlatPathSame = 1e-9;

// Where segment a-b meets segment c-d: where they cross, or where an end of
// one lies on the other.
std::optional<CPointD> FlatPathMeeting(CPointD a, CPointD b, CPointD c, CPointD d)
{
    auto cross = [](CPointD o, CPointD p, CPointD q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    constexpr double kOnLine = kFlatPathSame;
    auto along = [](CPointD p, CPointD q, CPointD r) {
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        return len2 > 0.0 ? ((r.x - p.x) * dx + (r.y - p.y) * dy) / len2 : 0.0;
    };
    auto on = [&](CPointD p, CPointD q, CPointD r) {
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const double f = along(p, q, r);
        return len > 0.0 && std::abs(cross(p, q, r)) <= kOnLine * len && f >= 0.0 && f <= 1.0;
    };
    const double lenAB = std::hypot(b.x - a.x, b.y - a.y);
    const double c1 = cross(a, b, c), c2 = cross(a, b, d), c3 = cross(c, d, a), c4 = cross(c, d, b);
    const bool cOn = std::abs(c1) <= kOnLine * lenAB, dOn = std::abs(c2) <= kOnLine * lenAB;
    // Running along one line (floors at one depth, cuts that overlap) only
    // goes over cut ground again.
    if (cOn && dOn)
        return std::nullopt;
    if (((c1 < 0 && c2 > 0) || (c1 > 0 && c2 < 0)) && ((c3 < 0 && c4 > 0) || (c3 > 0 && c4 < 0))) {
        const double f = c3 / (c3 - c4);
        return CPointD(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    }
    if (on(a, b, c))
        return c;
    if (on(a, b, d))
        return d;
    if (on(c, d, b))
        return b;
    if (on(c, d, a))
        return a;
    return std::nullopt;
}

// Corner shifts that carry the cutter over a valley narrower than their sum
// make the path cross itself; the loop between the crossing segments lies in
// the neighbouring flanks. The cutter goes from the one segment straight on
// to the other, where both flanks' offsets meet. Only P[first] to P[last]
// (from the run-in to the extra cut's end) are looked at; a path that does
// not meet itself there is returned as it is.
std::vector<CPointD> FlatPathWithoutLoops(const std::vector<CPointD>& P, size_t first, size_t last)
{
    std::vector<CPointD> out(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    CPointD from = P[first];
    for (size_t i = first; i < last;) {
        bool cut = false;
        for (size_t j = last - 1; j >= i + 2 && j < last; --j) {
            const std::optional<CPointD> x = FlatPathMeeting(from, P[i + 1], P[j], P[j + 1]);
            // Points that only repeat the meeting point (abutting cuts) are no
            // loop.
            if (!x || std::all_of(P.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  P.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                  [&](CPointD p) { return std::hypot(p.x - x->x, p.y - x->y) <= kFlatPathSame; }))
                continue;
            if (std::hypot(x->x - from.x, x->y - from.y) > kFlatPathSame)
                out.push_back(*x);
            from = *x;
            i = j;
            cut = true;
            break;
        }
        if (!cut) {
            out.push_back(P[i + 1]);
            from = P[i + 1];
            ++i;
        }
    }
    out.insert(out.end(), P.begin() + static_cast<std::ptrdiff_t>(last) + 1, P.end());
    return out;
}

} // namespace

int FlatCutCount(const CKey& key)
{
    const int n = key.m_nCutCount;
    return n < 0 || n > CKey::kMaxCuts ? 0 : n;
}

FlatSide MakeFlatSide(const CKey& key, int side, bool mirrorLastSpacing)
{
    const bool b = side == 'B' || side == 'b';
    const CKey::Cuts& pos = b ? key.m_dPositionB : key.m_dPositionA;
    const CKey::Cuts& wid = b ? key.m_dWidthB : key.m_dWidthA;
    const CKey::Cuts& bit = b ? key.m_dBittingB : key.m_dBittingA;
    const int n = FlatCutCount(key);
    FlatSide out;
    out.position.assign(pos.begin(), pos.begin() + n);
    out.width.assign(wid.begin(), wid.begin() + n);
    out.bitting.assign(bit.begin(), bit.begin() + n);
    if (n == 0)
        return out;

    const double s = key.m_nAlignment == 1 ? -1.0 : 1.0;
    double h = 0.0;
    if (n >= 2)
        h = std::abs(pos[n - 1] - pos[n - 2]);
    if (n >= 3)
        h = std::max(h, std::abs(pos[n - 2] - pos[n - 3]));
    double extra = pos[n - 1] + s * h;
    if (mirrorLastSpacing)
        extra = n >= 2 ? 2 * pos[n - 1] - pos[n - 2] : pos[0];
    out.position.push_back(extra);
    // With 20 cuts the width table has no entry after the last cut.
    out.width.push_back(n < CKey::kMaxCuts ? wid[n] : wid[n - 1]);
    // The valet depth when the table has it, else the middle of the table.
    const int depths = std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths);
    const double valet = key.m_dValetDepth;
    out.bitting.push_back(valet >= 1 && valet <= depths ? valet : (depths + 1) / 2.0);
    return out;
}

std::vector<double> FlatPassOffsets(double start, double radius, double step, bool lastOnEqual)
{
    std::vector<double> out;
    double u = start + radius;
    // A step of 0 or less, or an offset that is no number, never reaches R;
    // a step too small against the start would take more passes than any
    // path has, or none at all once it drowns in the start's rounding.
    if (!(step > 0) || !std::isfinite(u) || !std::isfinite(radius) || !(std::abs(start) / step <= kMaxPathSteps))
        return out;
    for (;;) {
        u -= step;
        if (lastOnEqual ? u <= radius : u < radius) {
            out.push_back(radius);
            return out;
        }
        out.push_back(u);
    }
}

namespace {

// The approach to a side and the return from it run this far outside the
// blade's edge (plus the cutter's radius), at the fast feed, clear of the
// blank wherever the profile lies.
constexpr double kFlatTravelClearance = 2.0;
// A single key measured from the tip: its cutter leaves the last floor this
// far past the tip, so that the floor is cut right out to the end.
constexpr double kSingleTipRunOut = 0.5;

// One side's path in the making: the key's side with its extra cut, the
// cutter and the rules of the key type.
struct FlatSidePath {
    FlatSidePath(const CKey& forKey, int sideLetter, const FlatPathRules& r, double diameter)
        : key(forKey),
          cuts(MakeFlatSide(forKey, sideLetter)),
          rules(r),
          side(sideLetter),
          n(FlatCutCount(forKey)),
          t(EdgeSign(sideLetter)),
          tip(forKey.m_nAlignment == 1),
          s(tip ? -1.0 : 1.0),
          D(diameter),
          R(diameter / 2),
          w(forKey.m_dBladeWidth),
          k(2 * n + 4)
    {
    }

    const CKey& key;
    const FlatSide cuts;
    const FlatPathRules rules;
    const int side;
    const int n;        // real cuts; the extra cut is cuts[n]
    const double t;     // the side's edge sign
    const bool tip;     // measured from the tip
    const double s;     // +1 measured from the shoulder, -1 from the tip
    const double D, R;  // the cutter's diameter and radius
    const double w;     // the blade's width
    const int k;        // index of the tip point, 2n + 4
};

// The pass offsets: from the deepest cut (single key: from the shallowest
// down to the deepest) out to the radius.
std::vector<double> SidePassOffsets(const FlatSidePath& p, double step)
{
    double dMin = std::numeric_limits<double>::infinity();
    double dMax = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < p.n; ++i) {
        const double d = p.key.InterpolateDepth(p.side, p.cuts.bitting[i]);
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
    }
    return p.rules.single ? FlatPassOffsets(dMax - dMin, p.R, step, false)
                          : FlatPassOffsets(p.w - dMin, p.R, step, true);
}

// Profile Q: the edge with its cut corners; the tip point last (k = 2n + 4).
std::vector<CPointD> SideProfile(const FlatSidePath& p)
{
    std::vector<CPointD> Q(p.k + 1);
    const double x0 = p.tip ? -p.key.GetBladeLength() : 0.0;
    Q[0] = {x0, p.t * (p.w / 2 + kFlatTravelClearance)};
    Q[1] = {x0, p.t * p.w / 2};
    for (int i = 0; i <= p.n; ++i) {
        const double y = p.key.GetDepthValue(p.side, p.cuts.bitting[i]) - p.rules.yShift;
        Q[2 + 2 * i] = {p.s * p.cuts.position[i] - p.cuts.width[i] / 2, y};
        Q[3 + 2 * i] = {p.s * p.cuts.position[i] + p.cuts.width[i] / 2, y};
    }
    const double lastTip = p.cuts.position[p.n - 1] + p.key.m_dTipDistance;
    const double tipX = p.rules.single ? (p.tip ? 0.0 : lastTip) : (p.tip ? -p.D : lastTip - p.D);
    Q[p.k] = {tipX, Q[p.k - 1].y};
    return Q;
}

// Corner offsets along the blade: inner corners by the half angle of the
// flank (never past the middle of the cut floor, unless the flank would
// reach the cutter there), outer corners by s_c or, past a steep flank, as
// far as keeps the cutter off it.
std::vector<double> SideCornerShifts(const FlatSidePath& p, const std::vector<CPointD>& Q)
{
    const int k = p.k;
    const double R = p.R;
    std::vector<double> dx(k + 1, 0.0);
    for (int j = 2; j < k; ++j) {
        const CPointD& q = Q[j];
        const CPointD& o = (j % 2 == 0) ? Q[j - 1] : Q[j + 1];
        const double a = p.cuts.width[(j - 2) / 2];
        const double sign = (j % 2 == 0) ? 1.0 : -1.0;
        if (std::abs(o.y) < std::abs(q.y)) {
            dx[j] = -sign * vm::ClearingCornerShift(q, o, R);
        } else if (std::abs(o.y) > std::abs(q.y)) {
            const double m = (o.y - q.y) / (o.x - q.x);
            const double half = std::abs(std::tan(0.5 * std::atan(m))) * R;
            dx[j] = sign * std::min(half, a / 2);
            // Where the middle of a narrow floor is still within R of the
            // flank, the cutter stays where it touches the flank; a path
            // carried over the floor so crosses itself and is cut short.
            const CPointD centre(q.x + dx[j], q.y + p.t * R);
            if (half > a / 2 && ::DistanceToSegment(centre, q, o) < R)
                dx[j] = sign * half;
        }
    }
    // On a floor too narrow for both, the run-out past an outer corner stops
    // where the cutter touches the flank of the inner one.
    for (int j = 2; j + 1 < k; j += 2) {
        const double x1 = Q[j].x + dx[j], x2 = Q[j + 1].x + dx[j + 1];
        if (!(x1 > x2))
            continue;
        const bool inner1 = std::abs(Q[j - 1].y) > std::abs(Q[j].y);
        const bool inner2 = std::abs(Q[j + 2].y) > std::abs(Q[j + 1].y);
        if (inner1 && std::abs(Q[j + 2].y) < std::abs(Q[j + 1].y))
            dx[j + 1] = x1 - Q[j + 1].x;
        else if (inner2 && std::abs(Q[j - 1].y) < std::abs(Q[j].y))
            dx[j] = x2 - Q[j].x;
    }
    return dx;
}

// The cutter's centre along the profile for the pass at offset u.
std::vector<CPointD> SidePassPoints(const FlatSidePath& p, const std::vector<CPointD>& Q,
                                    const std::vector<double>& dx, double u)
{
    const int k = p.k;
    const double R = p.R, t = p.t;
    std::vector<CPointD> P(k + 1);
    P[0] = {Q[0].x + R, Q[0].y + t * R};
    P[1] = {Q[1].x + R, Q[1].y + t * R};
    for (int j = 2; j < k; ++j) {
        P[j] = {Q[j].x + dx[j], Q[j].y + t * u};
        // The cutter's centre never goes further out than touching the edge.
        if (!p.rules.single && std::abs(P[j].y) > p.w / 2 + R)
            P[j].y = t * (p.w / 2 + R);
    }
    P[k] = {Q[k].x + R + (p.rules.single && p.tip ? kSingleTipRunOut : 0.0), P[k - 1].y};
    // A tip point short of the extra cut's floor: the run back to it stops
    // where the cutter touches the flank down into that floor.
    if (P[k].x < P[k - 2].x && std::abs(Q[k - 3].y) > std::abs(Q[k - 2].y))
        P[k].x = P[k - 2].x;
    return P;
}

// One pass: side A from the shoulder towards the tip, side B back, each
// approached and left outside the blade at the fast feed; the first pass
// of a side starts with a move to its approach.
void EmitSidePass(CInterfaceDC& dc, const FlatSidePath& p, const std::vector<CPointD>& P, bool firstPass)
{
    const std::vector<CPointD> path = FlatPathWithoutLoops(P, 1, static_cast<size_t>(p.k - 1));
    const double yOut = p.t * (p.w / 2 + kFlatTravelClearance + p.R);
    const bool sideA = p.t < 0;
    const double startX = sideA ? P[0].x : P[p.k].x;
    const double endX = sideA ? P[p.k].x : P[0].x;
    if (firstPass)
        dc.MoveToMm(startX, yOut);
    dc.SetFastFeed(true);
    dc.LineToMm(startX, yOut);
    dc.SetFastFeed(false);
    if (sideA)
        for (const CPointD& q : path)
            dc.LineToMmPt(q);
    else
        for (auto q = path.rbegin(); q != path.rend(); ++q)
            dc.LineToMmPt(*q);
    dc.SetFastFeed(true);
    dc.LineToMm(endX, yOut);
    dc.SetFastFeed(false);
}

} // namespace

bool DrawFlatSidePath(const CKey& key, CInterfaceDC& dc, int side, const FlatPathRules& rules)
{
    const int n = FlatCutCount(key);
    if (n == 0)
        return true;
    const FlatSidePath p(key, side, rules, dc.m_dCutterDiameter);
    const std::vector<double> passes = SidePassOffsets(p, dc.m_dPassStep);
    if (passes.empty())
        return false;
    const std::vector<CPointD> Q = SideProfile(p);
    const std::vector<double> dx = SideCornerShifts(p, Q);
    for (size_t pass = 0; pass < passes.size(); ++pass)
        EmitSidePass(dc, p, SidePassPoints(p, Q, dx, passes[pass]), pass == 0);
    return true;
}

} // namespace vm
