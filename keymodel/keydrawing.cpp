// Drawing shared by every key type: frame, caption, stop marks, depth lines,
// cut labels, depth scales and rulers, information box and thumbnail.
#include "keymodel/key.h"

#include "framework/messagetexts.h"
#include "keymodel/interfacedc.h"
#include "keymodel/keyfonts.h"
#include "platform/cnumber.h"

#include <algorithm>

using vm::CFormat;

namespace {

// R rounds with MachineRound; T converts with vm::SaturateToInt, and callers add 0.5 to its
// argument where they want the nearer whole unit.
int R(double v) { return MachineRound(v); }
int T(double v) { return vm::SaturateToInt(v); }

QColor Grey(const CInterfaceDC& dc)
{
    return dc.IsPrinting() ? QColor(Qt::black) : QColor(208, 208, 208);
}

// A device rectangle that, as the class library's, excludes right and bottom.
QRect DeviceRect(int left, int top, int right, int bottom)
{
    // For example DeviceRect(0, 0, 10, 5) covers x 0 to 9 and y 0 to 4, a width of 10 and a height
    // of 5.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Text takes the pen's colour on this interface; both are put back after.
void DrawTextIn(CInterfaceDC& dc, const QString& text, const QRect& rect, int flags, const QFont& font,
                const QColor& colour)
{
    const QFont oldFont = dc.SelectFont(font);
    const QPen oldPen = dc.SelectPen(QPen(colour));
    dc.DrawText(text, rect, flags);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

// The counts are clamped before they index the per-cut and per-depth arrays, so a count of -3
// draws nothing and one above kMaxCuts stops at kMaxCuts.
int DepthCount(const CKey& key) { return std::clamp<int>(key.m_nDepthCount, 0, CKey::kMaxDepths); }
int CutCount(const CKey& key) { return std::clamp<int>(key.m_nCutCount, 0, CKey::kMaxCuts); }
double Direction(const CKey& key) { return key.m_nAlignment == 1 ? -1.0 : 1.0; }

// Label, position and number of one cut, x in units.
void DrawCutTexts(const CKey& key, CInterfaceDC& dc, int i, double n, int x, int side)
{
    // An index outside the cut arrays or a side other than 'A' or 'B' draws nothing, and neither
    // does a position of exactly 0.
    if (i < 0 || i >= CKey::kMaxCuts || (side != 'A' && side != 'B'))
        return;
    const double s = dc.m_dScale;
    const double p = side == 'B' ? key.m_dPositionB[i] : key.m_dPositionA[i];
    if (p == 0)
        return;
    const QString label = n != 0 ? key.FormatDepth(n) : QStringLiteral("X");
    const QColor labelColour = n != 0 ? QColor(Qt::black) : QColor(255, 0, 0);

    int number = i + 1;
    // A laser route key cut on both sides (side mode 3) numbers both sides in one series, and the
    // side whose first position times dir is smaller takes the odd numbers: with dir 1, A[0] = 5
    // and B[0] = 4, B's first cut is 1 and A's is 2; on a tie A takes the odd numbers.
    if (key.m_nType == CKey::TypeLaserRoute && key.m_nSideMode == 3) {
        const double dir = Direction(key);
        const bool bFirst = dir * key.m_dPositionA[0] > dir * key.m_dPositionB[0];
        number = (side == 'B') == bFirst ? 2 * i + 1 : 2 * i + 2;
    }

    const double w = key.m_dBladeWidth;
    const int edge = T(w * s + 0.5) / 2 + T(s * 0.5);
    const int far = 20000;
    const int down = side == 'B' ? 1 : -1;
    // Below the blade the texts hang from the box's top, above it they
    // stand on its bottom.
    int from = down * edge;
    const int align = Qt::AlignHCenter | Qt::TextSingleLine | (side == 'B' ? Qt::AlignTop : Qt::AlignBottom);
    auto box = [&] {
        return side == 'B' ? DeviceRect(x - 10000, from, x + 10000, from + far)
                           : DeviceRect(x - 10000, from - far, x + 10000, from);
    };

    DrawTextIn(dc, label, box(), align, vm::KeyFont(QStringLiteral("Arial Black"), T(s * 3), 700), labelColour);
    // Each line moves further from the blade: the 3 mm label, then the position in hundredths of a
    // millimetre, which system files do not show, then the cut number.
    from += down * T(s * 2.5);
    if (!key.m_bSystemFile)
        DrawTextIn(dc, CFormat("%d", T(p * 100 + 0.5)), box(), align,
                   vm::KeyFont(QStringLiteral("Arial"), T(s * 1.5), 400), QColor(0, 0, 255));
    // The step is taken even when the position line was skipped, so the cut number keeps the same
    // distance from the blade on every key.
    from += down * T(s * 1.5);
    DrawTextIn(dc, CFormat("%d", number), box(), align, vm::KeyFont(QStringLiteral("Arial"), T(s * 2), 400),
               QColor(255, 0, 0));
}

} // namespace

// DrawFigure runs for every DC because it sets m_ptOrigin, which DrawCutPath then draws from;
// frame and caption go first so that the figure lies over the white frame.
void CKey::Draw(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    // The machine gets the cut path only: outlines and marks are for the eye.
    if (!dc.IsNullDC()) {
        DrawFrame(dc, left, top, right, bottom);
        DrawCaption(dc, left, top, right, bottom);
    }
    DrawFigure(dc, left, top, right, bottom);
    if (dc.m_bShowCutPath || dc.IsNullDC())
        DrawCutPath(dc);
}

void CKey::DrawFrame(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    const double s = dc.m_dScale;
    const QBrush oldBrush = dc.SelectBrush(QBrush(Qt::white));
    dc.RoundRect(DeviceRect(left + 1, top + 1, right - 1, bottom - kFrameFoot), QSize(R(s * 3), R(s * 3)));
    dc.SelectBrush(oldBrush);
}

void CKey::DrawFigure(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    // Alignment 0 puts the origin 10 units from the left, 1 puts it 10 units from the right, and
    // any other value puts it at the centre; y is always the middle.
    const int x = m_nAlignment == 0 ? left + 10 : m_nAlignment == 1 ? right - 10 : (left + right) / 2;
    dc.m_ptOrigin = QPoint(x, (top + bottom) / 2);
    if (!dc.IsNullDC()) {
        DrawDepthLines(dc);
        DrawBlade(dc);
        DrawStopMarks(dc);
    }
}

void CKey::DrawCaption(CInterfaceDC& dc, int left, int top, int right, int /*bottom*/)
{
    // The text goes red through the pen; the underline is drawn after the pen is put back, so it
    // uses the caller's pen.
    const QFont oldFont = dc.SelectFont(vm::DefaultGuiFont(T(dc.m_dScale * 2.5), 700));
    const QSize extent = dc.GetTextExtent(m_strName);
    const int m = (left + right) / 2;
    const int l = m - extent.width() / 2 - 8, r = m + extent.width() / 2 + 8;
    const int t = top + 4, b = top + 4 + extent.height();
    const QPen oldPen = dc.SelectPen(QPen(QColor(255, 0, 0)));
    dc.DrawText(m_strName, DeviceRect(l, t, r, b), Qt::AlignCenter | Qt::TextSingleLine);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.MoveTo(l, b);
    dc.LineTo(r, b);
}

// Unlike Draw, the thumbnail draws the figure on any DC and never draws the cut path; its origin
// sits 13 units from the left, or 10 from the right for alignment 1.
void CKey::DrawThumbnail(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    const double s = dc.m_dScale;
    const QBrush oldBrush = dc.SelectBrush(QBrush(Qt::white));
    dc.RoundRect(DeviceRect(left + 3, top + 3, right - 3, bottom - 3), QSize(R(s * 3), R(s * 3)));
    dc.SelectBrush(oldBrush);

    const bool tip = m_nAlignment == 1;
    dc.m_ptOrigin = QPoint(tip ? right - 10 : left + 13, (top + bottom) / 2);
    DrawDepthLines(dc);
    DrawBlade(dc);
    DrawStopMarks(dc);

    // The origin is reset to (0, 0) before the name is placed by frame coordinates, and it is left
    // there; the name is aligned to the end away from the figure's origin.
    dc.m_ptOrigin = QPoint(0, 0);
    DrawTextIn(dc, m_strName, DeviceRect(left + 11, top + 7, right - 13, top + 28),
               (tip ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop | Qt::TextSingleLine,
               vm::DefaultGuiFont(T(s * 3.5), 700), QColor(Qt::black));
}

// The red stop line at x 0.2 mm runs from 3 mm above the blade to 6.75 mm below it, capped by a
// filled triangle, and an arrow from 0.5 to 2.5 mm along dir sits below it; for a 9 mm blade the
// line spans y -7.5 to 11.25 mm and the arrow sits at 11 mm.
void CKey::DrawStopMarks(CInterfaceDC& dc)
{
    const double s = dc.m_dScale;
    const double w = m_dBladeWidth;
    const int dir = m_nAlignment == 1 ? -1 : 1;
    const QColor red(255, 0, 0);
    const QPen oldPen = dc.SelectPen(QPen(red, R(s * 0.3)));
    const QBrush oldBrush = dc.SelectBrush(QBrush(red));

    dc.MoveTo(R(s * 0.2), -R(s * (w / 2 + 3)));
    dc.LineTo(R(s * 0.2), R(s * (w / 2 + 6.75)));
    const int e = R(s * (w / 2 + 3.25));
    QPolygon triangle;
    triangle << QPoint(R(s * 0.2), -e) << QPoint(R(s * 0.7), -e - R(s * 0.5))
             << QPoint(T(0.5 - s * 0.3), -e - R(s * 0.5));
    dc.Polygon(triangle);

    dc.SelectPen(QPen(red, R(s * 0.2)));
    const int v = R(s * (w / 2 + 6.5));
    const int head = (R(s * 0.5) + R(s * 2)) * dir;
    dc.MoveTo(R(s * 0.5) * dir, v);
    dc.LineTo(head, v);
    dc.MoveTo(R(s * 2) * dir, v - R(s * 0.5));
    dc.LineTo(head, v);
    dc.MoveTo(R(s * 2) * dir, v + R(s * 0.5));
    dc.LineTo(head, v);

    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void CKey::DrawDepthLines(CInterfaceDC& dc)
{
    const int c = CutCount(*this);
    // A key without cuts has no positions to draw the lines between.
    if (!dc.m_bDrawDimensions || c == 0)
        return;
    const QPen oldPen = dc.SelectPen(QPen(Grey(dc), 0));
    const double dir = Direction(*this);
    // Each nonzero depth gets a grey line at its y, with GetDepthValue taking the 1-based depth
    // number; the line runs from 2 mm left of the first cut's x to the last cut's x.
    auto lines = [&](int side, const Depths& depths, const Cuts& pos) {
        for (int i = 0; i < DepthCount(*this); ++i) {
            if (depths[i] == 0)
                continue;
            const double y = GetDepthValue(side, i + 1);
            dc.MoveToMm(pos[0] * dir - 2, y);
            dc.LineToMm(pos[c - 1] * dir, y);
        }
    };
    if (m_nSideMode == 0 || m_nSideMode == 2 || m_nSideMode == 3)
        lines('A', m_dDepthA, m_dPositionA);
    if (m_nSideMode == 1 || m_nSideMode == 2 || m_nSideMode == 3)
        lines('B', m_dDepthB, m_dPositionB);
    dc.SelectPen(oldPen);
}

void CKey::DrawInfo(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    const QBrush oldBrush = dc.SelectBrush(QBrush(QColor(232, 232, 232)));
    dc.RoundRect(DeviceRect(left, top, right, bottom), QSize(8, 8));
    dc.SelectBrush(oldBrush);

    QString text;
    // Each item is its message text, a line break, the value indented four spaces and a blank
    // line; the counts are shown as stored, without clamping.
    const auto line = [&text](const vm::msg::MessageText& label, const QString& value) {
        text += vm::msg::Text(label) + QStringLiteral("\r\n    ") + value + QStringLiteral("\r\n\r\n");
    };
    line(vm::msg::kInfoCuts, CFormat("%d", m_nCutCount));
    line(vm::msg::kInfoDepths, CFormat("%d", m_nDepthCount));
    line(vm::msg::kInfoWidth, CFormat("%gmm", m_dBladeWidth));
    line(vm::msg::kInfoThickness, CFormat("%gmm", m_dThickness));
    line(vm::msg::kInfoCutDepth, CFormat("%gmm", m_dCuttingDepth));
    line(vm::msg::kInfoIgnition, CFormat("%d ~ %d", m_nIgnitionCodeFrom, m_nIgnitionCodeTo));
    line(vm::msg::kInfoDoor, CFormat("%d ~ %d", m_nDoorCodeFrom, m_nDoorCodeTo));
    line(vm::msg::kInfoTrunk, CFormat("%d ~ %d", m_nTrunkCodeFrom, m_nTrunkCodeTo));
    line(vm::msg::kInfoOther, CFormat("%d ~ %d", m_nFourthCodeFrom, m_nFourthCodeTo));
    DrawTextIn(dc, text, DeviceRect(left + 8, top + 8, right - 8, bottom - 8),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, vm::DefaultGuiFont(12, 400), QColor(0, 64, 128));
}

// x comes in millimetres and is converted to device units for the texts, whereas DrawCutLabel
// takes units. The inner routines check m_bDrawDimensions again, so they can also be called alone.
void CKey::DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int side)
{
    if (!dc.m_bDrawDimensions)
        return;
    DrawDepthRuler(dc, xMm, side);
    DrawCutTexts(*this, dc, index, n, R(xMm * dc.m_dScale), side);
}

void CKey::DrawCutLabel(CInterfaceDC& dc, int index, double n, int xUnits, int side)
{
    if (!dc.m_bDrawDimensions)
        return;
    DrawDepthScale(dc, xUnits, side);
    DrawCutTexts(*this, dc, index, n, xUnits, side);
}

void CKey::DrawDepthRuler(CInterfaceDC& dc, double xMm, int side)
{
    if (!dc.m_bDrawDimensions)
        return;
    const QPen oldPen = dc.SelectPen(QPen(Grey(dc), 0));
    // The current position is saved and restored because callers draw this between the LineToMm
    // steps of an outline, as the laser key's DrawWall does, and the outline must go on from where
    // it was.
    const QPoint back = dc.GetCurrentPos();
    const double w = m_dBladeWidth;
    const int k = m_nDepthCount;
    if (side == 'B') {
        dc.MoveToMm(xMm, GetDepthValue('B', 1));
        dc.LineToMm(xMm, GetDepthValue('B', k));
        dc.LineToMm(xMm, w / 2 + 2);
    } else {
        dc.MoveToMm(xMm, GetDepthValue('A', 1));
        dc.LineToMm(xMm, GetDepthValue('A', k));
        dc.LineToMm(xMm, -(w / 2 + 2));
    }
    dc.SelectPen(oldPen);
    dc.MoveToPt(back);
}

void CKey::DrawDepthScale(CInterfaceDC& dc, int xUnits, int side)
{
    if (!dc.m_bDrawDimensions)
        return;
    const double s = dc.m_dScale;
    const QPen oldPen = dc.SelectPen(QPen(Grey(dc), 0));
    const QPoint back = dc.GetCurrentPos();
    const double y1 = GetDepthValue(side, 1);
    const double yk = GetDepthValue(side, m_nDepthCount);
    const double y0 = yk > y1 ? y1 : yk;
    if (side == 'B') {
        dc.MoveTo(xUnits, R(y0 * s));
        dc.LineTo(xUnits, R(s * 7));
    } else {
        dc.MoveTo(xUnits, -R(s * 7));
        dc.LineTo(xUnits, -R(y0 * s));
    }
    dc.SelectPen(oldPen);
    dc.MoveToPt(back);
}

// A plain key has no outline and no cutter path of its own.
void CKey::DrawBlade(CInterfaceDC&) {}
// With no cut path the base reports success; overrides return false when they draw nothing, as the
// dimple key does for a pass step not above 0.
bool CKey::DrawCutPath(CInterfaceDC&) { return true; }
