/*
 * The screen side of the drawing interface: millimetres are scaled by m_dScale, rounded with
 * MachineRound and shifted by m_ptOrigin before they reach the painter. Without a painter the
 * drawing calls do nothing and the select calls return default objects. MoveTo and LineTo still
 * track the current position, so path code runs the same with or without output.
 */
#include "keymodel/interfacedc.h"

#include "platform/edition.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

// Afterwards the interface has no painter, so later calls draw nothing until Attach.
QPainter* CInterfaceDC::Detach()
{
    QPainter* p = m_painter;
    m_painter = nullptr;
    return p;
}

// Returns the previous font so the caller can restore it.
QFont CInterfaceDC::SelectFont(const QFont& font)
{
    if (!m_painter)
        return {};
    QFont old = m_painter->font();
    m_painter->setFont(font);
    return old;
}

void CInterfaceDC::DrawText(const QString& text, const QRect& rect, int flags)
{
    if (!m_painter)
        return;
    // Texts keep the system's "\r\n" line breaks; the painter breaks on "\n".
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_painter->drawText(rect.translated(m_ptOrigin), flags, lines);
}

// Each coordinate is scaled, then rounded: 1.3 mm at the default scale 12 is 15.6, which becomes
// 16.
QPoint CInterfaceDC::MoveToMm(double x, double y)
{
    return MoveTo(MachineRound(x * m_dScale), MachineRound(y * m_dScale));
}

// The returned previous position includes the origin, unlike GetCurrentPos.
QPoint CInterfaceDC::MoveTo(int x, int y)
{
    const QPoint previous = m_ptCurrent;
    m_ptCurrent = QPoint(x, y) + m_ptOrigin;
    return previous;
}

bool CInterfaceDC::LineToMm(double x, double y)
{
    return LineTo(MachineRound(x * m_dScale), MachineRound(y * m_dScale));
}

// The position advances even when nothing is drawn, so the next segment starts from here.
bool CInterfaceDC::LineTo(int x, int y)
{
    const QPoint to = QPoint(x, y) + m_ptOrigin;
    if (m_painter)
        m_painter->drawLine(m_ptCurrent, to);
    m_ptCurrent = to;
    return true;
}

// On screen a travel is only a move: nothing is drawn.
void CInterfaceDC::TravelToMm(double x, double y)
{
    MoveToMm(x, y);
}

// Each edge is rounded on its own: 0 to 1 mm at scale 12 gives 0 and 12, so the corners are 0 and
// 11, a width of 12 pixels.
QRect CInterfaceDC::DeviceRect(const CRectD& rect) const
{
    const int l = MachineRound(rect.left * m_dScale) + m_ptOrigin.x();
    const int r = MachineRound(rect.right * m_dScale) + m_ptOrigin.x();
    const int t = MachineRound(rect.top * m_dScale) + m_ptOrigin.y();
    const int b = MachineRound(rect.bottom * m_dScale) + m_ptOrigin.y();
    // The device rectangle excludes its right and bottom edges.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void CInterfaceDC::DrawEllipse(const CRectD& rect)
{
    if (m_painter)
        m_painter->drawEllipse(DeviceRect(rect));
}

void CInterfaceDC::FillRectMm(const CRectD& rect, const QColor& colour)
{
    if (m_painter)
        m_painter->fillRect(DeviceRect(rect), colour);
}

void CInterfaceDC::DrawRectangle(const CRectD& rect)
{
    if (m_painter)
        m_painter->drawRect(DeviceRect(rect));
}

void CInterfaceDC::DrawArc(const CRectD& rect, double startX, double startY, double endX, double endY)
{
    if (!m_painter || vm::IsHandheld())
        return;
    const CPointD c = rect.CenterPoint();
    // Screen y grows downwards; angles count counter-clockwise as seen.
    const double a0 = std::atan2(-(startY - c.y), startX - c.x) * 180.0 / M_PI;
    const double a1 = std::atan2(-(endY - c.y), endX - c.x) * 180.0 / M_PI;
    double span = a1 - a0;
    // Brought into (0, 360] so the arc always runs counter-clockwise from start to end: 90 to 0
    // degrees gives 270, and equal angles give a full circle.
    while (span <= 0.0)
        span += 360.0;
    // QPainter takes the angles in sixteenths of a degree.
    m_painter->drawArc(DeviceRect(rect), static_cast<int>(std::lround(a0 * 16.0)),
                       static_cast<int>(std::lround(span * 16.0)));
}

QBrush CInterfaceDC::SelectBrush(const QBrush& brush)
{
    if (!m_painter)
        return {};
    QBrush old = m_painter->brush();
    m_painter->setBrush(brush);
    return old;
}

QPen CInterfaceDC::SelectPen(const QPen& pen)
{
    if (!m_painter)
        return {};
    QPen old = m_painter->pen();
    m_painter->setPen(pen);
    return old;
}

bool CInterfaceDC::IsPrinting() const
{
    // Printers and PDF writers are both paged devices: paper, not a screen.
    return m_painter && dynamic_cast<const QPagedPaintDevice*>(m_painter->device()) != nullptr;
}

void CInterfaceDC::RoundRect(const QRect& rect, const QSize& corner)
{
    // Qt takes corner radii, so the ellipse's width and height are halved.
    if (m_painter)
        m_painter->drawRoundedRect(rect, corner.width() / 2.0, corner.height() / 2.0);
}

void CInterfaceDC::Polygon(const QPolygon& points)
{
    // The points are shifted by the origin but not scaled.
    if (m_painter)
        m_painter->drawPolygon(points.translated(m_ptOrigin));
}

QSize CInterfaceDC::GetTextExtent(const QString& text) const
{
    if (!m_painter)
        return {};
    const QFontMetrics metrics(m_painter->font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}
