/*
 * These helpers give every picture its shared marks: filled and outlined shapes, centred text,
 * arrows, measures and badges. Each one saves the painter's state and restores it, so the caller's
 * pen, brush, font and hints are unchanged afterwards. The rectangle form of Shape builds a path
 * and passes it to the path form, and Badge and Measure draw their text through Label. Arrow and
 * Measure share the file-local Head for their arrow heads.
 */
#include "tools/picture-maker/style.h"

#include "keymodel/keyfonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace pictures {

void Paper(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(QPen(kFrame, 1));
    p.setBrush(kPaper);
    // The rectangle is inset half a pixel so the 1-pixel frame lands fully inside the picture's
    // edge pixels.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& edge, double width,
           Qt::PenStyle style)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // An invalid colour, such as a default QColor(), turns off the pen or the brush, so the path
    // is only filled or only outlined.
    p.setPen(edge.isValid() ? QPen(edge, width, style) : QPen(Qt::NoPen));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawPath(path);
    p.restore();
}

void Shape(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge, double width, Qt::PenStyle style)
{
    QPainterPath path;
    path.addRect(r);
    Shape(p, path, fill, edge, width, style);
}

QPainterPath Rounded(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QFont LabelFont(double px, bool bold)
{
    // The pixel size is rounded and kept at 1 or more. Bold maps to weight 700 and plain to 400.
    QFont font = vm::DefaultGuiFont(qMax(1, qRound(px)), bold ? 700 : 400);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void Label(QPainter& p, QPointF centre, const QString& text, double px, const QColor& colour, bool bold)
{
    p.save();
    p.setFont(LabelFont(px, bold));
    p.setPen(colour);
    const QFontMetricsF m(p.font());
    // The box is the text's advance plus 2 pixels on each side, one font height tall, and centred
    // on `centre`. Drawing with AlignCenter in it centres the text on that point.
    const QRectF box(centre.x() - m.horizontalAdvance(text) / 2 - 2, centre.y() - m.height() / 2,
                     m.horizontalAdvance(text) + 4, m.height());
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

namespace {

// Head draws a filled triangle with its point at `tip`, facing away from `from`. Its two sides are
// `size` long at ±0.45 radians (about 26°) from the line. It takes its colour from the current
// pen, so callers set the pen first.
void Head(QPainter& p, QPointF tip, QPointF from, double size)
{
    const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const QPointF l = tip - QPointF(std::cos(a - 0.45), std::sin(a - 0.45)) * size;
    const QPointF r = tip - QPointF(std::cos(a + 0.45), std::sin(a + 0.45)) * size;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(l);
    head.lineTo(r);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

} // namespace

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // The head grows with the line's width. A width of 1.8 gives a 6.96-pixel head.
    const double size = 3.0 + width * 2.2;
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // The shaft stops 0.6 of a head short of `to`, so its round cap stays under the head rather
    // than poking past the point. When the line is not longer than the head, the shaft runs to
    // `to`, which also avoids dividing by a zero length.
    const QPointF shaftEnd = len > size ? to - d / len * (size * 0.6) : to;
    p.drawLine(from, shaftEnd);
    Head(p, to, from, size);
    p.restore();
}

void Measure(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width, const QString& label,
             double labelPx)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, width));
    const double size = 2.5 + width * 2.0;
    p.drawLine(a, b);
    Head(p, a, b, size);
    Head(p, b, a, size);
    if (!label.isEmpty()) {
        const QPointF mid = (a + b) / 2;
        // A line wider than it is tall counts as level and gets its label 0.75 of the label's
        // height above its middle. Any other line gets the label 0.9 of the height to the right.
        const bool level = std::abs(a.y() - b.y()) < std::abs(a.x() - b.x());
        const QPointF at = level ? mid + QPointF(0, -labelPx * 0.75) : mid + QPointF(labelPx * 0.9, 0);
        Label(p, at, label, labelPx, colour, true);
    }
    p.restore();
}

void Badge(QPainter& p, QPointF centre, double radius, const QString& text, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
    // The text is 1.25 times the radius high and is drawn after the restore, through Label, which
    // sets its own state.
    Label(p, centre, text, radius * 1.25, Qt::white, true);
}

} // namespace pictures
