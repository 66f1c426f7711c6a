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
    const double r = -vm::EdgeSign(side);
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
    SingleTrackPath(const CKeyLaserSingle& key, CInterfaceDC& dc, int cuts);

    void TipOpening();
    void TipPocket();
    void Facing();
    void ProfilePasses();

private:
    double StartX(double y) const;
    void LineTo(CPointD p);
    void ProfileCorners(std::vector<CPointD>& corners, std::vector<double>& shifts) const;

    const CKeyLaserSingle& m_key;
    CInterfaceDC& m_dc;
    const int m_cuts;
    const int m_side;
    // The way from the bitted wall into the track: away from the side's edge.
    const double m_sideSign;
    const CKey::Cuts& m_pos;
    const CKey::Cuts& m_width;
    const CKey::Cuts& m_bitting;
    const double m_radius; // the cutter's
    const double m_bladeWidth;
    const double m_alignSign; // +1 measured from the shoulder, -1 from the tip
    const double m_tipX;      // the blade's tip along the blade
    const double m_tipOpening;
    // The far boundary's distance from its edge; 0: the track is open to
    // the edge, down to the stopper depth.
    const double m_farDepth;
    const double m_stopperDepth;
    const double m_step; // between passes
    double m_depthMin = 0.0, m_depthMax = 0.0; // of the cuts
    double m_lastCutEnd = 0.0; // the tip-side corner of the last cut
    double m_headX = 0.0;      // the head end of the track
    // The head's corner, and its run-in to the first cut moved by the
    // radius into the track.
    CPointD m_head, m_runInFrom, m_runInTo;
    double m_returnY = 0.0;     // the return level along the far boundary
    double m_facingDepth = 0.0; // the facing's level after its last stroke
    std::optional<CPointD> m_at;
};

SingleTrackPath::SingleTrackPath(const CKeyLaserSingle& key, CInterfaceDC& dc, int cuts)
    : m_key(key),
      m_dc(dc),
      m_cuts(cuts),
      m_side(key.m_nSideMode == 0 ? 'A' : 'B'),
      m_sideSign(-vm::EdgeSign(m_side)),
      m_pos(m_side == 'A' ? key.m_dPositionA : key.m_dPositionB),
      m_width(m_side == 'A' ? key.m_dWidthA : key.m_dWidthB),
      m_bitting(m_side == 'A' ? key.m_dBittingA : key.m_dBittingB),
      m_radius(dc.m_dCutterDiameter / 2),
      m_bladeWidth(key.m_dBladeWidth),
      m_alignSign(vm::AlignmentSign(key)),
      m_tipX(key.m_nAlignment == 0 ? key.GetBladeLength() : 0.0),
      m_tipOpening(key.m_dTipOpening),
      m_farDepth(key.m_dLaserSingleValue),
      m_stopperDepth(key.m_dStopperDepth),
      m_step(dc.m_dPassStep)
{
    m_depthMin = m_depthMax = key.InterpolateDepth(m_side, m_bitting[0]);
    for (int i = 1; i < cuts; ++i) {
        const double depth = key.InterpolateDepth(m_side, m_bitting[i]);
        m_depthMin = std::min(m_depthMin, depth);
        m_depthMax = std::max(m_depthMax, depth);
    }
    m_lastCutEnd = m_alignSign * m_pos[cuts - 1] + m_width[cuts - 1] / 2;

    // The head's boundary from the far boundary (or the stopper step when
    // the track is open to the edge) to the first cut.
    m_headX = key.m_nAlignment == 0 ? 0.0 : -(m_pos[0] + key.m_dTipDistance);
    m_head = {m_headX, m_sideSign * (m_bladeWidth / 2 - (m_farDepth != 0.0 ? m_farDepth : m_stopperDepth))};
    const CPointD firstCorner{m_alignSign * m_pos[0] - m_width[0] / 2, key.GetDepthValue(m_side, m_bitting[0])};
    const double inward = vm::SlopeAngle(m_head, firstCorner) + m_sideSign * vm::kTrackQuarterTurn;
    m_runInFrom = vm::MovedBy(m_head, inward, m_radius);
    m_runInTo = vm::MovedBy(firstCorner, inward, m_radius);

    m_returnY = m_farDepth != 0.0 ? m_sideSign * (m_bladeWidth / 2 - m_farDepth - m_radius)
                                  : m_sideSign * m_bladeWidth / 2;
    m_facingDepth = m_farDepth != 0.0 ? m_farDepth + m_radius : 0.0;
}

// Where a level along the blade meets the head end of the track, for the
// cutter centre: never nearer the head than the radius.
double SingleTrackPath::StartX(double y) const
{
    double x = m_headX + m_radius;
    if (m_runInFrom.y != m_runInTo.y)
        x = std::max(x, IntersectLines(m_runInFrom, m_runInTo, {0.0, y}, {1.0, y}).x);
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
    vm::DrawTipOpeningStrokes(m_dc, m_tipX, m_tipOpening, m_radius, m_step, m_bladeWidth);
}

// The pocket between the tip opening and the last cut.
void SingleTrackPath::TipPocket()
{
    const double g = m_sideSign, w = m_bladeWidth;
    // The opening's two corners, and the far boundary and the last cut's
    // floor at the last cut's end; the cutter runs the lines between them
    // moved by its radius into the pocket.
    CPointD openingNear{m_tipX - m_tipOpening, -g * w / 2}, openingFar{m_tipX - m_tipOpening, g * w / 2};
    CPointD farEnd{m_lastCutEnd, g * (w / 2 - m_farDepth)};
    CPointD floorEnd{m_lastCutEnd, m_key.GetDepthValue(m_side, m_bitting[m_cuts - 1])};
    const double towardsFloor = vm::SlopeAngle(openingNear, floorEnd) + g * vm::kTrackQuarterTurn;
    openingNear = vm::MovedBy(openingNear, towardsFloor, m_radius);
    floorEnd = vm::MovedBy(floorEnd, towardsFloor, m_radius);
    if (m_farDepth != 0.0) {
        const double awayFromFar = vm::SlopeAngle(farEnd, openingFar) - g * vm::kTrackQuarterTurn;
        openingFar = vm::MovedBy(openingFar, awayFromFar, m_radius);
        farEnd = vm::MovedBy(farEnd, awayFromFar, m_radius);
    }
    const CPointD innerCorner = IntersectLines(openingNear, floorEnd, openingFar, farEnd);
    // The strokes leave the cutter a radius past the opening's corner on the
    // near edge, and on the far edge where a strip runs along it; it goes
    // round them into the pocket.
    PocketApproach approach{vm::TipOpeningEnd(m_tipX, m_tipOpening, m_radius, m_step, w),
                            {{m_tipX - m_tipOpening, -g * w / 2}},
                            m_radius};
    if (m_farDepth != 0.0)
        approach.corners.push_back({m_tipX - m_tipOpening, g * w / 2});
    GeneratePocketPasses(static_cast<int>(g), -m_step, m_lastCutEnd, m_dc, openingNear, openingFar, innerCorner,
                         &approach);
}

// Facing: strokes along the blade between the far boundary and the
// shallowest cut, each from the tip side to the head, back along the
// return level at the fast feed. The first level is the return level
// itself, so that the cutter touches the far boundary and never cuts into
// it.
void SingleTrackPath::Facing()
{
    for (; m_bladeWidth - m_facingDepth >= m_depthMax + m_radius; m_facingDepth += m_step) {
        const double y = m_sideSign * (m_bladeWidth / 2 - m_facingDepth);
        LineTo({m_lastCutEnd, y});
        LineTo({StartX(y), y});
        m_dc.SetFastFeed(true);
        LineTo({StartX(m_returnY), m_returnY});
        LineTo({m_lastCutEnd, m_returnY});
        m_dc.SetFastFeed(false);
    }
}

// The cut corners of the profile and the cutter's shift along the blade at
// each, which does not change from pass to pass.
void SingleTrackPath::ProfileCorners(std::vector<CPointD>& corners, std::vector<double>& shifts) const
{
    std::vector<double> cutWidth;
    for (int i = 0; i < m_cuts; ++i) {
        const double y = m_key.GetDepthValue(m_side, m_bitting[i]);
        corners.push_back({m_alignSign * m_pos[i] - m_width[i] / 2, y});
        corners.push_back({m_alignSign * m_pos[i] + m_width[i] / 2, y});
        cutWidth.push_back(m_width[i]);
        cutWidth.push_back(m_width[i]);
    }
    const size_t last = corners.size() - 1;
    shifts.assign(corners.size(), 0.0);
    for (size_t j = 0; j < last; ++j) {
        const bool first = j % 2 == 0;
        const CPointD& neighbour = first ? (j == 0 ? m_head : corners[j - 1]) : corners[j + 1];
        shifts[j] = vm::TrackCornerShift(corners[j], neighbour, first ? CornerEnd::First : CornerEnd::Second,
                                         m_sideSign, m_radius, cutWidth[j]);
    }
    // A steep run-in from the head keeps the cutter further along the first
    // floor than its middle: it may go as far as the floor's other end lets
    // it, where it touches the run-in and the floor both.
    const double clear = vm::ClearingCornerShift(corners[0], m_head, m_radius);
    if (last >= 1 && shifts[0] > 0.0 && clear > shifts[0])
        shifts[0] = std::max(shifts[0], std::min(clear, cutWidth[0] + shifts[1]));
}

// Profile passes from the facing's last level out to the walls; side B
// runs them towards the tip, side A towards the head.
void SingleTrackPath::ProfilePasses()
{
    std::vector<CPointD> corners;
    std::vector<double> shifts;
    ProfileCorners(corners, shifts);
    const size_t last = corners.size() - 1;
    const double g = m_sideSign, R = m_radius, yr = m_returnY;
    // No pass goes past the deepest cut's level.
    const double deepest = m_depthMax - m_bladeWidth / 2 + R;
    const CPointD start{StartX(yr), yr};

    // The pass's distance from the walls, down to the radius on the last.
    double offset = std::max(R, m_bladeWidth - m_facingDepth - m_depthMin);
    std::vector<CPointD> pass(corners.size() + 2);
    for (bool firstPass = true, lastPass = false; !lastPass; firstPass = false) {
        if (!(offset > R)) {
            offset = R;
            lastPass = true;
        }
        pass[0] = start;
        pass[1] = start;
        if (lastPass && m_farDepth == 0.0)
            pass[1] = {StartX(yr - g * m_stopperDepth), yr - g * m_stopperDepth};
        for (size_t j = 0; j < last; ++j) {
            double y = corners[j].y + g * offset;
            if (g * y > deepest)
                y = g * deepest;
            pass[j + 2] = {corners[j].x + shifts[j], y};
        }
        pass[last + 2] = {corners[last].x + 0.25, pass[last + 1].y};

        if (m_side == 'B') {
            if (firstPass) {
                m_dc.SetFastFeed(true);
                LineTo({m_lastCutEnd, yr});
                LineTo(start);
                m_dc.SetFastFeed(false);
            }
            for (const CPointD& p : pass)
                LineTo(p);
            if (!lastPass) {
                m_dc.SetFastFeed(true);
                LineTo({pass.back().x, yr});
                LineTo({start.x, yr});
                m_dc.SetFastFeed(false);
            }
        } else {
            for (auto it = pass.rbegin(); it != pass.rend(); ++it)
                LineTo(*it);
            if (!lastPass) {
                m_dc.SetFastFeed(true);
                LineTo({start.x, yr});
                LineTo({pass.back().x, yr});
                m_dc.SetFastFeed(false);
            }
        }
        offset -= m_step;
    }
}

} // namespace

bool CKeyLaserSingle::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    if (!vm::IsPathBounded(*this, dc.m_dPassStep, dc.m_dCutterDiameter))
        return false;
    const int cuts = vm::LaserCutCount(*this);
    if ((m_nSideMode != 0 && m_nSideMode != 1) || cuts == 0)
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());
    SingleTrackPath path(*this, dc, cuts);
    path.TipOpening();
    path.TipPocket();
    path.Facing();
    path.ProfilePasses();
    return true;
}
