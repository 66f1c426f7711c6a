/*
 * Records drawing calls in millimetres. Each call appends a DrawOp carrying the colour of the
 * current pen. MoveTo, LineTo and TravelToMm also pass on to CInterfaceDC so its position tracking
 * carries on; shapes and texts are only recorded. The Select calls swap the stored pen, brush or
 * font and return the previous one.
 */
#include "tests/support/recordingdc.h"

namespace vm::test {

QPoint RecordingDC::MoveTo(int x, int y)
{
    // Units become millimetres by dividing by the scale, so 1500 at the default 1000 is 1.5 mm.
    ops.push_back({DrawOp::Move, ToMm(x, y), {}, {}, m_pen.color(), {}});
    return CInterfaceDC::MoveTo(x, y);
}

bool RecordingDC::LineTo(int x, int y)
{
    ops.push_back({DrawOp::Line, ToMm(x, y), {}, {}, m_pen.color(), {}});
    return CInterfaceDC::LineTo(x, y);
}

void RecordingDC::TravelToMm(double x, double y)
{
    ops.push_back({DrawOp::Travel, {x, y}, {}, {}, m_pen.color(), {}});
    // Travel arrives in millimetres and is turned into units through MachineRound before the base
    // class moves.
    CInterfaceDC::MoveTo(MachineRound(x * m_dScale), MachineRound(y * m_dScale));
}

void RecordingDC::DrawEllipse(const CRectD& rect)
{
    ops.push_back({DrawOp::Ellipse, {}, {}, rect, m_pen.color(), {}});
}

void RecordingDC::FillRectMm(const CRectD& rect, const QColor& colour)
{
    ops.push_back({DrawOp::Fill, {}, {}, rect, colour, {}});
}

void RecordingDC::DrawRectangle(const CRectD& rect)
{
    ops.push_back({DrawOp::Rectangle, {}, {}, rect, m_pen.color(), {}});
}

void RecordingDC::DrawArc(const CRectD& rect, double sx, double sy, double ex, double ey)
{
    ops.push_back({DrawOp::Arc, {sx, sy}, {ex, ey}, rect, m_pen.color(), {}});
}

void RecordingDC::DrawText(const QString& text, const QRect& rect, int)
{
    // QRect's right and bottom are inclusive, so +1 gives the far edge. For example, left 0 and
    // right 999 at scale 1000 give 1 mm.
    const CRectD mm(rect.left() / m_dScale, (rect.right() + 1) / m_dScale, rect.top() / m_dScale,
                    (rect.bottom() + 1) / m_dScale);
    ops.push_back({DrawOp::Text, {}, {}, mm, m_pen.color(), text});
}

QPen RecordingDC::SelectPen(const QPen& pen)
{
    QPen old = m_pen;
    // The pen is kept only for the colour of later ops.
    m_pen = pen;
    return old;
}

QBrush RecordingDC::SelectBrush(const QBrush& brush)
{
    QBrush old = m_brush;
    m_brush = brush;
    return old;
}

QFont RecordingDC::SelectFont(const QFont& font)
{
    QFont old = m_font;
    m_font = font;
    return old;
}

int RecordingDC::CountOf(DrawOp::Kind kind) const
{
    int n = 0;
    for (const DrawOp& op : ops)
        n += op.kind == kind;
    return n;
}

std::vector<QString> RecordingDC::Texts() const
{
    std::vector<QString> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text)
            out.push_back(op.text);
    return out;
}

} // namespace vm::test
