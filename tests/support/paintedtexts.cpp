#include "tests/support/paintedtexts.h"

#include <QLineF>

#include <algorithm>

namespace vm::test {
namespace {

// Half a pixel of room: strokes that only touch a text's box do not cover
// any of its characters.
constexpr double kTouch = 0.5;

QString Where(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x(), 0, 'f', 1).arg(r.y(), 0, 'f', 1).arg(r.width(), 0, 'f', 1).arg(
        r.height(), 0, 'f', 1);
}

// Whether the segment passes through the inside of the rectangle (clipped
// as Liang and Barsky clip a line to a window).
bool Crosses(const QLineF& line, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = line.dx(), dy = line.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {line.x1() - r.left(), r.right() - line.x1(), line.y1() - r.top(), r.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool OutlineCrosses(const PaintedItem& shape, const QRectF& r)
{
    for (const QPolygonF& part : shape.outlines) {
        if (part.size() == 1 && r.contains(part.first()))
            return true;
        for (qsizetype i = 0; i + 1 < part.size(); ++i)
            if (Crosses(QLineF(part[i], part[i + 1]), r))
                return true;
        if (shape.area && part.size() > 2 && part.first() != part.last() && Crosses(QLineF(part.last(), part.first()), r))
            return true;
    }
    return false;
}

} // namespace

QStringList TextFaults(const std::vector<PaintedItem>& painted, double leastPixels)
{
    QStringList faults;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const PaintedItem& text = painted[i];
        if (text.text.trimmed().isEmpty())
            continue;
        const QString name = QStringLiteral("\"%1\" at %2").arg(text.text, Where(text.ink));
        if (text.fontPixels < leastPixels)
            faults << QStringLiteral("%1 is %2 pixels high").arg(name).arg(text.fontPixels, 0, 'f', 1);
        const QRectF inside = text.ink.adjusted(kTouch, kTouch, -kTouch, -kTouch);
        if (inside.isEmpty())
            continue;
        for (std::size_t j = 0; j < painted.size(); ++j) {
            const PaintedItem& other = painted[j];
            if (j == i)
                continue;
            if (!other.text.trimmed().isEmpty()) {
                // The same text painted again in its place is read as one.
                const bool again = other.text == text.text && other.ink == text.ink;
                if (j > i && !again && other.ink.intersects(inside))
                    faults << QStringLiteral("%1 runs into \"%2\" at %3").arg(name, other.text, Where(other.ink));
            } else if (!other.outlines.isEmpty()) {
                // A fill painted first is the text's background; a pen's line
                // through the text, or a fill painted over it, hides some of it.
                const bool crosses = OutlineCrosses(other, inside);
                if (other.stroked && crosses)
                    faults << QStringLiteral("%1 is crossed by a stroke over %2").arg(name, Where(other.rect));
                else if (other.filled && j > i && (crosses || other.rect.contains(text.ink)))
                    faults << QStringLiteral("%1 is covered by a shape at %2").arg(name, Where(other.rect));
            } else if (other.rect.intersects(inside) && !(j < i && other.rect.contains(text.ink))) {
                faults << QStringLiteral("%1 is covered by a picture at %2").arg(name, Where(other.rect));
            }
        }
    }
    return faults;
}

} // namespace vm::test
