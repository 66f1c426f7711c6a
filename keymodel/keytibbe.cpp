/*
 * Draws and cuts the Tibbe key type, reading positions, widths and bitting from the side A arrays
 * only. MakeDepthPass walks the cuts in order and emits plunge-and-sweep moves for those at one
 * depth level. DrawBlade draws the outline through DrawOutline, then marks each notch and has
 * DrawDimensions stack that cut's texts.
 */
#include "keymodel/keytibbe.h"

#include "keymodel/interfacedc.h"
#include "keymodel/keyfonts.h"
#include "keymodel/keytext.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>

using vm::CFormat;

namespace {

int T(double v) { return vm::SaturateToInt(v); }

} // namespace

CKeyTibbe::CKeyTibbe() { m_nType = TypeTibbe; }

CKeyTibbe::~CKeyTibbe() = default;

// Clamped so that a bad count never indexes past the fixed arrays.
int CKeyTibbe::Cuts() const { return std::clamp<int>(m_nCutCount, 0, kMaxCuts); }

double CKeyTibbe::OutlineWidth() const { return m_dBladeWidth > 0 ? m_dBladeWidth : 5.0; }

void CKeyTibbe::DrawDepthLines(CInterfaceDC&) {}

bool CKeyTibbe::DrawCutPath(CInterfaceDC&) { return false; }

int CKeyTibbe::MakeDepthPass(CInterfaceDC& dc, int level)
{
    // Without depths there are no levels to cut.
    if (m_nDepthCount < 1)
        return 0;
    const double R = dc.m_dCutterDiameter / 2;
    double d = m_dBladeWidth / 2;
    // A half width under 1.5 is replaced by 3: a width of 2 clears as if it were 6.
    if (d < 1.5)
        d = 3.0;
    // The cutter's centre stops 0.2 mm plus its radius beyond the edge. For a width of 6 and a
    // cutter of 2, d = 3, R = 1, clear = 4.2 and far = −3.
    const double clear = d + R + 0.2;
    const double far = -d;
    // Alignment 1 mirrors the cuts to negative x.
    const double s = m_nAlignment == 1 ? -1.0 : 1.0;
    bool any = false;
    double lastX = 0.0;
    for (int i = 0; i < Cuts(); ++i) {
        const auto cut = static_cast<size_t>(i);
        // Rounds to the nearest level: 2.5 cuts at level 3 and 2.4 at level 2.
        if (std::floor(m_dBittingA[cut] + 0.5) != level)
            continue;
        const double x = s * m_dPositionA[cut];
        const double a = m_dWidthA[cut];
        // Inset by the radius so the cutter's edge meets each flank: a notch of width 3 at x = 10
        // with R = 1 gives x1 = 9.5 and x2 = 10.5.
        double x1 = x - a / 2 + R;
        double x2 = x + a / 2 - R;
        // A notch narrower than the cutter: crossed flank strokes would
        // widen it, so it is cut once at its centre.
        if (x2 < x1)
            x1 = x2 = x;

        dc.SetFastFeed(true);
        // The first cut comes down at fast feed from height 8 to clear; later cuts travel along
        // the clear line.
        if (!any) {
            dc.MoveToMm(x1, 8);
            dc.MoveToMm(x1, clear);
        } else {
            dc.LineToMm(x1, clear);
        }
        dc.SetFastFeed(false);
        dc.LineToMm(x1, clear);
        // Across the blade to the far edge, along the notch, and back out.
        dc.LineToMm(x1, far);
        dc.LineToMm(x2, far);
        dc.LineToMm(x2, clear);
        lastX = x2;
        // Only a notch wider than two cutter diameters gets a centre stroke: with R = 1, a = 5
        // does and a = 3 does not.
        if (a > 4 * R) {
            dc.LineToMm(x, clear);
            dc.LineToMm(x, far);
            dc.LineToMm(x, clear);
            lastX = x;
        }
        any = true;
    }
    if (any) {
        // Leaves at fast feed over the last stroke, back to height 8.
        dc.SetFastFeed(true);
        dc.LineToMm(lastX, 8);
    }
    // Returns 0 at every level, whether or not it cut.
    return 0;
}

void CKeyTibbe::DrawOutline(CInterfaceDC& dc, double narrowEnd, double headX) const
{
    const double w = OutlineWidth();
    const double L = GetBladeLength();
    const double e = narrowEnd;
    // The path starts on the shank at headX, runs round the blade and tip, and ends back at headX.
    dc.MoveToMm(headX, 1 - w / 2);
    const CPointD outline[] = {
        {-L, 1 - w / 2}, {-L, -w / 2},     {e, -w / 2},         {e, 0.5 - w / 2}, {-0.5, 0.5 - w / 2},
        {0, 1 - w / 2},  {0, w / 2 - 1},   {-0.5, w / 2 - 0.5}, {e, w / 2 - 0.5}, {e, w / 2},
        {-L, w / 2},     {-L, w / 2 - 1},  {headX, w / 2 - 1},
    };
    for (const CPointD& pt : outline)
        dc.LineToMmPt(pt);
    auto line = [&](CPointD from, CPointD to) {
        dc.MoveToMmPt(from);
        dc.LineToMmPt(to);
    };
    // The cross lines at the blade's end and at the narrow end, and the two step lines, are drawn
    // separately from the outline.
    line({-L, -w / 2}, {-L, w / 2});
    line({e, -w / 2}, {e, w / 2});
    line({-L, w / 2 - 0.5}, {-0.5, w / 2 - 0.5});
    line({-L, 0.5 - w / 2}, {-0.5, 0.5 - w / 2});
}

void CKeyTibbe::DrawBlade(CInterfaceDC& dc)
{
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 3, Qt::SolidLine));
    // The key keeps its own width; the picture only shows 5 mm for none.
    const double w = OutlineWidth();
    const int n = Cuts();
    const double L = GetBladeLength();
    // Where the narrow part of the blade ends; a blank shows it whole.
    const double e = n > 0 ? -(m_dPositionA[static_cast<size_t>(n - 1)] - 1.5) : -L;
    // The shank is drawn 10 mm past the blade length.
    const double b = -(L + 10);
    DrawOutline(dc, e, b);

    // The notch depth on both edges in proportion to the depth number.
    if (m_nDepthCount > 0) {
        for (int i = 0; i < n; ++i) {
            const auto cut = static_cast<size_t>(i);
            const double x = -m_dPositionA[cut];
            const double bitting = m_dBittingA[cut];
            DrawDimensions(dc, i, bitting, x, 'A');
            // Proportional to the depth count: depth 2 of 4 on a 6 mm blade gives 1.5 mm on each
            // edge.
            const double depth = bitting * (w / 2) / m_nDepthCount;
            dc.FillRectMm(CRectD(x - 0.5, x + 0.5, -w / 2, -(w / 2 - depth) - 0.25), QColor(255, 0, 0));
            dc.FillRectMm(CRectD(x - 0.5, x + 0.5, w / 2 - depth + 0.25, w / 2), QColor(255, 0, 0));
        }
    }

    // Centre line, from the shank end to the tip.
    dc.MoveToMm(b, 0);
    dc.LineToMm(0, 0);
    dc.SelectPen(oldPen);
}

void CKeyTibbe::DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int /*side*/)
{
    if (!dc.m_bDrawDimensions || index < 0 || index >= kMaxCuts)
        return;
    const double p = m_dPositionA[static_cast<size_t>(index)];
    // A position of 0 has not been entered, so nothing is drawn for that cut.
    if (p == 0)
        return;
    const double s = dc.m_dScale;
    const int x = MachineRound(xMm * s);
    // Rows start half the outline width plus 0.5 mm from the centre line. At s = 10 and w = 6:
    // −(60 / 2) − 5 = −35.
    int bottom = -(T(OutlineWidth() * s + 0.5) / 2) - T(s * 0.5);
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine;
    // The box is wide and tall enough that text never clips; it is anchored bottom-centre at x
    // above the current row.
    auto box = [&] { return vm::BoxRect(x - 10000, bottom - 20000, x + 10000, bottom); };

    // A depth of 0 is shown as a red X instead of a number.
    if (n != 0)
        vm::DrawKeyText(dc, FormatDepth(n), box(), flags, vm::KeyFont(QStringLiteral("Arial Black"), T(s * 3), 700),
                        QColor(Qt::black));
    else
        vm::DrawKeyText(dc, QStringLiteral("X"), box(), flags,
                        vm::KeyFont(QStringLiteral("Arial Black"), T(s * 3), 700), QColor(255, 0, 0));
    bottom -= T(s * 2.5);
    // The position, in hundredths and rounded, is left out for system files: 12.345 shows as 1235.
    if (!m_bSystemFile)
        vm::DrawKeyText(dc, CFormat("%d", T(p * 100 + 0.5)), box(), flags,
                        vm::KeyFont(QStringLiteral("Arial"), T(s * 1.5), 400), QColor(0, 0, 255));
    bottom -= T(s * 1.5);
    vm::DrawKeyText(dc, CFormat("%d", index + 1), box(), flags, vm::KeyFont(QStringLiteral("Arial"), T(s * 2), 400),
                    QColor(255, 0, 0));
}
