/*
 * Draws a type-4 laser key's blade outline and the cutter's milling path for it. MakeTrack gives
 * each side working copies of its positions, widths and bittings, and both drawing methods read
 * only these tracks. DrawBlade traces one continuous outline: side A's cuts towards the tip,
 * across the tip, then side B's cuts back towards the head. DrawCutPath mills each side in turn:
 * first the pocket between the last cut and the tip, then profile passes whose offset shrinks by
 * the pass step until it reaches the cutter radius.
 */
#include "keymodel/keylaseroutside.h"

#include "keymodel/interfacedc.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>

using vm::CornerEnd;

CKeyLaserOutside::CKeyLaserOutside() { m_nType = TypeLaserOutside; }

CKeyLaserOutside::~CKeyLaserOutside() = default;

CKeyLaserOutside::Track CKeyLaserOutside::MakeTrack(int side, int n) const
{
    const bool a = side == 'A';
    const Cuts& pos = a ? m_dPositionA : m_dPositionB;
    const Cuts& width = a ? m_dWidthA : m_dWidthB;
    const Cuts& bitting = a ? m_dBittingA : m_dBittingB;
    Track t;
    // The key's tables must hold at least n entries, since the copies run from begin to begin + n.
    t.position.assign(pos.begin(), pos.begin() + n);
    t.width.assign(width.begin(), width.begin() + n);
    t.bitting.assign(bitting.begin(), bitting.begin() + n);
    const double middle = (m_nDepthCount + 1) / 2.0;
    // With 6 depths the middle is 3.5, so a last bitting of 4 adds a cut at bitting 3.5, shifted
    // from the last cut by the extra spacing in the alignment direction.
    if (n > 0 && bitting[n - 1] > middle) {
        t.position.push_back(pos[n - 1] + vm::AlignmentSign(*this) * vm::kOutsideExtraCutSpacing);
        t.width.push_back(vm::kOutsideExtraCutWidth);
        t.bitting.push_back(middle);
    }
    return t;
}

void CKeyLaserOutside::DrawBlade(CInterfaceDC& dc)
{
    const vm::PenScope pen(dc, vm::LaserOutlinePen());
    const int n = vm::LaserCutCount(*this);
    const bool shoulder = m_nAlignment == 0;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double H = GetHeadMargin();
    const double to = m_dTipOpening;
    const double c = m_dStopperDepth;
    // With a stopper, the gap before the first cut is capped. A tip distance of 3.0 gives g = 2.5
    // when c is 0.5, and stays 3.0 when c is 0.
    const double g = c == 0.0 ? m_dTipDistance : std::min(m_dTipDistance, 2.5);
    const double s = vm::AlignmentSign(*this);
    const double xT = shoulder ? L : 0.0;

    if (!shoulder) {
        dc.MoveToMm(-H - L, -w / 2);
        dc.LineToMm(0.0, -w / 2);
        dc.LineToMm(0.0, w / 2);
        dc.LineToMm(-H - L, w / 2);
        // With no cuts, only the plain blade edges are drawn.
        if (n == 0)
            return;
        // The stopper step: down by c at the blade's end, then along to g before the first cut.
        dc.MoveToMm(-L, -w / 2);
        dc.LineToMm(-L, c - w / 2);
        dc.LineToMm(-m_dPositionA[0] - g, c - w / 2);
    } else {
        dc.MoveToMm(-H, -w / 2 - 1);
        dc.LineToMm(0.0, -w / 2 - 1);
        // A tip opening steps each edge 1.5 inwards over x from 0 to to.
        if (to == 0.0) {
            dc.LineToMm(0.0, -w / 2);
        } else {
            dc.LineToMm(0.0, 1.5 - w / 2);
            dc.LineToMm(to, 1.5 - w / 2);
            dc.LineToMm(to, -w / 2);
        }
        dc.LineToMm(L, -w / 2);
        dc.LineToMm(L, w / 2);
        if (to == 0.0) {
            dc.LineToMm(0.0, w / 2);
        } else {
            dc.LineToMm(to, w / 2);
            dc.LineToMm(to, w / 2 - 1.5);
            dc.LineToMm(0.0, w / 2 - 1.5);
        }
        dc.LineToMm(0.0, w / 2 + 1);
        dc.LineToMm(-H, w / 2 + 1);
        if (n == 0)
            return;
        dc.MoveToMm(to, -w / 2);
    }

    const Track A = MakeTrack('A', n);
    for (size_t i = 0; i < A.position.size(); ++i) {
        const double x = s * A.position[i];
        const double y = GetDepthValue('A', A.bitting[i]);
        // Only the key's own cuts get dimensions; the extra track cut at index n gets none.
        if (static_cast<int>(i) < n)
            DrawDimensions(dc, static_cast<int>(i), A.bitting[i], x, 'A');
        dc.LineToMm(x - A.width[i] / 2, y);
        dc.LineToMm(x + A.width[i] / 2, y);
    }
    // Crosses the tip between the two sides' tracks.
    dc.LineToMm(xT, -0.25);
    dc.LineToMm(xT, 0.25);
    const Track B = MakeTrack('B', n);
    // Side B is walked in reverse, with each cut's corners swapped, so the line runs on back to
    // the head.
    for (size_t k = B.position.size(); k-- > 0;) {
        const double x = s * B.position[k];
        const double y = GetDepthValue('B', B.bitting[k]);
        if (static_cast<int>(k) < n)
            DrawDimensions(dc, static_cast<int>(k), B.bitting[k], x, 'B');
        dc.LineToMm(x + B.width[k] / 2, y);
        dc.LineToMm(x - B.width[k] / 2, y);
    }
    if (!shoulder) {
        dc.LineToMm(-m_dPositionB[0] - g, w / 2 - c);
        dc.LineToMm(-L, w / 2 - c);
        dc.LineToMm(-L, w / 2);
    } else {
        dc.LineToMm(to, w / 2);
    }
}

bool CKeyLaserOutside::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    const double step = dc.m_dPassStep;
    // Rejected step or cutter sizes give false.
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    const int n = vm::LaserCutCount(*this);
    // No cuts means nothing to mill, which still counts as success.
    if (n == 0)
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());

    const bool shoulder = m_nAlignment == 0;
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double s = vm::AlignmentSign(*this);
    const double xT = shoulder ? L : 0.0;
    const double c = m_dStopperDepth;
    const double g = c == 0.0 ? m_dTipDistance : std::min(m_dTipDistance, 2.5);
    // A cutter centre farther out than this clears the blade, so pass points are clamped here.
    const double edge = w / 2 + R;

    for (int side : {'A', 'B'}) {
        const double t = vm::EdgeSign(side);
        const Track tr = MakeTrack(side, n);
        const int m = static_cast<int>(tr.position.size());

        double dMin = InterpolateDepth(side, tr.bitting[0]);
        double dMax = dMin;
        for (int i = 1; i < m; ++i) {
            const double d = InterpolateDepth(side, tr.bitting[i]);
            dMin = std::min(dMin, d);
            dMax = std::max(dMax, d);
        }
        // The shallowest depth is capped at w - c, so the passes start deep enough to clear the
        // stopper step.
        dMin = std::min(dMin, w - c);

        // The pocket between the last cut and the tip. Its second line runs
        // along the blade at the shallowest cut's level from the tip.
        const double xE = s * tr.position[m - 1] + tr.width[m - 1] / 2;
        CPointD T0{xT, 0.25 * t};
        const CPointD T1{xT, t * (dMax - w / 2 + R)};
        CPointD T2{xT - 10, T1.y};
        CPointD T3{xE, GetDepthValue(side, tr.bitting[m - 1])};
        // Guards against a zero run when the last cut's edge lies at the tip.
        const double run = xE == xT ? 0.00001 : xE - xT;
        const double angle = std::atan((T3.y - T0.y) / run) + t * vm::kTrackQuarterTurn;
        T0 = vm::MovedBy(T0, angle, R);
        T3 = vm::MovedBy(T3, angle, R);
        // T0 and T3 are moved a radius along the normal to their line. T2 becomes where that line
        // meets the level through T1.
        T2 = IntersectLines(T0, T3, T1, T2);
        dc.MoveToMm(xT + R, side == 'A' ? T1.y : T0.y);
        GeneratePocketPasses(static_cast<int>(t), -step, xE, dc, T0, T1, T2);

        // Profile: three start points at the head, then two corners per cut.
        std::vector<CPointD> Q;
        if (shoulder) {
            Q.assign(3, {m_dTipOpening, t * w / 2});
        } else {
            const double p0 = side == 'A' ? m_dPositionA[0] : m_dPositionB[0];
            Q = {{-L, t * w / 2}, {-L, t * (w / 2 - c)}, {-p0 - g, t * (w / 2 - c)}};
        }
        for (int i = 0; i < m; ++i) {
            const double y = GetDepthValue(side, tr.bitting[i]);
            Q.push_back({s * tr.position[i] - tr.width[i] / 2, y});
            Q.push_back({s * tr.position[i] + tr.width[i] / 2, y});
        }
        // Q holds 3 + 2m points, so k indexes the last corner. That corner takes a fixed 0.25
        // rather than a computed shift.
        const int k = 2 + 2 * m;
        std::vector<double> dx(k + 1, 0.0);
        for (int j = 3; j < k; ++j) {
            // Odd j is a cut's near corner paired with the previous point, and even j its far
            // corner paired with the next point. For example, j = 3 and j = 4 both belong to cut
            // 0.
            const bool first = j % 2 == 1;
            dx[j] = vm::TrackCornerShift(Q[j], first ? Q[j - 1] : Q[j + 1],
                                         first ? CornerEnd::First : CornerEnd::Second, t, R,
                                         tr.width[(j - 3) / 2]);
        }

        std::vector<CPointD> P(k + 1);
        // With w 8, dMin 5, R 0.5 and step 1, the offsets are 2.5, 1.5 and finally 0.5. The last
        // pass puts the cutter's edge on the profile.
        double u = w - dMin + R;
        for (bool firstPass = true, lastPass = false; !lastPass; firstPass = false) {
            u -= step;
            if (!(u > R)) {
                u = R;
                lastPass = true;
            }
            P[0] = {Q[0].x + R, Q[0].y + t * R};
            for (int j = 1; j < k; ++j) {
                P[j] = {Q[j].x + (j < 3 ? R : dx[j]), Q[j].y + t * u};
                if (std::abs(P[j].y) > edge)
                    P[j].y = t * edge;
            }
            P[k] = {Q[k].x + 0.25, P[k - 1].y};

            // Side A's first pass runs tip to head, carrying on from the pocket. Later A passes
            // run head to tip and return at fast feed along the clamped edge. B passes run the
            // other way. The last pass skips the return.
            if (side == 'A' && firstPass) {
                for (int j = k; j >= 0; --j)
                    dc.LineToMmPt(P[j]);
            } else if (side == 'A') {
                for (int j = 0; j <= k; ++j)
                    dc.LineToMmPt(P[j]);
                dc.SetFastFeed(true);
                dc.LineToMm(P[k].x, t * edge);
                if (!lastPass)
                    dc.LineToMm(P[0].x, t * edge);
                dc.SetFastFeed(false);
            } else {
                for (int j = k; j >= 0; --j)
                    dc.LineToMmPt(P[j]);
                dc.SetFastFeed(true);
                dc.LineToMm(P[0].x, t * edge);
                if (!lastPass)
                    dc.LineToMm(P[k].x, t * edge);
                dc.SetFastFeed(false);
            }
        }
    }
    return true;
}
