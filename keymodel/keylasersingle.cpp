#include "keymodel/keylasersingle.h"

#include "keymodel/interfacedc.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <optional>
#include <vector>

using vm::CornerEnd;

CKeyLaserSingle::CKeyLaserSingle() { m_nType = TypeLaserSingle; }

CKeyLaserSingle::~CKeyLaserSingle() = default;

void CKeyLaserSingle::Serialize(CKeyArchive& ar)
{
    CKey::Serialize(ar);
    if (m_dStopperDepth == 0.0)
        m_dStopperDepth = 1.0;
}

void CKeyLaserSingle::DrawBlade(CInterfaceDC& dc)
{
    if (m_nSideMode != 0 && m_nSideMode != 1)
        return;
    const vm::PenScope pen(dc, vm::LaserOutlinePen());
    const int n = vm::LaserCutCount(*this);
    const bool shoulder = m_nAlignment == 0;
    const int side = m_nSideMode == 0 ? 'A' : 'B';
    const double r = side == 'A' ? 1.0 : -1.0;
    const Cuts& pos = side == 'A' ? m_dPositionA : m_dPositionB;
    const Cuts& width = side == 'A' ? m_dWidthA : m_dWidthB;
    const Cuts& bitting = side == 'A' ? m_dBittingA : m_dBittingB;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double H = GetHeadMargin();
    const double v = m_dLaserSingleValue;
    const double to = m_dTipOpening;
    const double s = vm::AlignmentSign(*this);

    const double xh = shoulder ? -H : -L - H;
    const double xt = shoulder ? L : 0.0;
    dc.MoveToMm(xh, -w / 2);
    dc.LineToMm(xt, -w / 2);
    dc.LineToMm(xt, w / 2);
    dc.LineToMm(xh, w / 2);
    if (n == 0)
        return;

    // The track's far boundary, out to the far edge at the tip opening.
    dc.MoveToMm(shoulder ? 0.0 : -L, r * (w / 2 - v));
    dc.LineToMm(s * pos[n - 1], r * (w / 2 - v));
    dc.LineToMm(shoulder ? L - to : -to, r * w / 2);

    // The bitted boundary from the head to the near edge at the tip opening.
    const double x0 = shoulder ? 0.0 : -(pos[0] + m_dTipDistance);
    if (v == 0.0) {
        dc.MoveToMm(x0, r * w / 2);
        dc.LineToMm(x0, r * (w / 2 - m_dStopperDepth));
    } else {
        dc.MoveToMm(x0, r * (w / 2 - v));
    }
    for (int i = 0; i < n; ++i) {
        const double x = s * pos[i];
        const double y = GetDepthValue(side, bitting[i]);
        DrawDimensions(dc, i, bitting[i], x, side);
        dc.LineToMm(x - width[i] / 2, y);
        dc.LineToMm(x + width[i] / 2, y);
    }
    dc.LineToMm(shoulder ? pos[n - 1] + m_dTipDistance - to : -to, -r * w / 2);
}

bool CKeyLaserSingle::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    const double step = dc.m_dPassStep;
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    const int n = vm::LaserCutCount(*this);
    if ((m_nSideMode != 0 && m_nSideMode != 1) || n == 0)
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());

    const bool shoulder = m_nAlignment == 0;
    const int side = m_nSideMode == 0 ? 'A' : 'B';
    const double g = side == 'A' ? 1.0 : -1.0;
    const Cuts& pos = side == 'A' ? m_dPositionA : m_dPositionB;
    const Cuts& width = side == 'A' ? m_dWidthA : m_dWidthB;
    const Cuts& bitting = side == 'A' ? m_dBittingA : m_dBittingB;
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double s = vm::AlignmentSign(*this);
    const double xT = shoulder ? L : 0.0;
    const double to = m_dTipOpening;
    const double v = m_dLaserSingleValue;
    const double c = m_dStopperDepth;

    double dMin = InterpolateDepth(side, bitting[0]);
    double dMax = dMin;
    for (int i = 1; i < n; ++i) {
        const double d = InterpolateDepth(side, bitting[i]);
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
    }

    // Tip opening, as on the inside track.
    dc.MoveToMm(xT + R, -w / 2);
    if (to != 0.0) {
        dc.LineToMm(xT, -w / 2);
        for (double x : vm::TipOpeningStrokes(xT, to, R, step)) {
            dc.LineToMm(x, -w / 2);
            dc.LineToMm(x, w / 2);
            dc.SetFastFeed(true);
            dc.LineToMm(x, -w / 2);
            dc.SetFastFeed(false);
        }
    }

    // The pocket between the tip opening and the last cut.
    const double xE = s * pos[n - 1] + width[n - 1] / 2;
    CPointD F0{xT - to, -g * w / 2}, F1{xT - to, g * w / 2};
    CPointD F2{xE, g * (w / 2 - v)}, F3{xE, GetDepthValue(side, bitting[n - 1])};
    const double a03 = vm::SlopeAngle(F0, F3) + g * vm::kTrackQuarterTurn;
    F0 = vm::MovedBy(F0, a03, R);
    F3 = vm::MovedBy(F3, a03, R);
    if (v != 0.0) {
        const double a21 = vm::SlopeAngle(F2, F1) - g * vm::kTrackQuarterTurn;
        F1 = vm::MovedBy(F1, a21, R);
        F2 = vm::MovedBy(F2, a21, R);
    }
    F2 = IntersectLines(F0, F3, F1, F2);
    GeneratePocketPasses(static_cast<int>(g), -step, xE, dc, F0, F1, F2);

    // Where a level along the blade meets the head end of the track, for the
    // cutter centre: the head's boundary from the far boundary (or the
    // stopper step when the track is open to the edge) to the first cut,
    // moved by the radius into the track, and never nearer the head than R.
    const double x0 = shoulder ? 0.0 : -(pos[0] + m_dTipDistance);
    const CPointD head{x0, g * (w / 2 - (v != 0.0 ? v : c))};
    const CPointD firstCorner{s * pos[0] - width[0] / 2, GetDepthValue(side, bitting[0])};
    const double ah = vm::SlopeAngle(head, firstCorner) + g * vm::kTrackQuarterTurn;
    const CPointD h0 = vm::MovedBy(head, ah, R), h1 = vm::MovedBy(firstCorner, ah, R);
    const auto startX = [&](double y) {
        double x = x0 + R;
        if (h0.y != h1.y)
            x = std::max(x, IntersectLines(h0, h1, {0.0, y}, {1.0, y}).x);
        return x;
    };

    // Glue moves of our own skip lines that would not move the cutter.
    std::optional<CPointD> at;
    const auto lineTo = [&](CPointD p) {
        if (!at || !(*at == p))
            dc.LineToMmPt(p);
        at = p;
    };

    // Facing: strokes along the blade between the far boundary and the
    // shallowest cut, each from the tip side to the head, back along the
    // return level at the fast feed. The first level is the return level
    // itself, so that the cutter touches the far boundary and never cuts
    // into it.
    const double yr = v != 0.0 ? g * (w / 2 - v - R) : g * w / 2;
    double Z = v != 0.0 ? v + R : 0.0;
    for (; w - Z >= dMax + R; Z += step) {
        const double y = g * (w / 2 - Z);
        lineTo({xE, y});
        lineTo({startX(y), y});
        dc.SetFastFeed(true);
        lineTo({startX(yr), yr});
        lineTo({xE, yr});
        dc.SetFastFeed(false);
    }

    // Profile passes from the facing's last level out to the walls.
    std::vector<CPointD> Q;
    std::vector<double> cutWidth;
    for (int i = 0; i < n; ++i) {
        const double y = GetDepthValue(side, bitting[i]);
        Q.push_back({s * pos[i] - width[i] / 2, y});
        Q.push_back({s * pos[i] + width[i] / 2, y});
        cutWidth.push_back(width[i]);
        cutWidth.push_back(width[i]);
    }
    const size_t last = Q.size() - 1;
    std::vector<double> dx(Q.size(), 0.0);
    for (size_t j = 0; j < last; ++j) {
        const bool first = j % 2 == 0;
        const CPointD& nb = first ? (j == 0 ? head : Q[j - 1]) : Q[j + 1];
        dx[j] = vm::TrackCornerShift(Q[j], nb, first ? CornerEnd::First : CornerEnd::Second, g, R,
                                     cutWidth[j]);
    }
    const double cap = dMax - w / 2 + R;
    const CPointD S0{startX(yr), yr};

    double u = std::max(R, w - Z - dMin);
    std::vector<CPointD> P(Q.size() + 2);
    for (bool firstPass = true, lastPass = false; !lastPass; firstPass = false) {
        if (!(u > R)) {
            u = R;
            lastPass = true;
        }
        P[0] = S0;
        P[1] = S0;
        if (lastPass && v == 0.0)
            P[1] = {startX(yr - g * c), yr - g * c};
        for (size_t j = 0; j < last; ++j) {
            double y = Q[j].y + g * u;
            if (g * y > cap)
                y = g * cap;
            P[j + 2] = {Q[j].x + dx[j], y};
        }
        P[last + 2] = {Q[last].x + 0.25, P[last + 1].y};

        if (side == 'B') {
            if (firstPass) {
                dc.SetFastFeed(true);
                lineTo({xE, yr});
                lineTo(S0);
                dc.SetFastFeed(false);
            }
            for (const CPointD& p : P)
                lineTo(p);
            if (!lastPass) {
                dc.SetFastFeed(true);
                lineTo({P.back().x, yr});
                lineTo({S0.x, yr});
                dc.SetFastFeed(false);
            }
        } else {
            for (auto it = P.rbegin(); it != P.rend(); ++it)
                lineTo(*it);
            if (!lastPass) {
                dc.SetFastFeed(true);
                lineTo({S0.x, yr});
                lineTo({P.back().x, yr});
                dc.SetFastFeed(false);
            }
        }
        u -= step;
    }
    return true;
}
