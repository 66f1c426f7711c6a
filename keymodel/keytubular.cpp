#include "keymodel/keytubular.h"

#include "keymodel/interfacedc.h"
#include "keymodel/keyfonts.h"
#include "keymodel/keytext.h"
#include "keymodel/pathbounds.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using vm::CFormat;

namespace {

// Degrees to radians as the machine's pin angles have always been turned.
constexpr double kRadiansPerDegree = 0.01745328888888889;

int TubularT(double v) { return vm::SaturateToInt(v); }

// The two points where the circle about c2 crosses the circle about the
// key's centre, or none when they do not meet.
struct Crossing {
    CPointD start;
    CPointD end;
    // The way round from start to end through the groove's bottom is longer
    // than half a circle.
    bool overHalf = false;
};

std::optional<Crossing> CrossCircles(double r1, CPointD c2, double r2)
{
    const double h = std::hypot(c2.x, c2.y);
    // Circles about one centre meet nowhere or everywhere: no crossing.
    if (!(h > 0.0) || h > r1 + r2 || h < std::abs(r1 - r2))
        return std::nullopt;
    const double a = (r1 * r1 - r2 * r2 + h * h) / (2 * h);
    const double q = std::sqrt(std::max(r1 * r1 - a * a, 0.0));
    const CPointD mid(a * c2.x / h, a * c2.y / h);
    const CPointD across(-c2.y / h, c2.x / h);
    return Crossing{{mid.x + q * across.x, mid.y + q * across.y},
                    {mid.x - q * across.x, mid.y - q * across.y},
                    a > h};
}

// One way round the groove's centre at a fixed distance: from start, arc
// after arc (each at most half a circle, counter-clockwise) through stops.
struct TubularRing {
    double radius = 0.0;
    CPointD start;
    std::vector<CPointD> stops;
};

// The part of the circle of radius e about the groove's centre along which
// the cutter touches the key (within the circle of outer + R): between the
// two crossings through the groove's bottom, or the whole circle, from and
// back to its point furthest out, when it never leaves the key. None when
// it never touches the key.
std::optional<TubularRing> TubularRingAt(CPointD groove, double e, double R, double outer)
{
    const double h = std::hypot(groove.x, groove.y);
    if (!(h > 0.0) || !(e > 0.0))
        return std::nullopt;
    const CPointD top(groove.x + e * groove.x / h, groove.y + e * groove.y / h);
    // The point of the cutter's circle nearest the key's centre.
    const CPointD bottom(groove.x - e * groove.x / h, groove.y - e * groove.y / h);
    if (const std::optional<Crossing> crossing = CrossCircles(outer + R, groove, e)) {
        TubularRing ring{e, crossing->start, {}};
        // The machine's arc turns at most half a circle: two arcs meet at
        // the groove's bottom.
        if (crossing->overHalf)
            ring.stops.push_back(bottom);
        ring.stops.push_back(crossing->end);
        return ring;
    }
    if (h + e < outer + R)
        return TubularRing{e, top, {bottom, top}};
    return std::nullopt;
}

// A notch's circles: the one that reaches its edge, and, where that one
// leaves a middle the key's wall reaches into, circles further in, each
// overlapping the last by half the cutter's radius, the last taking the
// centre. None when the outer circle never touches the key: the notch is
// then plunged.
std::vector<TubularRing> TubularRings(CPointD groove, double e, double R, double outer)
{
    std::vector<TubularRing> rings;
    const std::optional<TubularRing> edge = TubularRingAt(groove, e, R, outer);
    if (!edge)
        return rings;
    rings.push_back(*edge);
    const double middle = e - R;
    if (!(middle > 0.0) || std::hypot(groove.x, groove.y) - middle >= outer)
        return rings;
    // More circles than this, for a cutter far narrower than its notch,
    // would flood the machine; the middle stays uncut, which the cutter
    // rule reports.
    constexpr double kMaxInnerRings = 16;
    const double inward = std::ceil((e - R / 2) / (1.5 * R));
    if (!(inward <= kMaxInnerRings))
        return rings;
    const int n = static_cast<int>(inward);
    for (int j = 1; j <= n; ++j)
        if (std::optional<TubularRing> ring = TubularRingAt(groove, e - j * (e - R / 2) / n, R, outer))
            rings.push_back(std::move(*ring));
    return rings;
}

} // namespace

CKeyTubular::CKeyTubular()
{
    m_nType = TypeTubular;
    m_dBladeWidth = 980.0;
    m_dThickness = 100.0;
    m_dCuttingDepth = 90.0;
    m_dGrooveWidth = 4.0;
    m_nAlignment = -1;
}

CKeyTubular::~CKeyTubular() = default;

int CKeyTubular::Pins() const { return std::clamp<int>(m_nCutCount, 0, kMaxCuts); }
int CKeyTubular::Depths() const { return std::clamp<int>(m_nDepthCount, 0, kMaxDepths); }

double CKeyTubular::GetBladeLength() const { return 0.0; }

void CKeyTubular::DrawStopMarks(CInterfaceDC&) {}

int CKeyTubular::MakeDepthPass(CInterfaceDC&, int) { return 0; }

QString CKeyTubular::CommandLabels() const { return {}; }

bool CKeyTubular::DrawCutPath(CInterfaceDC& dc)
{
    const double step = dc.m_dPassStep;
    // A step that is not above 0 never reaches the pin's depth, nor does a
    // key of no real size.
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    const double D = dc.m_dCutterDiameter;
    const double R = D / 2;
    const double w = m_dBladeWidth;
    const double gw = m_dGrooveWidth;
    // Depth number 0 (or none) is no pin: there is no depth before the first.
    auto depthIndex = [&](int i) {
        const double bitting = m_dBittingA[static_cast<size_t>(i)];
        const int k = bitting >= 1.0 ? vm::SaturateToInt(bitting - 1.0) : -1;
        return k < Depths() ? k : -1;
    };
    // Levels towards a depth that is no number or infinite never end either.
    for (int i = 0; i < Pins(); ++i) {
        const int k = depthIndex(i);
        if (k >= 0 && !std::isfinite(m_dDepthA[static_cast<size_t>(k)]))
            return false;
    }
    for (int i = 0; i < Pins(); ++i) {
        const auto pin = static_cast<size_t>(i);
        const int k = depthIndex(i);
        if (k < 0)
            continue;
        const double theta = -m_dPositionA[pin] * kRadiansPerDegree;
        const double target = -m_dDepthA[static_cast<size_t>(k)];

        std::vector<TubularRing> rings;
        CPointD groove;
        if (gw > D) {
            const double rho = gw / 2 + w / 2 - m_dCuttingDepth;
            groove = CPointD(rho * std::cos(theta), rho * std::sin(theta));
            rings = TubularRings(groove, gw / 2 - R, R, w / 2);
        }

        if (!rings.empty()) {
            // Wide groove: the cutter goes round the groove's centre, as far
            // as it touches the key, on each ring in turn.
            const CPointD start = rings.front().start;
            dc.TravelToMmPt(start);
            double z = 0.0;
            for (bool last = false; !last;) {
                z -= step;
                if (z <= target) {
                    z = target;
                    last = true;
                }
                dc.SetDepth(z);
                dc.SetSlowFeed(true);
                for (const TubularRing& ring : rings) {
                    dc.LineToMmPt(ring.start);
                    const double e = ring.radius;
                    const CRectD square(groove.x - e, groove.x + e, groove.y - e, groove.y + e);
                    CPointD from = ring.start;
                    for (const CPointD& to : ring.stops) {
                        dc.DrawArc(square, from.x, from.y, to.x, to.y);
                        from = to;
                    }
                }
                if (!last) {
                    dc.SetFastFeed(true);
                    dc.LineToMmPt(start);
                }
            }
        } else {
            // Narrow groove, or a circle that never reaches the surface:
            // plunges at the pin.
            const double rho = w / 2 - m_dCuttingDepth + R;
            const CPointD point(rho * std::cos(theta), rho * std::sin(theta));
            dc.TravelToMmPt(point);
            double z = 0.0;
            for (bool last = false; !last;) {
                z -= step;
                if (z <= target) {
                    z = target;
                    last = true;
                }
                dc.SetDepth(z);
                dc.SetSlowFeed(true);
                dc.LineToMmPt(point);
                dc.Delay(250);
                dc.SetSlowFeed(false);
            }
        }
    }
    return true;
}

void CKeyTubular::DrawBlade(CInterfaceDC& dc)
{
    dc.m_dScale *= 1.2;
    const double s = dc.m_dScale;
    const double w = m_dBladeWidth;
    const double t = m_dThickness;
    const QColor grey(128, 128, 128);
    const QPen oldPen = dc.SelectPen(QPen(Qt::NoPen));
    const QBrush oldBrush = dc.SelectBrush(QBrush(grey));
    auto disc = [&](CPointD c, double r) { dc.DrawEllipse(CRectD(c.x - r, c.x + r, c.y - r, c.y + r)); };

    disc({0, 0}, w / 2);
    dc.SelectBrush(QBrush(Qt::white));
    disc({0, 0}, w / 2 - t);
    // The locating notch at the right edge of the key.
    const double c = w / 2;
    dc.FillRectMm(CRectD(c - w / 16, c + w / 4, -t / 2, t / 2), grey);

    const double pinRadius = w / 2 + 1.5 - m_dCuttingDepth;
    const QFont font = vm::KeyFont(QStringLiteral("Arial Black"), TubularT(3 * s), 700);
    for (int i = 0; i < Pins(); ++i) {
        const auto pin = static_cast<size_t>(i);
        const double angle = m_dPositionA[pin] * kRadiansPerDegree;
        const CPointD centre(pinRadius * std::cos(angle), pinRadius * std::sin(angle));
        dc.SelectBrush(QBrush(Qt::white));
        disc(centre, 1.5);
        const int x = MachineRound(centre.x * s), y = MachineRound(centre.y * s);
        vm::DrawKeyText(dc, CFormat("%g", m_dBittingA[pin]), vm::BoxRect(x - 10000, y - 10000, x + 10000, y + 10000),
                        Qt::AlignCenter | Qt::TextSingleLine, font, QColor(255, 0, 0));
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
