/*
 * Draws the flat key cut on one edge. DrawBlade traces the cut edge, the tip bevel and the back.
 * DrawDepthLines draws a guide for each depth of the table, DrawCutPath hands the single edge to
 * the shared flat path, and DrawDepthRuler draws a vertical rule at one cut. Every cut y is moved
 * by CutShift, so the guides, rulers, outline and path line up when the back width differs from
 * the blade width.
 */
#include "keymodel/keybitsingle.h"

#include "keymodel/flatkeypath.h"
#include "keymodel/interfacedc.h"
#include "keymodel/pathbounds.h"

#include <algorithm>
#include <cmath>

CKeyBitSingle::CKeyBitSingle() { m_nType = TypeBitSingle; }

CKeyBitSingle::~CKeyBitSingle() = default;

namespace {

// Light grey on screen, black on paper.
QColor Grey(const CInterfaceDC& dc)
{
    return dc.IsPrinting() ? QColor(Qt::black) : QColor(208, 208, 208);
}

} // namespace

void CKeyBitSingle::DrawBlade(CInterfaceDC& dc)
{
    // Modes 2 and 3 name two cut edges, which this type does not draw.
    if (m_nSideMode != 0 && m_nSideMode != 1)
        return;
    const int side = m_nSideMode == 0 ? 'A' : 'B';
    const double t = vm::EdgeSign(side);
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 1));
    const int n = vm::FlatCutCount(*this);
    const bool tip = m_nAlignment == 1;
    const double s = tip ? -1.0 : 1.0;
    const double w = m_dBladeWidth;
    const double w2 = m_dBladeWidth2;
    // Without a second width, the head is 1 mm wider than the blade.
    const double headWidth = w2 > 0 ? w2 : w + 1;
    // For example, blade 6 and back 8 give c = 1: every cut y moves by 1, and the tip points move
    // by 2c.
    const double c = CutShift();
    const double H = GetHeadMargin();
    const double L = GetBladeLength();

    if (tip) {
        dc.MoveToMm(-L - H, t * w / 2);
        dc.LineToMm(-L, t * w / 2);
    } else {
        dc.MoveToMm(-H, t * headWidth / 2);
        dc.LineToMm(0, t * headWidth / 2);
        dc.LineToMm(0, t * w / 2);
    }

    // This is the bevel's run along the blade for half its width; the tip points below are placed
    // with it.
    const double B = (w / 2) / std::tan(0.785);
    const vm::FlatSide cuts = vm::MakeFlatSide(*this, side);
    // A key without cuts is a plain blank up to its tip.
    double lastPos = tip ? B : L;
    double lastWidth = 0.0;
    if (n == 0) {
        dc.LineToMm(s * lastPos, t * w / 2);
    } else {
        // The loop runs to index n, one past the last cut, whose entry gives the flat before the
        // tip; no dimension is drawn for it.
        for (int i = 0; i <= n; ++i) {
            const double x = s * cuts.position[i];
            const double y = GetDepthValue(side, cuts.bitting[i]) - c;
            if (i < n)
                DrawDimensions(dc, i, cuts.bitting[i], x, side);
            dc.LineToMm(x - cuts.width[i] / 2, y);
            dc.LineToMm(x + cuts.width[i] / 2, y);
        }
        lastPos = cuts.position[n];
        lastWidth = cuts.width[n];
    }

    // The back lies on the opposite edge, half the second width from the axis.
    const double back = -t * w2 / 2;
    // Tip-aligned keys have their tip at x 0 and run back to -L-H. Shoulder-aligned keys put the
    // tip one bevel beyond the last cut's far edge.
    if (tip) {
        dc.LineToMm(0, t * (0.25 - 2 * c));
        dc.LineToMm(0, t * (-0.25 - 2 * c));
        dc.LineToMm(s * (lastPos - lastWidth / 2 - B / 2), back);
        dc.LineToMm(-L, back);
        dc.LineToMm(-L - H, back);
    } else {
        const double e = lastPos + lastWidth / 2;
        dc.LineToMm(s * (e + B) - 0.25, t * (0.25 - 2 * c));
        dc.LineToMm(s * (e + B) - 0.25, t * (-0.25 - 2 * c));
        dc.LineToMm(s * (e + B / 2) - 0.25, back);
        dc.LineToMm(0, back);
        dc.LineToMm(-H, back);
    }
    dc.SelectPen(oldPen);
}

void CKeyBitSingle::DrawDepthLines(CInterfaceDC& dc)
{
    const int n = vm::FlatCutCount(*this);
    if (!dc.m_bDrawDimensions || n == 0)
        return;
    const QPen oldPen = dc.SelectPen(QPen(Grey(dc), 1));
    const double s = m_nAlignment == 1 ? -1.0 : 1.0;
    const double c = CutShift();
    // The depth count from the file is capped at the table size, so GetDepthValue is never asked
    // beyond kMaxDepths.
    const int depths = std::min<int>(m_nDepthCount, kMaxDepths);
    auto lines = [&](int side, const Cuts& pos) {
        for (int k = 1; k <= depths; ++k) {
            const double y = GetDepthValue(side, k) - c;
            // Each guide starts 2 mm before the first cut and ends at the last; n > 0 was checked
            // above, so pos[n - 1] exists.
            dc.MoveToMm(s * pos[0] - 2, y);
            dc.LineToMm(s * pos[n - 1], y);
        }
    };
    // Modes 2 and 3 draw guides for both sides, although DrawBlade draws nothing in those modes.
    if (m_nSideMode == 0 || m_nSideMode == 2 || m_nSideMode == 3)
        lines('A', m_dPositionA);
    if (m_nSideMode == 1 || m_nSideMode == 2 || m_nSideMode == 3)
        lines('B', m_dPositionB);
    dc.SelectPen(oldPen);
}

bool CKeyBitSingle::DrawCutPath(CInterfaceDC& dc)
{
    if (dc.IsPrinting())
        return true;
    // A step that never reaches the cutter radius would never end, nor would
    // a key of no real size.
    if (!vm::IsPathBounded(*this, dc.m_dPassStep, dc.m_dCutterDiameter))
        return false;
    // A mode other than 0 and 1, or a key without cuts, gives no path but is not a failure.
    if ((m_nSideMode != 0 && m_nSideMode != 1) || vm::FlatCutCount(*this) == 0)
        return true;
    const QPen oldPen = dc.SelectPen(QPen(QColor(255, 0, 0), 0));
    vm::FlatPathRules rules;
    rules.single = true;
    rules.yShift = CutShift();
    const bool ok = vm::DrawFlatSidePath(*this, dc, m_nSideMode == 0 ? 'A' : 'B', rules);
    dc.SelectPen(oldPen);
    return ok;
}

void CKeyBitSingle::DrawDepthRuler(CInterfaceDC& dc, double xMm, int side)
{
    if (!dc.m_bDrawDimensions)
        return;
    const QPen oldPen = dc.SelectPen(QPen(Grey(dc), 0));
    // The position is saved and restored, so the caller's drawing goes on from where it was.
    const QPoint back = dc.GetCurrentPos();
    const double c = CutShift();
    // The rule runs from the deepest depth to y = 7 - c on side B, or from c - 7 to the deepest
    // depth on side A.
    if (side == 'B') {
        dc.MoveToMm(xMm, GetDepthValue('B', m_nDepthCount) - c);
        dc.LineToMm(xMm, 7 - c);
    } else {
        dc.MoveToMm(xMm, c - 7);
        dc.LineToMm(xMm, GetDepthValue('A', m_nDepthCount) - c);
    }
    dc.SelectPen(oldPen);
    dc.MoveToPt(back);
}
