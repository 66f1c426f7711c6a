/*
 * Draws the flat key cut on both edges. DrawBlade traces edge A from the head through every cut to
 * a tip vertex shared with edge B, then either draws B the same way or returns along the axis when
 * only A is cut. DrawCutPath hands each cut edge to the shared flat-side path and adds the tip cut
 * when the device asks for it. Both place the tip cut the same way and leave it out for
 * tip-aligned keys.
 */
#include "keymodel/keybitdouble.h"

#include "keymodel/flatkeypath.h"
#include "keymodel/interfacedc.h"
#include "keymodel/pathbounds.h"

#include <cmath>

CKeyBitDouble::CKeyBitDouble() { m_nType = TypeBitDouble; }

CKeyBitDouble::~CKeyBitDouble() = default;

void CKeyBitDouble::DrawBlade(CInterfaceDC& dc)
{
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 1));
    const int n = vm::FlatCutCount(*this);
    const bool tip = m_nAlignment == 1;
    const double s = tip ? -1.0 : 1.0;
    const double w = m_dBladeWidth;
    // The head is 2 mm wider than the blade unless the second width is larger: w 8, w2 6 gives 10;
    // w 8, w2 9 gives 9.
    const double headWidth = w >= m_dBladeWidth2 ? w + 2 : m_dBladeWidth2;
    const double H = GetHeadMargin();
    const double L = GetBladeLength();
    const vm::FlatSide a = vm::MakeFlatSide(*this, 'A');
    const vm::FlatSide b = vm::MakeFlatSide(*this, 'B', true);

    // The tip's vertex, shared by both halves: 45 degrees on from side B's
    // extra cut. A key without cuts ends in a plain blank at the tip distance.
    double tipX = 0.0;
    // Tip-aligned keys leave tipX at 0, so both halves close at the origin.
    if (!tip) {
        const double edge = n > 0 ? b.position[n] + b.width[n] / 2 : L;
        const double yB = n > 0 ? GetDepthValue('B', b.bitting[n]) : w / 2;
        tipX = s * (edge + yB / std::tan(0.785)) - 0.25;
    }

    auto half = [&](int side, const vm::FlatSide& cuts, double t) {
        if (tip) {
            dc.MoveToMm(-L - H, t * w / 2);
            dc.LineToMm(-L, t * w / 2);
        } else {
            dc.MoveToMm(-H, t * headWidth / 2);
            dc.LineToMm(0, t * headWidth / 2);
            dc.LineToMm(0, t * w / 2);
        }
        // Without cuts the edge runs straight to the blade's end.
        if (n == 0)
            dc.LineToMm(tip ? -(w / 2) / std::tan(0.785) : L, t * w / 2);
        // The loop also visits index n, one past the last cut. It draws that entry's flat but no
        // dimension, and it is the entry the tip vertex is measured from.
        for (int i = 0; n > 0 && i <= n; ++i) {
            const double x = s * cuts.position[i];
            const double y = GetDepthValue(side, cuts.bitting[i]);
            if (i < n)
                DrawDimensions(dc, i, cuts.bitting[i], x, side);
            dc.LineToMm(x - cuts.width[i] / 2, y);
            dc.LineToMm(x + cuts.width[i] / 2, y);
        }
        // Each half steps to 0.25 off the axis on its own side and then onto it, so B's outline
        // meets A's at the same vertex.
        dc.LineToMm(tipX, t * 0.25);
        dc.LineToMm(tipX, 0);
    };

    half('A', a, -1.0);
    // In side mode 0 only A is cut, so the outline goes back along the axis to the head.
    if (m_nSideMode == 0)
        dc.LineToMm(tip ? -L - H : -H, 0);
    else
        half('B', b, 1.0);

    if (dc.m_bCutTip && !tip && n > 0) {
        dc.SelectPen(QPen(QColor(255, 0, 0), 0));
        // One cutter radius past the tip distance beyond A's last cut: last cut 20, tip distance
        // 2, cutter 1 gives x = 22.5.
        const double x = m_dPositionA[n - 1] + m_dTipDistance + dc.m_dCutterDiameter / 2;
        dc.MoveToMm(x, w / 2);
        dc.LineToMm(x, -w / 2);
    }
    dc.SelectPen(oldPen);
}

bool CKeyBitDouble::DrawCutPath(CInterfaceDC& dc)
{
    // Printing draws no tool path and counts as success.
    if (dc.IsPrinting())
        return true;
    // A step that never reaches the cutter radius would never end, nor would
    // a key of no real size.
    if (!vm::IsPathBounded(*this, dc.m_dPassStep, dc.m_dCutterDiameter))
        return false;
    const int n = vm::FlatCutCount(*this);
    if (n == 0)
        return true;
    const QPen oldPen = dc.SelectPen(QPen(QColor(255, 0, 0), 0));
    // Side B is drawn only when A succeeded, and the tip cut only when both did.
    bool ok = vm::DrawFlatSidePath(*this, dc, 'A', {});
    if (ok && m_nSideMode != 0)
        ok = vm::DrawFlatSidePath(*this, dc, 'B', {});
    if (ok && dc.m_bCutTip && m_nAlignment != 1) {
        const double x = m_dPositionA[n - 1] + m_dTipDistance + dc.m_dCutterDiameter / 2;
        dc.MoveToMm(x, -m_dBladeWidth / 2);
        dc.LineToMm(x, m_dBladeWidth / 2);
    }
    dc.SelectPen(oldPen);
    return ok;
}
