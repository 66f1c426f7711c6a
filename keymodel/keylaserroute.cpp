#include "keymodel/keylaserroute.h"

#include "keymodel/groovewalls.h"
#include "keymodel/interfacedc.h"
#include "keymodel/lasertrack.h"
#include "keymodel/pathbounds.h"
#include "platform/edition.h"

#include <algorithm>
#include <cmath>

using vm::CornerEnd;

CKeyLaserRoute::CKeyLaserRoute() { m_nType = TypeLaserRoute; }

CKeyLaserRoute::~CKeyLaserRoute() = default;

int CKeyLaserRoute::FirstSide() const
{
    const int n = vm::LaserCutCount(*this);
    if (n == 0)
        return 'A';
    const double a = m_dPositionA[n - 1], b = m_dPositionB[n - 1];
    const bool bFirst = m_nAlignment == 0 ? b < a : b > a;
    return bFirst ? 'B' : 'A';
}

void CKeyLaserRoute::SetCode(const QString& text)
{
    if (m_nSideMode != 3) {
        CKey::SetCode(text);
        return;
    }
    const int n = vm::LaserCutCount(*this);
    for (int i = 0; i < n && i < text.size() - 1; ++i) {
        m_dBittingA[i] = 0.0;
        m_dBittingB[i] = 0.0;
    }
    const bool aFirst = FirstSide() == 'A';
    Cuts& first = aFirst ? m_dBittingA : m_dBittingB;
    Cuts& other = aFirst ? m_dBittingB : m_dBittingA;
    const int labels = std::clamp(m_nDepthCount, 0, kMaxDepths);
    int nextFirst = 0, nextOther = 0;
    bool toFirst = true;
    for (const QChar ch : text) {
        if (ch == u'-')
            continue;
        double value = 0.0;
        if (ch != u'_') {
            for (int k = 0; k < labels; ++k) {
                if (m_szDepthLabels[k] == ch.unicode()) {
                    value = k + 1;
                    break;
                }
            }
        }
        int& next = toFirst ? nextFirst : nextOther;
        // A side takes no more values than it has cuts.
        if (next < n)
            (toFirst ? first : other)[next] = value;
        ++next;
        toFirst = !toFirst;
    }
}

// Both sides different: the sides' labels in turn, the side cut first
// leading, with the separator where the entry shows it.
QString CKeyLaserRoute::BittingText() const
{
    if (m_nSideMode != 3)
        return CKey::BittingText();
    const int n = vm::LaserCutCount(*this);
    const bool aFirst = FirstSide() == 'A';
    const Cuts& first = aFirst ? m_dBittingA : m_dBittingB;
    const Cuts& other = aFirst ? m_dBittingB : m_dBittingA;
    QString text;
    for (int i = 0; i < n; ++i) {
        text += BittingLabel(first[static_cast<size_t>(i)], kMaxDepths);
        text += BittingLabel(other[static_cast<size_t>(i)], kMaxDepths);
    }
    text.insert(n, u'-');
    return text;
}

QString CKeyLaserRoute::ConvertDecodedCode(const QString& text) const
{
    // The handheld does not decode keys and has no conversion of its own.
    if (vm::IsHandheld() || m_nSideMode != 3)
        return CKey::ConvertDecodedCode(text);
    QString reply = text;
    reply.remove(u',');
    const qsizetype c = reply.size() / 2;
    const bool aFirst = FirstSide() == 'A';
    QString out;
    for (qsizetype i = 0; i < c; ++i) {
        out += aFirst ? reply[i] : reply[c + i];
        out += aFirst ? reply[c + i] : reply[i];
    }
    return out;
}

std::vector<CKeyLaserRoute::Cut> CKeyLaserRoute::GrooveCuts(double* sign) const
{
    std::vector<Cut> cuts;
    const int n = vm::LaserCutCount(*this);
    const double s = vm::AlignmentSign(*this);
    const auto make = [&](int side, int i, double shift) {
        const bool a = side == 'A';
        const double b = (a ? m_dBittingA : m_dBittingB)[i];
        return Cut{s * (a ? m_dPositionA : m_dPositionB)[i], (a ? m_dWidthA : m_dWidthB)[i],
                   GetDepthValue(side, b) + shift, b, side, i};
    };
    if (m_nSideMode == 0 || m_nSideMode == 1) {
        const int side = m_nSideMode == 0 ? 'A' : 'B';
        *sign = -vm::EdgeSign(side);
        for (int i = 0; i < n; ++i)
            cuts.push_back(make(side, i, 0.0));
        return cuts;
    }
    const int first = FirstSide();
    const int other = first == 'A' ? 'B' : 'A';
    *sign = -vm::EdgeSign(first);
    // The other side's wall is the groove's second wall: its cut sets the
    // first wall one groove width away.
    for (int i = 0; i < n; ++i) {
        cuts.push_back(make(other, i, -m_dGrooveWidth * *sign));
        cuts.push_back(make(first, i, 0.0));
    }
    // Along the blade, whichever side a cut belongs to: taken pair by pair
    // the other side's cut first, the pairs run backwards wherever the first
    // side's cut lies nearer the head, and the cutter digs into the wall
    // between them.
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) { return l.x < r.x; });
    return cuts;
}

void CKeyLaserRoute::DrawBlade(CInterfaceDC& dc)
{
    if (m_nSideMode != 0 && m_nSideMode != 1 && m_nSideMode != 3)
        return;
    const vm::PenScope pen(dc, vm::LaserOutlinePen());
    const bool shoulder = m_nAlignment == 0;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double H = GetHeadMargin();

    if (shoulder) {
        dc.MoveToMm(-H, -w / 2 - 1);
        dc.LineToMm(0.0, -w / 2 - 1);
        dc.LineToMm(0.0, -w / 2);
        dc.LineToMm(L, -w / 2);
        dc.LineToMm(L, w / 2);
        dc.LineToMm(0.0, w / 2);
        dc.LineToMm(0.0, w / 2 + 1);
        dc.LineToMm(-H, w / 2 + 1);
    } else {
        dc.MoveToMm(-H - L, -w / 2);
        dc.LineToMm(0.0, -w / 2);
        dc.LineToMm(0.0, w / 2);
        dc.LineToMm(-H - L, w / 2);
    }

    double sign = 1.0;
    const std::vector<Cut> cuts = GrooveCuts(&sign);
    if (cuts.empty())
        return;
    const bool both = m_nSideMode == 3;
    const double t2 = both ? 0.0 : m_dThickness2;
    const double t3 = both ? 0.0 : m_dThickness3;
    const double gw = m_dGrooveWidth;
    const double x0 = shoulder ? L - m_dTipOpening : -m_dTipOpening;

    dc.MoveToMm(x0, -sign * (w / 2 - t2));
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        DrawDimensions(dc, it->index, it->bitting, it->x, it->side);
        dc.LineToMm(it->x + it->width / 2, it->y);
        dc.LineToMm(it->x - it->width / 2, it->y);
    }
    const Cut& head = cuts.front();
    // The extra cut runs on from the first cut towards the head, on either
    // side's groove and from either alignment point.
    if (m_bExtraCut) {
        const double xe = head.x - m_dExtraCutLength;
        const double ye = -sign * (w / 2 - m_dExtraCutDepth);
        dc.LineToMm(xe, ye);
        dc.LineToMm(xe, ye + sign * gw);
    } else {
        const double xh = head.x - std::max(gw / 2, m_dTipDistance);
        dc.LineToMm(xh, head.y);
        dc.LineToMm(xh, head.y + sign * gw);
    }
    for (const Cut& cut : cuts) {
        dc.LineToMm(cut.x - cut.width / 2, cut.y + sign * gw);
        dc.LineToMm(cut.x + cut.width / 2, cut.y + sign * gw);
    }
    dc.LineToMm(x0, sign * (w / 2 - t3));
}

bool CKeyLaserRoute::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    if (m_nSideMode != 0 && m_nSideMode != 1 && m_nSideMode != 3)
        return false;
    const double step = dc.m_dPassStep;
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    double sign = 1.0;
    const std::vector<Cut> cuts = GrooveCuts(&sign);
    if (cuts.empty())
        return true;
    const vm::PenScope pen(dc, vm::LaserPathPen());

    const bool shoulder = m_nAlignment == 0;
    const bool both = m_nSideMode == 3;
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    const double xT = shoulder ? GetBladeLength() : 0.0;
    const double to = m_dTipOpening;
    const double t2 = both ? 0.0 : m_dThickness2;
    const double t3 = both ? 0.0 : m_dThickness3;
    const double gw = m_dGrooveWidth;

    // Tip opening: strokes across the blade, to and fro; the run to the tip
    // first only where the first stroke does not lie past it.
    CPointD at{xT + R, sign > 0 ? -w / 2 : t3 - w / 2};
    if (to == 0.0) {
        dc.MoveToMm(at.x, at.y);
    } else {
        at = {xT + R, -w / 2};
        dc.MoveToMm(at.x, at.y);
        const std::vector<double> strokes = vm::TipOpeningStrokes(xT, to, R, step);
        if (vm::RunsToTipFirst(xT, strokes)) {
            at.x = xT;
            dc.LineToMm(at.x, at.y);
        }
        for (double x : strokes) {
            dc.LineToMm(x, at.y);
            at = {x, -at.y};
            dc.LineToMm(at.x, at.y);
        }
    }

    // The pocket between the tip opening and the last cut.
    const Cut& tail = cuts.back();
    const double xE = tail.x + tail.width / 2;
    CPointD T0{xT - to, -(w / 2 - t2) * sign}, T1{xT - to, (w / 2 - t3) * sign};
    CPointD T2{xE, tail.y + gw * sign}, T3{xE, tail.y};
    const double a03 = vm::SlopeAngle(T0, T3) + sign * 1.570796;
    const double a21 = vm::SlopeAngle(T2, T1) - sign * 1.570796;
    T0 = vm::MovedBy(T0, a03, R);
    T3 = vm::MovedBy(T3, a03, R);
    T1 = vm::MovedBy(T1, a21, R);
    T2 = vm::MovedBy(T2, a21, R);
    T2 = IntersectLines(T0, T3, T1, T2);
    // The strokes leave the cutter a radius past the opening's corners, where
    // the groove's walls and the strips along the edges end; it goes round
    // them into the pocket.
    const double xo = xT - to;
    const PocketApproach approach{
        at, {{xo, -(w / 2 - t2) * sign}, {xo, (w / 2 - t3) * sign}, {xo, -w / 2}, {xo, w / 2}}, R};
    GeneratePocketPasses(static_cast<int>(sign), -step, std::max(T2.x, xE), dc, T0, T1, T2, &approach);

    // Offsets of the passes from the first wall, the farthest first.
    std::vector<double> offsets;
    if (R >= gw / 2) {
        offsets.push_back(gw / 2);
    } else {
        for (double N = gw - R;; N -= step) {
            if (!(N > R)) {
                offsets.push_back(R);
                break;
            }
            offsets.push_back(N);
        }
    }

    // Profile: two start points at the head end, then the cut corners.
    const Cut& head = cuts.front();
    const bool extra = m_bExtraCut != 0;
    const double xs = extra ? head.x - m_dExtraCutLength : head.x - std::max(gw / 2, m_dTipDistance);
    const double ys = extra ? -sign * (w / 2 - m_dExtraCutDepth) : head.y;
    std::vector<CPointD> Q{{xs, ys}, {xs, ys}};
    std::vector<double> cutWidth{0.0, 0.0};
    for (const Cut& cut : cuts) {
        Q.push_back({cut.x - cut.width / 2, cut.y});
        Q.push_back({cut.x + cut.width / 2, cut.y});
        cutWidth.push_back(cut.width);
        cutWidth.push_back(cut.width);
    }
    const size_t last = Q.size() - 1;
    // Corner shifts: the two walls have the same profile, the groove on
    // opposite sides of it, so a corner that is inner on one wall is outer on
    // the other. A pass takes the shifts of the wall it runs nearer to.
    // Both sides along one groove get them too: without them the cutter
    // digs R(1 - cos phi) into every flank.
    std::vector<double> nearFirst(Q.size(), 0.0), nearSecond(Q.size(), 0.0);
    for (size_t j = 2; j < last; ++j) {
        const bool first = j % 2 == 0;
        const CPointD& nb = first ? Q[j - 1] : Q[j + 1];
        const CornerEnd end = first ? CornerEnd::First : CornerEnd::Second;
        nearFirst[j] = vm::TrackCornerShift(Q[j], nb, end, sign, R, cutWidth[j]);
        nearSecond[j] = vm::TrackCornerShift(Q[j], nb, end, -sign, R, cutWidth[j]);
    }
    // The shifts that keep a run off the wall it runs nearer to can carry it
    // into the other one where the profile climbs steeply, or, with both
    // sides along the groove, where the other wall's cuts come close. Such
    // runs are kept clear of both walls; the others stay as they are.
    const std::vector<CPointD> firstWall(Q.begin() + 2, Q.end());
    const vm::GrooveWalls walls(firstWall, sign, gw, R);
    std::vector<std::vector<CPointD>> passes;
    for (double N : offsets) {
        const std::vector<double>& dx = N <= gw / 2 ? nearFirst : nearSecond;
        std::vector<CPointD> P(Q.size());
        P[0] = {xs, ys + sign * (gw - N)};
        P[1] = {xs, ys + sign * N};
        for (size_t j = 2; j < last; ++j)
            P[j] = {Q[j].x + dx[j], Q[j].y + sign * N};
        P[last] = {Q[last].x + 0.25, P[last - 1].y};
        passes.push_back(walls.Kept(P));
    }
    if (m_nSideMode == 1)
        std::reverse(passes.begin(), passes.end());

    const auto forwards = [&](const std::vector<CPointD>& P) {
        for (const CPointD& p : P)
            dc.LineToMmPt(p);
    };
    const auto backwards = [&](const std::vector<CPointD>& P) {
        for (auto it = P.rbegin(); it != P.rend(); ++it)
            dc.LineToMmPt(*it);
    };
    const size_t F = passes.size();
    if (F == 1) {
        dc.SetSlowFeed(true);
        backwards(passes[0]);
        dc.SetSlowFeed(false);
        forwards(passes[0]);
        return true;
    }
    dc.SetSlowFeed(true);
    backwards(passes[F / 2]);
    dc.SetSlowFeed(false);
    for (size_t d = F / 2; d-- > 0;) {
        forwards(passes[d]);
        backwards(passes[F - 1 - d]);
    }
    return true;
}
