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

namespace {

// The cutter path of the one-sided track in its steps: the tip opening, the
// pocket between it and the last cut, the facing strokes between the far
// boundary and the cuts, and the profile passes out to the bitted wall.
class SingleTrackPath {
public:
    SingleTrackPath(const CKeyLaserSingle& key, CInterfaceDC& dc, int n);

    void TipOpening();
    void TipPocket();
    void Facing();
    void ProfilePasses();

private:
    double StartX(double y) const;
    void LineTo(CPointD p);
    void ProfileCorners(std::vector<CPointD>& Q, std::vector<double>& dx) const;

    const CKeyLaserSingle& m_key;
    CInterfaceDC& m_dc;
    const int m_n;
    const int m_side;
    const double m_g;  // +1 for side A, -1 for side B
    const CKey::Cuts& m_pos;
    const CKey::Cuts& m_width;
    const CKey::Cuts& m_bitting;
    const double m_R, m_w, m_s, m_xT, m_to, m_v, m_c, m_step;
    double m_dMin = 0.0, m_dMax = 0.0;
    double m_xE = 0.0;  // the tip-side corner of the last cut
    // The head end of the track, moved by the radius into it.
    double m_x0 = 0.0;
    CPointD m_head, m_h0, m_h1;
    double m_yr = 0.0;  // the return level along the far boundary
    double m_Z = 0.0;   // the facing's level after its last stroke
    std::optional<CPointD> m_at;
};

SingleTrackPath::SingleTrackPath(const CKeyLaserSingle& key, CInterfaceDC& dc, int n)
    : m_key(key),
      m_dc(dc),
      m_n(n),
      m_side(key.m_nSideMode == 0 ? 'A' : 'B'),
      m_g(m_side == 'A' ? 1.0 : -1.0),
      m_pos(m_side == 'A' ? key.m_dPositionA : key.m_dPositionB),
      m_width(m_side == 'A' ? key.m_dWidthA : key.m_dWidthB),
      m_bitting(m_side == 'A' ? key.m_dBittingA : key.m_dBittingB),
      m_R(dc.m_dCutterDiameter / 2),
      m_w(key.m_dBladeWidth),
      m_s(vm::AlignmentSign(key)),
      m_xT(key.m_nAlignment == 0 ? key.GetBladeLength() : 0.0),
      m_to(key.m_dTipOpening),
      m_v(key.m_dLaserSingleValue),
      m_c(key.m_dStopperDepth),
      m_step(dc.m_dPassStep)
{
    m_dMin = m_dMax = key.InterpolateDepth(m_side, m_bitting[0]);
    for (int i = 1; i < n; ++i) {
        const double d = key.InterpolateDepth(m_side, m_bitting[i]);
        m_dMin = std::min(m_dMin, d);
        m_dMax = std::max(m_dMax, d);
    }
    m_xE = m_s * m_pos[n - 1] + m_width[n - 1] / 2;

    // The head's boundary from the far boundary (or the stopper step when
    // the track is open to the edge) to the first cut.
    m_x0 = key.m_nAlignment == 0 ? 0.0 : -(m_pos[0] + key.m_dTipDistance);
    m_head = {m_x0, m_g * (m_w / 2 - (m_v != 0.0 ? m_v : m_c))};
    const CPointD firstCorner{m_s * m_pos[0] - m_width[0] / 2, key.GetDepthValue(m_side, m_bitting[0])};
    const double ah = vm::SlopeAngle(m_head, firstCorner) + m_g * vm::kTrackQuarterTurn;
    m_h0 = vm::MovedBy(m_head, ah, m_R);
    m_h1 = vm::MovedBy(firstCorner, ah, m_R);

    m_yr = m_v != 0.0 ? m_g * (m_w / 2 - m_v - m_R) : m_g * m_w / 2;
    m_Z = m_v != 0.0 ? m_v + m_R : 0.0;
}

// Where a level along the blade meets the head end of the track, for the
// cutter centre: never nearer the head than R.
double SingleTrackPath::StartX(double y) const
{
    double x = m_x0 + m_R;
    if (m_h0.y != m_h1.y)
        x = std::max(x, IntersectLines(m_h0, m_h1, {0.0, y}, {1.0, y}).x);
    return x;
}

// Glue moves of our own skip lines that would not move the cutter.
void SingleTrackPath::LineTo(CPointD p)
{
    if (!m_at || !(*m_at == p))
        m_dc.LineToMmPt(p);
    m_at = p;
}

// Tip opening, as on the inside track.
void SingleTrackPath::TipOpening()
{
    m_dc.MoveToMm(m_xT + m_R, -m_w / 2);
    if (m_to == 0.0)
        return;
    m_dc.LineToMm(m_xT, -m_w / 2);
    for (double x : vm::TipOpeningStrokes(m_xT, m_to, m_R, m_step)) {
        m_dc.LineToMm(x, -m_w / 2);
        m_dc.LineToMm(x, m_w / 2);
        m_dc.SetFastFeed(true);
        m_dc.LineToMm(x, -m_w / 2);
        m_dc.SetFastFeed(false);
    }
}

// The pocket between the tip opening and the last cut.
void SingleTrackPath::TipPocket()
{
    const double g = m_g, w = m_w, R = m_R;
    CPointD F0{m_xT - m_to, -g * w / 2}, F1{m_xT - m_to, g * w / 2};
    CPointD F2{m_xE, g * (w / 2 - m_v)}, F3{m_xE, m_key.GetDepthValue(m_side, m_bitting[m_n - 1])};
    const double a03 = vm::SlopeAngle(F0, F3) + g * vm::kTrackQuarterTurn;
    F0 = vm::MovedBy(F0, a03, R);
    F3 = vm::MovedBy(F3, a03, R);
    if (m_v != 0.0) {
        const double a21 = vm::SlopeAngle(F2, F1) - g * vm::kTrackQuarterTurn;
        F1 = vm::MovedBy(F1, a21, R);
        F2 = vm::MovedBy(F2, a21, R);
    }
    F2 = IntersectLines(F0, F3, F1, F2);
    GeneratePocketPasses(static_cast<int>(g), -m_step, m_xE, m_dc, F0, F1, F2);
}

// Facing: strokes along the blade between the far boundary and the
// shallowest cut, each from the tip side to the head, back along the
// return level at the fast feed. The first level is the return level
// itself, so that the cutter touches the far boundary and never cuts into
// it.
void SingleTrackPath::Facing()
{
    for (; m_w - m_Z >= m_dMax + m_R; m_Z += m_step) {
        const double y = m_g * (m_w / 2 - m_Z);
        LineTo({m_xE, y});
        LineTo({StartX(y), y});
        m_dc.SetFastFeed(true);
        LineTo({StartX(m_yr), m_yr});
        LineTo({m_xE, m_yr});
        m_dc.SetFastFeed(false);
    }
}

// The cut corners of the profile and the cutter's shift along the blade at
// each, which does not change from pass to pass.
void SingleTrackPath::ProfileCorners(std::vector<CPointD>& Q, std::vector<double>& dx) const
{
    std::vector<double> cutWidth;
    for (int i = 0; i < m_n; ++i) {
        const double y = m_key.GetDepthValue(m_side, m_bitting[i]);
        Q.push_back({m_s * m_pos[i] - m_width[i] / 2, y});
        Q.push_back({m_s * m_pos[i] + m_width[i] / 2, y});
        cutWidth.push_back(m_width[i]);
        cutWidth.push_back(m_width[i]);
    }
    const size_t last = Q.size() - 1;
    dx.assign(Q.size(), 0.0);
    for (size_t j = 0; j < last; ++j) {
        const bool first = j % 2 == 0;
        const CPointD& nb = first ? (j == 0 ? m_head : Q[j - 1]) : Q[j + 1];
        dx[j] = vm::TrackCornerShift(Q[j], nb, first ? CornerEnd::First : CornerEnd::Second, m_g, m_R, cutWidth[j]);
    }
    // A steep run-in from the head keeps the cutter further along the first
    // floor than its middle: it may go as far as the floor's other end lets
    // it, where it touches the run-in and the floor both.
    const double clear = vm::ClearingCornerShift(Q[0], m_head, m_R);
    if (last >= 1 && dx[0] > 0.0 && clear > dx[0])
        dx[0] = std::max(dx[0], std::min(clear, cutWidth[0] + dx[1]));
}

// Profile passes from the facing's last level out to the walls; side B
// runs them towards the tip, side A towards the head.
void SingleTrackPath::ProfilePasses()
{
    std::vector<CPointD> Q;
    std::vector<double> dx;
    ProfileCorners(Q, dx);
    const size_t last = Q.size() - 1;
    const double g = m_g, R = m_R, yr = m_yr;
    const double cap = m_dMax - m_w / 2 + R;
    const CPointD S0{StartX(yr), yr};

    double u = std::max(R, m_w - m_Z - m_dMin);
    std::vector<CPointD> P(Q.size() + 2);
    for (bool firstPass = true, lastPass = false; !lastPass; firstPass = false) {
        if (!(u > R)) {
            u = R;
            lastPass = true;
        }
        P[0] = S0;
        P[1] = S0;
        if (lastPass && m_v == 0.0)
            P[1] = {StartX(yr - g * m_c), yr - g * m_c};
        for (size_t j = 0; j < last; ++j) {
            double y = Q[j].y + g * u;
            if (g * y > cap)
                y = g * cap;
            P[j + 2] = {Q[j].x + dx[j], y};
        }
        P[last + 2] = {Q[last].x + 0.25, P[last + 1].y};

        if (m_side == 'B') {
            if (firstPass) {
                m_dc.SetFastFeed(true);
                LineTo({m_xE, yr});
                LineTo(S0);
                m_dc.SetFastFeed(false);
            }
            for (const CPointD& p : P)
                LineTo(p);
            if (!lastPass) {
                m_dc.SetFastFeed(true);
                LineTo({P.back().x, yr});
                LineTo({S0.x, yr});
                m_dc.SetFastFeed(false);
            }
        } else {
            for (auto it = P.rbegin(); it != P.rend(); ++it)
                LineTo(*it);
            if (!lastPass) {
                m_dc.SetFastFeed(true);
                LineTo({S0.x, yr});
                LineTo({P.back().x, yr});
                m_dc.SetFastFeed(false);
            }
        }
        u -= m_step;
    }
}

} // namespace

bool CKeyLaserSingle::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    if (!vm::IsPathBounded(*this, dc.m_dPassStep, dc.m_dCutterDiameter))
        return false;
    const int n = vm::LaserCutCount(*this);
    if ((m_nSideMode != 0 && m_nSideMode != 1) || n == 0)
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());
    SingleTrackPath path(*this, dc, n);
    path.TipOpening();
    path.TipPocket();
    path.Facing();
    path.ProfilePasses();
    return true;
}
