/*
 * Draws the small pictures that explain what each field of a key profile measures. Most functions
 * take a sample key from SampleKey, fit it into the rectangle with Fit, draw it with DrawKey and
 * then lay measures and numbered labels over it in millimetres, turned into pixels through At. The
 * other functions draw plain shapes whose sizes are fractions of the rectangle, using Shape,
 * QPainterPath and fillRect. Changes to the painter's pen, brush or render hint sit between save
 * and restore, so the caller's painter state comes back unchanged.
 */
#include "tools/picture-maker/editorpictures.h"

#include "keymodel/key.h"
#include "tools/picture-maker/keyblade.h"
#include "tools/picture-maker/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace pictures {
namespace {

// Places a key's blade (and, when there is room, its bow) to fill `r`.
KeyPlace Fit(CKey& key, const QRectF& r, bool bow, double marginMm = 1.5)
{
    // The key's extent in millimetres. `half` takes the larger of the distances above and below
    // the centre line, so the key stays centred on r's middle height. The scale is the smaller of
    // the horizontal and vertical fits. Example: extent -20 to 30 with margin 1.5 spans 53 mm. A
    // 212×80 rectangle gives min(4, 80/23) ≈ 3.48 px/mm, and the 184 px used are centred with 14
    // px to spare on each side.
    const QRectF e = KeyExtent(key, bow);
    const double left = e.left() - marginMm;
    const double right = e.right() + marginMm;
    const double half = std::max(-e.top(), e.bottom()) + marginMm;
    KeyPlace at;
    at.pxPerMm = std::min(r.width() / (right - left), r.height() / (2 * half));
    const double used = (right - left) * at.pxPerMm;
    at.origin = QPointF(r.left() + (r.width() - used) / 2 - left * at.pxPerMm, r.center().y());
    return at;
}

// Millimetres to pixels. Y grows downwards, so a negative y lies above the blade's centre line.
QPointF At(const KeyPlace& k, double x, double y) { return k.origin + QPointF(x, y) * k.pxPerMm; }

void Reference(QPainter& p, QPointF top, QPointF bottom)
{
    p.save();
    p.setPen(QPen(kMark, 1.4, Qt::DashLine));
    p.drawLine(top, bottom);
    p.restore();
}

} // namespace

void DrawTypeThumb(QPainter& p, const QRectF& r, int type)
{
    // SampleKey sets the key's alignment, and with it the reference point x = 0 that the measures
    // here start from: the shoulder for 0, the tip for 1.
    std::unique_ptr<CKey> key = SampleKey(type, 0);
    const QRectF room = r.adjusted(3, 2, -3, -2);
    if (type == CKey::TypeTubular) {
        // The tube end on, with its pins.
        DrawTubeFace(p, room.center(), room.height() * 0.45);
        return;
    }
    // The thumbnail uses a 0.5 mm margin instead of the default 1.5 mm, so the key fills more of
    // the small picture.
    DrawKey(p, *key, Fit(*key, room, true, 0.5));
}

void DrawCutPositions(QPainter& p, const QRectF& r, int type, int alignment, bool widths)
{
    std::unique_ptr<CKey> key = SampleKey(type, alignment);
    // The top 30% of the rectangle stays free for the measures and labels that stack above the
    // blade.
    const QRectF room = r.adjusted(4, r.height() * 0.3, -4, -4);
    const KeyPlace at = Fit(*key, room, true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    // All the measures start 1.2 mm above the blade's upper edge.
    const double top = -half - 1.2;
    const double px = at.pxPerMm;
    if (widths) {
        // Only the first three of the sample's six cuts are measured, which keeps the picture
        // readable.
        for (int i = 0; i < 3; ++i) {
            const double x = key->m_dPositionA[i];
            const double w = key->m_dWidthA[i];
            Measure(p, At(at, x - w / 2, top), At(at, x + w / 2, top), kMeasure, 1.1);
            Label(p, At(at, x, top - 3.0), QString::number(i + 1), px * 2.4, kMeasure, true);
        }
        return;
    }
    // Every position from the same reference: the shoulder or the tip.
    Reference(p, At(at, 0, half + 1), QPointF(At(at, 0, 0).x(), r.top() + 3));
    for (int i = 0; i < 3; ++i) {
        // With tip alignment the key lies at negative x, so the positions are negated. The
        // sample's first tip position, 26 − 4 = 22, is drawn at x = −22.
        const double x = alignment == 1 ? -key->m_dPositionA[i] : key->m_dPositionA[i];
        // Each measure sits 2.6 mm higher than the one before, so measures that share the
        // reference end never overlap.
        const double y = top - i * 2.6;
        Measure(p, At(at, 0, y), At(at, x, y), kMeasure, 1.1);
        // The number goes 1.6 mm past the measure's far end, on the side away from the reference.
        Label(p, At(at, x + (alignment == 1 ? -1.6 : 1.6), y), QString::number(i + 1), px * 2.2, kMeasure, true);
        p.save();
        p.setPen(QPen(kQuiet, 1, Qt::DotLine));
        p.drawLine(At(at, x, y), At(at, x, 0));
        p.restore();
    }
}

void DrawBladeWidth(QPainter& p, const QRectF& r, int type)
{
    std::unique_ptr<CKey> key = SampleKey(type, 0);
    // The right 12% is kept free for the width measure beyond the tip.
    const QRectF room = r.adjusted(4, 4, -r.width() * 0.12, -4);
    const KeyPlace at = Fit(*key, room, true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    // The measure stands 2.2 mm past the blade's end, and the dotted lines below reach 1 mm beyond
    // it.
    const double x = key->GetBladeLength() + 2.2;
    p.save();
    p.setPen(QPen(kQuiet, 1, Qt::DotLine));
    p.drawLine(At(at, 1, -half), At(at, x + 1, -half));
    p.drawLine(At(at, 1, half), At(at, x + 1, half));
    p.restore();
    Measure(p, At(at, x, -half), At(at, x, half), kMark, 1.4);
}

void DrawShapeMeasure(QPainter& p, const QRectF& r, ShapeMeasure what, bool flat, int alignment)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // All sizes below are fractions of this rectangle inset by 4 px, mostly of its height h.
    const QRectF a = r.adjusted(4, 4, -4, -4);
    const double h = a.height();
    switch (what) {
    case ShapeMeasure::Thickness: {
        // The blade seen from its edge.
        const QRectF edge(a.left(), a.center().y() - h * 0.16, a.width() * 0.72, h * 0.32);
        Shape(p, edge, kBrass, kBrassEdge);
        Measure(p, QPointF(edge.right() + h * 0.22, edge.top()), QPointF(edge.right() + h * 0.22, edge.bottom()), kMark,
                1.3);
        break;
    }
    case ShapeMeasure::TipDistance: {
        // From the last cut to the tip, at the end the cuts are measured from.
        const bool tip = alignment == 1;
        QPainterPath blade;
        // The blade is a polygon whose point, at mid-height, tapers over 0.3 h.
        const double y0 = a.top() + h * 0.3, y1 = a.bottom() - h * 0.1;
        blade.moveTo(a.left(), y0);
        blade.lineTo(a.right() - h * 0.3, y0);
        blade.lineTo(a.right(), (y0 + y1) / 2);
        blade.lineTo(a.right() - h * 0.3, y1);
        blade.lineTo(a.left(), y1);
        p.setPen(QPen(kBrassEdge, 1.2));
        p.setBrush(kBrass);
        p.drawPath(blade);
        const double cut = a.left() + a.width() * 0.45;
        // A paper-coloured notch 4 px wide and 35% of the blade deep stands for the last cut.
        p.fillRect(QRectF(cut - 2, y0, 4, (y1 - y0) * 0.35), kPaper);
        Measure(p, QPointF(cut, a.top() + h * 0.14), QPointF(a.right(), a.top() + h * 0.14), kMark, 1.2);
        if (tip)
            Reference(p, QPointF(a.right(), a.top()), QPointF(a.right(), a.bottom()));
        break;
    }
    case ShapeMeasure::TipOpening: {
        // The opening of the track at the tip.
        const double y0 = a.top() + h * 0.2, y1 = a.bottom() - h * 0.05;
        Shape(p, QRectF(a.left(), y0, a.width() * 0.8, y1 - y0), kBrass, kBrassEdge);
        // A flat key gets the narrower opening, 0.12 h against 0.3 h.
        const double gap = flat ? h * 0.12 : h * 0.3;
        // The opening fills the last quarter of the blade's length. The extra pixel carries it
        // through the blade's right edge line.
        const QRectF open(a.left() + a.width() * 0.8 - a.width() * 0.25, (y0 + y1) / 2 - gap / 2, a.width() * 0.25 + 1, gap);
        p.fillRect(open, kPaper);
        Measure(p, QPointF(a.right() - 3, open.top()), QPointF(a.right() - 3, open.bottom()), kMark, 1.2);
        break;
    }
    case ShapeMeasure::CuttingDepth: {
        // How deep the cutter goes into the blade's face.
        const QRectF blade(a.left(), a.top() + h * 0.3, a.width() * 0.75, h * 0.55);
        Shape(p, blade, kBrass, kBrassEdge);
        // On a flat key the groove goes through the whole blade's height.
        const double depth = flat ? blade.height() : blade.height() * 0.45;
        const QRectF groove(blade.left() + blade.width() * 0.35, blade.top(), blade.width() * 0.25, depth);
        // Starting one pixel higher also erases the blade's top edge line over the groove.
        p.fillRect(groove.adjusted(0, -1, 0, 0), kPaper);
        // The dark block above the groove is the cutter, as wide as the groove.
        Shape(p, QRectF(groove.left(), a.top(), groove.width(), h * 0.3 - 1), kMetalDark, kMetalEdge, 1.0);
        Measure(p, QPointF(blade.right() + h * 0.18, blade.top()), QPointF(blade.right() + h * 0.18, groove.bottom()),
                kMark, 1.2);
        break;
    }
    }
    p.restore();
}

void DrawExtraShape(QPainter& p, const QRectF& r)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeLaserInside, 0);
    // Space at the top and bottom holds the measures above and below the blade.
    const KeyPlace at = Fit(*key, r.adjusted(4, r.height() * 0.28, -4, -r.height() * 0.16), true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    const double L = key->GetBladeLength();
    const double px = at.pxPerMm;
    // The three measures along the upper edge meet at 0.3 L and 0.7 L, so the middle one is raised
    // to 4 mm to keep their arrows apart. The fourth runs down beyond the tip from the edge to the
    // centre line. The fifth lies under the blade.
    const QPointF measures[5][2] = {
        {At(at, 0, -half - 1.5), At(at, L * 0.3, -half - 1.5)},
        {At(at, L * 0.3, -half - 4.0), At(at, L * 0.7, -half - 4.0)},
        {At(at, L * 0.7, -half - 1.5), At(at, L, -half - 1.5)},
        {At(at, L + 1.5, -half), At(at, L + 1.5, 0)},
        {At(at, L * 0.5, half + 1.8), At(at, L, half + 1.8)},
    };
    for (int i = 0; i < 5; ++i) {
        Measure(p, measures[i][0], measures[i][1], kMeasure, 1.1);
        const QPointF mid = (measures[i][0] + measures[i][1]) / 2;
        // A measure counts as level when its ends differ by less than a pixel. Level measures are
        // labelled above, except the fifth, which is labelled below. The vertical one is labelled
        // to its right.
        const bool level = std::abs(measures[i][0].y() - measures[i][1].y()) < 1;
        Label(p, mid + (level ? QPointF(0, i == 4 ? px * 2.2 : -px * 1.7) : QPointF(px * 2.2, 0)), QString::number(i + 1),
              px * 2.4, kMeasure, true);
    }
}

void DrawExtraCut(QPainter& p, const QRectF& r, bool on)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeLaserRoute, 0);
    // The flag decides whether DrawKey shows the extra cut in the blade.
    key->m_bExtraCut = on ? 1 : 0;
    // No bow, and a wide 5 mm margin, so the blade is large enough to show the cut.
    const KeyPlace at = Fit(*key, r.adjusted(r.width() * 0.08, r.height() * 0.3, -4, -r.height() * 0.12), false, 5.0);
    DrawKey(p, *key, at, false);
    // The extra cut runs from the first cut towards the head: length (1) and
    // depth from the edge (2).
    const double half = key->m_dBladeWidth / 2;
    const double first = key->m_dPositionA[0];
    // With the sample's values, start = 4 − 4 = 0 (the shoulder) and floor = −(4 − 1.6) = −2.4,
    // which is 1.6 mm below the upper edge at −4.
    const double start = first - key->m_dExtraCutLength;
    const double floor = -(half - key->m_dExtraCutDepth);
    const double px = at.pxPerMm;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (on) {
        p.setPen(QPen(kMark, 2.0));
        p.drawLine(At(at, start, floor), At(at, first, floor));
        Measure(p, At(at, start, -half - 2.0), At(at, first, -half - 2.0), kMeasure, 1.1);
        Label(p, At(at, (start + first) / 2, -half - 4.2), QStringLiteral("1"), px * 2.6, kMeasure, true);
        Measure(p, At(at, first + 2.2, -half), At(at, first + 2.2, floor), kMeasure, 1.1);
        // The label sits at (floor − half) / 2 = −3.2, halfway along the depth measure.
        Label(p, At(at, first + 5.2, (floor - half) / 2), QStringLiteral("2"), px * 2.6, kMeasure, true);
    } else {
        p.setPen(QPen(kQuiet, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // When off, a dashed outline shows where the cut would go.
        p.drawRect(QRectF(At(at, start, -half), At(at, first, floor)));
    }
    p.restore();
}

void DrawLaserSingleValue(QPainter& p, const QRectF& r)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeLaserSingle, 0);
    const KeyPlace at = Fit(*key, r.adjusted(4, 8, -r.width() * 0.12, -8), true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    const double x = key->GetBladeLength() + 2.0;
    // From the blade's back edge to the track.
    Measure(p, At(at, x, half), At(at, x, 0), kMark, 1.3);
    p.save();
    p.setPen(QPen(kQuiet, 1, Qt::DotLine));
    // The dotted line marks the track's centre line from the shoulder to past the measure.
    p.drawLine(At(at, 0, 0), At(at, x + 1, 0));
    p.restore();
}

void DrawStopperDepth(QPainter& p, const QRectF& r)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeLaserOutside, 0);
    const KeyPlace at = Fit(*key, r.adjusted(4, 8, -4, -8), true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    // How far the stop reaches over the blade at the shoulder.
    p.fillRect(QRectF(At(at, 0, -half - 3), At(at, 1.4, -half + 1.0)), kMark);
    Measure(p, At(at, 3.2, -half), At(at, 3.2, -half + 1.0), kMeasure, 1.2);
}

void DrawDimpleAlignment(QPainter& p, const QRectF& r, int alignment)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeDimple, alignment);
    const QRectF room = r.adjusted(4, r.height() * 0.32, -4, -4);
    const KeyPlace at = Fit(*key, room, true);
    DrawKey(p, *key, at);
    const double half = key->m_dBladeWidth / 2;
    const double sign = alignment == 1 ? -1 : 1;
    Reference(p, At(at, 0, half + 1), QPointF(At(at, 0, 0).x(), r.top() + 3));
    for (int i = 0; i < 2; ++i) {
        // The same dimple positions as SampleKey, for the first two dimples. Shoulder gives 4 and
        // 7.6. Tip gives −(22 − 4) = −18 and −14.4.
        const double x = sign * (alignment == 1 ? 22.0 - (4.0 + i * 3.6) : 4.0 + i * 3.6);
        const double y = -half - 1.5 - i * 2.6;
        Measure(p, At(at, 0, y), At(at, x, y), kMeasure, 1.1);
        Label(p, At(at, x + sign * 1.8, y), QString::number(i + 1), at.pxPerMm * 2.2, kMeasure, true);
    }
}

void DrawDimpleRows(QPainter& p, const QRectF& r)
{
    // The blade's face from above: rows of dimples at their Y positions.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The right 30% is kept free for the two row measures.
    const QRectF a = r.adjusted(4, 6, -r.width() * 0.3, -6);
    Shape(p, a, kBrass, kBrassEdge);
    const double ys[2] = {0.35, 0.72};
    for (double y : ys)
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(kBrassEdge, 1));
            p.setBrush(kBrass.darker(118));
            // Three dimples per row, at 25%, 52% and 79% of the width, each with a radius of 9% of
            // the height.
            p.drawEllipse(QPointF(a.left() + a.width() * (0.25 + i * 0.27), a.top() + a.height() * y), a.height() * 0.09,
                          a.height() * 0.09);
        }
    const double x = a.right() + r.width() * 0.12;
    // Both measures start at the face's top edge; the second stands 10% of the width further
    // right.
    Measure(p, QPointF(x, a.top()), QPointF(x, a.top() + a.height() * ys[0]), kMeasure, 1.1);
    Measure(p, QPointF(x + r.width() * 0.1, a.top()), QPointF(x + r.width() * 0.1, a.top() + a.height() * ys[1]), kMeasure,
            1.1);
    p.restore();
}

void DrawDimpleDepth(QPainter& p, const QRectF& r)
{
    // A dimple cut into the blade, seen in section.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF a = r.adjusted(4, r.height() * 0.3, -r.width() * 0.22, -6);
    QPainterPath blade;
    blade.addRect(a);
    QPainterPath dimple;
    const double rad = a.height() * 0.7;
    // The circle's centre is 0.45 of its radius above the face, so its lowest point falls 0.55 of
    // the radius into the blade. That point is the depth measured below.
    dimple.addEllipse(QPointF(a.center().x(), a.top() - rad * 0.45), rad, rad);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass);
    p.drawPath(blade.subtracted(dimple));
    const double bottom = a.top() + rad * 0.55;
    const double x = a.right() + r.width() * 0.12;
    p.setPen(QPen(kQuiet, 1, Qt::DotLine));
    p.drawLine(QPointF(a.center().x(), bottom), QPointF(x + 3, bottom));
    Measure(p, QPointF(x, a.top()), QPointF(x, bottom), kMark, 1.2);
    p.restore();
}

void DrawDimpleSection(QPainter& p, const QRectF& r)
{
    // The blade end on: width across, thickness up.
    p.save();
    // The margins leave room for the width measure above and the thickness measure to the right.
    const QRectF a = r.adjusted(6, r.height() * 0.3, -r.width() * 0.25, -r.height() * 0.3);
    Shape(p, a, kBrass, kBrassEdge);
    Measure(p, QPointF(a.left(), a.top() - r.height() * 0.14), QPointF(a.right(), a.top() - r.height() * 0.14), kMeasure,
            1.1);
    Measure(p, QPointF(a.right() + r.width() * 0.12, a.top()), QPointF(a.right() + r.width() * 0.12, a.bottom()), kMeasure,
            1.1);
    p.restore();
}

namespace {

// A round dimple, or a long one, in the middle of `r`.
QRectF DimpleIn(const QRectF& r, bool elongated)
{
    const double s = std::min(r.width(), r.height());
    // A long dimple is half the shorter side high and up to 1.6 times it long, capped at 85% of
    // the width. A round one is 0.66 of the shorter side. Example: a 24×24 cell gives a 15.84 px
    // circle.
    const QSizeF size = elongated ? QSizeF(std::min(r.width() * 0.85, s * 1.6), s * 0.5) : QSizeF(s * 0.66, s * 0.66);
    return QRectF(r.center() - QPointF(size.width(), size.height()) / 2, size);
}

void Dimple(QPainter& p, const QRectF& d)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass);
    // A corner radius of half the height gives round ends, so a square rectangle draws as a
    // circle.
    p.drawRoundedRect(d, d.height() / 2, d.height() / 2);
    p.restore();
}

} // namespace

void DrawDimpleTypes(QPainter& p, const QRectF& r)
{
    // Red is the transparent colour of this strip: nothing else may be pure red.
    p.fillRect(r, QColor(255, 0, 0));
    // The first square of side equal to the height holds the round dimple; the rest of the strip
    // holds the long one. A 48×24 strip makes two 24-pixel cells.
    const double s = r.height();
    Dimple(p, DimpleIn(QRectF(r.left(), r.top(), s, s), false));
    Dimple(p, DimpleIn(QRectF(r.left() + s, r.top(), r.width() - s, s), true));
}

void DrawDimpleShape(QPainter& p, const QRectF& r, bool elongated) { Dimple(p, DimpleIn(r, elongated)); }

void DrawDimpleSize(QPainter& p, const QRectF& r, bool elongated)
{
    // The top 30% is reserved so the length measure fits 12% of the height above the dimple.
    const QRectF d = DimpleIn(r.adjusted(0, r.height() * 0.3, 0, 0), elongated);
    Dimple(p, d);
    const double y = d.top() - r.height() * 0.12;
    Measure(p, QPointF(d.left(), y), QPointF(d.right(), y), kMark, 1.1);
}

void DrawTubeMeasure(QPainter& p, const QRectF& r, TubeMeasure what)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double u = std::min(r.width(), r.height());
    // The ring's centre sits half the shorter side plus 2 px from the left, and its outer radius
    // is 0.38 of that side. The bore is 62% of the outer radius.
    const QPointF c(r.left() + u * 0.5 + 2, r.center().y());
    const double ro = u * 0.38, ri = ro * 0.62;
    if (what == TubeMeasure::CutDepth) {
        // The tube from the side with a pin cut at its end.
        const QRectF tube(r.left() + 3, r.center().y() - u * 0.3, r.width() * 0.7, u * 0.6);
        Shape(p, tube, kBrass, kBrassEdge);
        // The pin cut starts 35% of the tube's length from its end and reaches 40% into its
        // height. The extra pixel at its top erases the tube's top edge line.
        const QRectF notch(tube.right() - tube.width() * 0.35, tube.top() - 1, tube.width() * 0.12, tube.height() * 0.4 + 1);
        p.fillRect(notch.adjusted(0, 0, 0, 0), kPaper);
        const double x = tube.right() + r.width() * 0.12;
        Measure(p, QPointF(x, tube.top()), QPointF(x, notch.bottom()), kMark, 1.2);
        // This case restores the painter itself before returning early.
        p.restore();
        return;
    }
    QPainterPath ring;
    ring.addEllipse(c, ro, ro);
    QPainterPath hole;
    hole.addEllipse(c, ri, ri);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass);
    p.drawPath(ring.subtracted(hole));
    // Diameter spans the whole ring; otherwise the measure covers the wall, from the bore to the
    // outer edge on the right.
    if (what == TubeMeasure::Diameter)
        Measure(p, c - QPointF(ro, 0), c + QPointF(ro, 0), kMark, 1.2);
    else
        Measure(p, c + QPointF(ri, 0), c + QPointF(ro, 0), kMark, 1.2);
    p.restore();
}

} // namespace pictures
