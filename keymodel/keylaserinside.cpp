#include "keymodel/keylaserinside.h"

#include "keymodel/interfacedc.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vm::CornerEnd;

namespace {

// Rounding in the depth table must not turn a groove exactly as wide as the
// cutter into one that is too narrow.
constexpr double kWidthTolerance = 1e-9;

// How far past the centre line a side's passes may reach; one figure for
// the test and for the value it sets, so that no point is pushed further
// across the groove than the test allows.
constexpr double kCentreReach = 0.2;

using Pass = std::vector<CPointD>;

// Keeps a point of one side's passes from reaching further across the
// groove than kCentreReach past the centre line, and never nearer its own
// wall (y at wallY) than the cutter radius.
double LimitToCentre(double y, double wallY, double h, double radius)
{
    const double limit = kCentreReach - radius;
    if (h * y >= limit)
        return h * std::max(limit, h * wallY + radius);
    return y;
}

// The corner rule of the stepped entry's profile: judged by y itself on both
// sides, without the half-width cap.
double ExtraShapeCornerShift(CPointD corner, CPointD neighbour, CornerEnd end, double h,
                             double radius)
{
    const double sign = end == CornerEnd::First ? 1.0 : -1.0;
    if (neighbour.y < corner.y)
        return -sign * h * vm::ClearingCornerShift(corner, neighbour, radius);
    if (neighbour.y > corner.y)
        return sign * h * std::abs(std::tan(0.5 * vm::SlopeAngle(corner, neighbour))) * radius;
    return 0.0;
}

} // namespace

CKeyLaserInside::CKeyLaserInside() { m_nType = TypeLaserInside; }

CKeyLaserInside::~CKeyLaserInside() = default;

bool CKeyLaserInside::CanCutWithCutter(double diameter) const
{
    const int n = vm::LaserCutCount(*this);
    for (int i = 0; i < n; ++i) {
        const double groove =
            m_dBladeWidth - (InterpolateDepth('A', m_dBittingA[i]) + InterpolateDepth('B', m_dBittingB[i]));
        if (groove < diameter - kWidthTolerance)
            return false;
    }
    return true;
}

bool CKeyLaserInside::HasExtraShape() const { return m_nExtraShapeCount != 0 && m_nAlignment != 0; }

void CKeyLaserInside::DrawWall(CInterfaceDC& dc, int side, int n, bool backwards)
{
    const bool a = side == 'A';
    const Cuts& pos = a ? m_dPositionA : m_dPositionB;
    const Cuts& width = a ? m_dWidthA : m_dWidthB;
    const Cuts& bitting = a ? m_dBittingA : m_dBittingB;
    const double s = vm::AlignmentSign(*this);
    for (int k = 0; k < n; ++k) {
        const int i = backwards ? n - 1 - k : k;
        const double x = s * pos[i];
        const double y = GetDepthValue(side, bitting[i]);
        DrawDimensions(dc, i, bitting[i], x, side);
        const double half = (backwards ? -1.0 : 1.0) * width[i] / 2;
        dc.LineToMm(x - half, y);
        dc.LineToMm(x + half, y);
    }
}

void CKeyLaserInside::DrawBlade(CInterfaceDC& dc)
{
    // A shoulder-aligned key has no stepped entry; its extra shape is not
    // drawn and not cut.
    const vm::PenScope pen(dc, vm::LaserOutlinePen());
    const int n = vm::LaserCutCount(*this);
    const bool shoulder = m_nAlignment == 0;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double H = GetHeadMargin();
    const double td = m_dTipDistance;
    const double to = m_dTipOpening;

    const double x0 = shoulder ? -H : -L - H;
    const double x1 = shoulder ? L : 0.0;
    dc.MoveToMm(x0, -w / 2);
    dc.LineToMm(x1, -w / 2);
    dc.LineToMm(x1, w / 2);
    dc.LineToMm(x0, w / 2);
    if (n == 0)
        return;

    const double xo = shoulder ? m_dPositionA[n - 1] + td - to : -to;
    if (!HasExtraShape()) {
        dc.MoveToMm(shoulder ? 0.0 : -(std::max(m_dPositionA[0], m_dPositionB[0]) + td), 0.0);
        DrawWall(dc, 'A', n, false);
        dc.LineToMm(xo, -w / 2);
        dc.LineToMm(xo, w / 2);
        DrawWall(dc, 'B', n, true);
        dc.LineToMm(shoulder ? 0.0 : -(m_dPositionB[0] + td), 0.0);
        return;
    }

    const double e0 = m_dExtraShape[0], e1 = m_dExtraShape[1], e2 = m_dExtraShape[2];
    const double e3 = m_dExtraShape[3], e4 = m_dExtraShape[4];
    const double yA0 = GetDepthValue('A', m_dBittingA[0]);
    const double yB0 = GetDepthValue('B', m_dBittingB[0]);
    const double a = std::max(yA0, -e4 / 2);
    const double b = std::min(yB0, e4 / 2);
    const double xs = -m_dPositionA[0] - td;
    dc.MoveToMm(xs, 0.0);
    dc.LineToMm(xs, -e4 / 2);
    dc.LineToMm(-e2, -e4 / 2);
    dc.LineToMm(-e2, -e3 / 2);
    dc.LineToMm(-e1, -e3 / 2);
    dc.LineToMm(-e1, a);
    dc.LineToMm(-e0, a);
    dc.LineToMm(-e0, yA0);
    DrawWall(dc, 'A', n, false);
    dc.LineToMm(-to, -w / 2);
    dc.LineToMm(-to, w / 2);
    DrawWall(dc, 'B', n, true);
    dc.LineToMm(-e0, yB0);
    dc.LineToMm(-e0, b);
    dc.LineToMm(-e1, b);
    dc.LineToMm(-e1, e3 / 2);
    dc.LineToMm(-e2, e3 / 2);
    dc.LineToMm(-e2, e4 / 2);
    const double xe = -m_dPositionB[0] - td;
    dc.LineToMm(xe, e4 / 2);
    dc.LineToMm(xe, 0.0);
}

bool CKeyLaserInside::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    const double step = dc.m_dPassStep;
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    const int n = vm::LaserCutCount(*this);
    if (n == 0)
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());

    const bool extra = HasExtraShape();
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double s = vm::AlignmentSign(*this);
    const double xT = m_nAlignment == 0 ? L : 0.0;
    const double uo = m_dTipOpening;

    // Tip opening: strokes across the whole blade, back at the fast feed.
    vm::DrawTipOpeningStrokes(dc, xT, uo, R, step, w);

    // The pocket between the tip opening and the last cuts of both sides.
    const double xA = s * m_dPositionA[n - 1] + m_dWidthA[n - 1] / 2;
    const double xB = s * m_dPositionB[n - 1] + m_dWidthB[n - 1] / 2;
    CPointD T0{xT - uo, -w / 2}, T1{xT - uo, w / 2};
    CPointD T2{xB, GetDepthValue('B', m_dBittingB[n - 1])};
    CPointD T3{xA, GetDepthValue('A', m_dBittingA[n - 1])};
    const double a03 = vm::SlopeAngle(T0, T3) + vm::kTrackQuarterTurn;
    const double a21 = vm::SlopeAngle(T2, T1) - vm::kTrackQuarterTurn;
    T0 = vm::MovedBy(T0, a03, R);
    T3 = vm::MovedBy(T3, a03, R);
    T1 = vm::MovedBy(T1, a21, R);
    T2 = vm::MovedBy(T2, a21, R);
    T2 = IntersectLines(T0, T3, T1, T2);
    // The strokes leave the cutter a radius past the opening's corners on
    // the blade's edges; it goes round them into the pocket. Columns nearer
    // the head than where the two lines meet would run past them into the
    // walls of the last cuts.
    const PocketApproach approach{vm::TipOpeningEnd(xT, uo, R, step, w), {{xT - uo, -w / 2}, {xT - uo, w / 2}}, R};
    GeneratePocketPasses(1, -step, std::max({xA, xB, T2.x}), dc, T0, T1, T2, &approach);

    // The cutter enters the groove from the shoulder on the centre line when
    // the first cuts' walls leave it room there, else as near it as they
    // do, else (a groove narrower than the cutter) midway.
    const double roomA = GetDepthValue('A', m_dBittingA[0]) + R;
    const double roomB = GetDepthValue('B', m_dBittingB[0]) - R;
    const double entryY = roomA <= roomB ? std::clamp(0.0, roomA, roomB) : (roomA + roomB) / 2;

    // The track: each side's passes from the middle of the groove out to its
    // wall, all kept until both sides are known.
    const auto makePasses = [&](int side) {
        const bool a = side == 'A';
        // The groove lies from the side's wall away from its edge.
        const double h = -vm::EdgeSign(side);
        const Cuts& pos = a ? m_dPositionA : m_dPositionB;
        const Cuts& width = a ? m_dWidthA : m_dWidthB;
        const Cuts& bitting = a ? m_dBittingA : m_dBittingB;

        double dMin = InterpolateDepth(side, bitting[0]);
        for (int i = 1; i < n; ++i)
            dMin = std::min(dMin, InterpolateDepth(side, bitting[i]));

        // Profile: entry points, then two corners per cut.
        std::vector<CPointD> Q;
        int entry = 1;
        double v = w / 2 - dMin - R + 0.2;
        if (!extra) {
            Q.push_back({xT - L, 0.0});
        } else {
            const double e0 = m_dExtraShape[0], e1 = m_dExtraShape[1], e2 = m_dExtraShape[2];
            const double e3 = m_dExtraShape[3], e4 = m_dExtraShape[4];
            v = w / 2 - std::min({dMin, (w - e3) / 2, (w - e4) / 2}) - R + 0.2;
            const double y0 = GetDepthValue(side, bitting[0]);
            const double b = a ? std::max(y0, -e4 / 2) : std::min(y0, e4 / 2);
            const double xs = R - (m_dTipDistance + m_dPositionA[0]);
            Q = {{xs, 0.0},
                 {xs, -h * e4 / 2},
                 {R - e2, -h * e4 / 2},
                 {R - e2, -h * e3 / 2},
                 {-e1 - R, -h * e3 / 2},
                 {-e1 - R, b},
                 {R - e0, b},
                 {R - e0, y0}};
            entry = 8;
        }
        std::vector<double> cutWidth(entry, 0.0);
        for (int i = 0; i < n; ++i) {
            const double y = GetDepthValue(side, bitting[i]);
            Q.push_back({s * pos[i] - width[i] / 2, y});
            Q.push_back({s * pos[i] + width[i] / 2, y});
            cutWidth.push_back(width[i]);
            cutWidth.push_back(width[i]);
        }
        const size_t last = Q.size() - 1;

        // Corner shifts along the blade do not change from pass to pass.
        std::vector<double> dx(Q.size(), 0.0);
        for (size_t j = entry; j < last; ++j) {
            const bool first = (j - entry) % 2 == 0;
            const CornerEnd end = first ? CornerEnd::First : CornerEnd::Second;
            const CPointD& nb = first ? Q[j - 1] : Q[j + 1];
            dx[j] = extra ? ExtraShapeCornerShift(Q[j], nb, end, h, R)
                          : vm::TrackCornerShift(Q[j], nb, end, h, R, cutWidth[j]);
        }

        std::vector<Pass> passes;
        for (bool lastPass = false;;) {
            Pass P(Q.size());
            if (!extra) {
                P[0] = {Q[0].x + R, entryY};
            } else {
                for (int j = 0; j < entry; ++j) {
                    const double y = Q[j].y + h * v;
                    P[j] = {Q[j].x, a ? std::min(y, 0.0) : std::max(y, 0.0)};
                }
            }
            for (size_t j = entry; j < last; ++j)
                P[j] = {Q[j].x + dx[j], LimitToCentre(Q[j].y + h * v, Q[j].y, h, R)};
            P[last] = {Q[last].x + 0.25, P[last - 1].y};
            passes.push_back(std::move(P));
            if (lastPass)
                break;
            v -= step;
            if (!(v > R)) {
                v = R;
                lastPass = true;
            }
        }
        return passes;
    };
    const std::vector<Pass> passesA = makePasses('A');
    const std::vector<Pass> passesB = makePasses('B');

    // Each loop runs side A towards the shoulder and side B back to the tip;
    // the side with fewer passes repeats its last one.
    const size_t loops = std::max(passesA.size(), passesB.size());
    for (size_t k = 0; k < loops; ++k) {
        const Pass& A = passesA[std::min(k, passesA.size() - 1)];
        const Pass& B = passesB[std::min(k, passesB.size() - 1)];
        for (auto it = A.rbegin(); it != A.rend(); ++it)
            dc.LineToMmPt(*it);
        for (const CPointD& p : B)
            dc.LineToMmPt(p);
    }
    return true;
}
