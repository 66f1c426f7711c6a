/*
 * Draws the clamp pictures: the clamp block seen end on, the clamp from above with the key and its
 * stops, and several reference diagrams. Stop positions come from the machine's factory origins
 * through StopRow, shifted so that the first stop sits at 0 mm. Map turns those millimetres into
 * pixels inside a target rectangle, using one scale for both axes, centring the result and
 * optionally mirroring it. DrawInstruction combines DrawClampEnd and DrawClampTop, stacking them
 * or placing them side by side depending on the rectangle's shape. Each drawing function saves and
 * restores any painter state it changes, so callers keep their pen, brush and clip.
 */
#include "tools/picture-maker/clampscene.h"

#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "tools/picture-maker/keyblade.h"
#include "tools/picture-maker/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>

namespace pictures {
namespace {

// Used both for the stop tabs and to centre each stop's number over its tab.
constexpr double kTab = 1.6; // stop width, mm

// The stops of a machine model from its first stop, in millimetres; a model
// the factory table does not know shows the larger machines' row.
std::array<double, vm::kStopCount> StopRow(int model)
{
    // A zero x for the last stop is taken to mean the table has no row for this model, and the
    // model-2 row is used instead.
    vm::FactoryOrigins o = vm::FactoryOriginsOfModel(model);
    if (o.x[vm::kStopCount - 1] == 0.0)
        o = vm::FactoryOriginsOfModel(2);
    std::array<double, vm::kStopCount> row{};
    for (int k = 0; k < vm::kStopCount; ++k)
        row[k] = o.x[k] - o.x[0];
    return row;
}

// Millimetres on the picture: x to the right (mirrored for the reverse
// clamp), y down, one scale for both.
struct Map {
    QRectF r;
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
    double s = 1;
    QPointF offset;
    bool mirror = false;

    // The scale is the smaller of the two fits, and the slack on the other axis is split evenly.
    // For a 100 x 50 rectangle over 0..10 by 0..10, s = min(10, 5) = 5, and the 50 px-wide drawing
    // gets an x offset of 25.
    Map(const QRectF& rect, double x0, double x1, double y0, double y1, bool m = false)
        : r(rect), xmin(x0), xmax(x1), ymin(y0), ymax(y1), mirror(m)
    {
        s = std::min(r.width() / (xmax - xmin), r.height() / (ymax - ymin));
        offset = QPointF((r.width() - (xmax - xmin) * s) / 2, (r.height() - (ymax - ymin) * s) / 2);
    }
    QPointF P(double x, double y) const
    {
        double px = r.left() + offset.x() + (x - xmin) * s;
        // Mirroring reflects the point about the rectangle's vertical centre line: px becomes left
        // + right - px.
        if (mirror)
            px = r.left() + r.right() - px;
        return {px, r.top() + offset.y() + (y - ymin) * s};
    }
    // normalized() is needed because mirroring, or corners passed in either order, can leave the
    // width or height negative.
    QRectF R(double x0, double y0, double x1, double y1) const { return QRectF(P(x0, y0), P(x1, y1)).normalized(); }
};

// Lines run 5 px apart at 45 degrees, each rising by the rectangle's height over the same
// horizontal distance. Starting one height to the left of the rectangle lets them cover its
// lower-left corner, and the clip trims the overhang.
void Hatch(QPainter& p, const QRectF& r)
{
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(kMetalDark, 1));
    for (double x = r.left() - r.height(); x < r.right(); x += 5)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    p.restore();
}

} // namespace

void DrawClampEnd(QPainter& p, const QRectF& r, ClampKind clamp)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = r.width(), h = r.height();
    // u, a tenth of the shorter side, scales rounding, arrow widths and labels with the picture.
    const double u = std::min(w, h) / 10;
    const QRectF body(r.left() + w * 0.16, r.top() + h * 0.1, w * 0.74, h * 0.8);
    QPainterPath shape;
    shape.addRoundedRect(body, u * 0.6, u * 0.6);
    p.setPen(QPen(kMetalEdge, 1.2));
    p.setBrush(kMetal);
    p.drawPath(shape);

    // Two slots through the block: the top clamp and the bottom clamp.
    const double slotH = std::max(4.0, h * 0.14);
    const QRectF channels[2] = {
        QRectF(body.left(), body.top() + body.height() * 0.3 - slotH / 2, body.width(), slotH),
        QRectF(body.left(), body.top() + body.height() * 0.7 - slotH / 2, body.width(), slotH),
    };
    for (const QRectF& slot : channels) {
        Shape(p, slot, kPaper, QColor());
        p.setPen(QPen(kMetalEdge, 1.2));
        p.drawLine(slot.topLeft(), slot.topRight());
        p.drawLine(slot.bottomLeft(), slot.bottomRight());
    }
    // Bottom and Reverse hold the key in the lower slot; Top and AuxV1 use the upper one, although
    // AuxV1 then replaces the slot below.
    const int held = clamp == ClampKind::Bottom || clamp == ClampKind::Reverse ? 1 : 0;
    QRectF slot = channels[held];
    // For AuxV1 the key section is drawn in the middle half of the V1 block above the body, not in
    // either slot.
    if (clamp == ClampKind::AuxV1) {
        // The auxiliary clamp sits on top of the block and holds the key.
        const QRectF v1(body.left() + body.width() * 0.35, r.top() + h * 0.02, body.width() * 0.5, body.top() - r.top());
        slot = QRectF(v1.left(), v1.top() + v1.height() * 0.25, v1.width(), v1.height() * 0.5);
        Shape(p, v1.adjusted(0, 0, 0, u * 0.2), kMetal, kMark, 1.6);
        Label(p, QPointF(v1.center().x(), body.top() + body.height() * 0.14), QStringLiteral("V1"), u * 1.5, kMark, true);
    }
    // The key's section is 44% of the slot's width and 60% of its height, centred in the slot.
    const QRectF section(slot.center().x() - slot.width() * 0.22, slot.center().y() - slot.height() * 0.3,
                         slot.width() * 0.44, slot.height() * 0.6);
    Shape(p, section, kBrass, kBrassEdge, 1.2);
    Shape(p, slot.adjusted(-1, -1, 1, 1), QColor(), kMark, 2.0);
    if (clamp == ClampKind::Reverse) {
        // The key goes in turned end for end: a half-turn arrow over it.
        const QRectF turn(section.center().x() - u * 1.4, section.top() - u * 2.2, u * 2.8, u * 2.0);
        p.setPen(QPen(kMark, 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at 20 degrees and sweeps 160.
        p.drawArc(turn, 20 * 16, 160 * 16);
        Arrow(p, QPointF(turn.right() - u * 0.15, turn.center().y() - u * 0.1),
              QPointF(turn.right() - u * 0.05, turn.center().y() + u * 0.5), kMark, 1.8);
    }
    // The arrow points into the slot from the open side.
    Arrow(p, QPointF(r.left() + w * 0.02, slot.center().y()), QPointF(section.left() - 2, slot.center().y()), kMark,
          std::max(1.4, u * 0.25));
    p.restore();
}

void DrawClampTop(QPainter& p, const QRectF& r, const ClampSetup& s)
{
    const std::array<double, vm::kStopCount> stops = StopRow(s.model);
    std::unique_ptr<CKey> key = SampleKey(s.keyType, s.alignment);
    const double half = key->m_dBladeWidth / 2;
    const bool reverse = s.clamp == ClampKind::Reverse;
    // A tip-aligned key with a stop below 1 is drawn against stop index 3 instead;
    // shoulder-aligned keys keep their stop, stop 0 included.
    const int stop = s.alignment == 1 && s.stop < 1 ? 3 : s.stop;
    // The reverse clamp shows no row of stops: room for the whole bow.
    const Map m = s.closeUp ? Map(r, stops[0] - 5, stops[4] + 4, -21, 7, reverse)
                            : Map(r, stops[0] - (reverse ? 22 : 14), stops[4] + 7, -20, 11, reverse);
    // Numbers stay legible when the picture is shown smaller.
    const double number = std::max(9.0, m.s * (s.closeUp ? 3.0 : 2.4));

    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);

    // The jaws on both sides of the blade, from the shoulder on.
    const double reference = s.alignment == 1 && stop >= 0 ? stops[stop] : stops[0];
    const double shoulder = s.alignment == 1 ? reference - key->GetBladeLength() : reference;
    // The jaws begin 0.2 mm past the shoulder, but never before the first stop, and run 9 mm past
    // the last stop.
    const double jawStart = std::max(stops[0], shoulder) + 0.2;
    const double jawEnd = stops[4] + 9;
    // In picture millimetres, negative y is the back. Each jaw spans from 10 mm out to 0.5 mm
    // clear of the blade's edge.
    const QRectF back = m.R(jawStart, -10, jawEnd, -(half + 0.5));
    const QRectF front = m.R(jawStart, half + 0.5, jawEnd, 10);
    for (const QRectF& jaw : {back, front}) {
        Shape(p, jaw, kMetal, kMetalEdge, 1.2);
        Hatch(p, jaw.adjusted(2, 2, -2, -2));
    }

    KeyPlace place;
    place.pxPerMm = m.s;
    place.mirrored = reverse;
    // The key is drawn with its origin at the reference point on the centre line, mirrored along
    // with the reverse clamp.
    place.origin = m.P(reference, 0);
    DrawKey(p, *key, place);

    // The stops: the one meant swung in against the key, the others up.
    for (int k = 0; k < vm::kStopCount; ++k) {
        const bool meant = k == stop;
        // Without a stop number only the stop that is meant shows.
        if ((reverse || !s.numbered) && !meant)
            continue;
        const double x = stops[k];
        if (meant) {
            // The first stop's tab ends 0.15 mm short of the blade's back edge; any other meant
            // stop reaches across the blade to 0.7 of a half-width past the centre line.
            const double bottom = k == 0 ? -(half + 0.15) : half * 0.7;
            Shape(p, m.R(x, -13.5, x + kTab, bottom), kMark, kMark.darker(130), 1.0);
        } else {
            // Stops that are not meant are drawn swung up: dashed, and ending at -10.6 mm, clear
            // of the jaw edge at -10.
            Shape(p, m.R(x, -13.5, x + kTab, -10.6), kPaper, kQuiet, 1.0, Qt::DashLine);
        }
        if (!s.numbered || reverse)
            continue;
        // The numbers show stops as 1-based and are centred over each tab, above the tabs.
        const QPointF at = m.P(x + kTab / 2, s.closeUp ? -17.2 : -16.6);
        if (meant) {
            Badge(p, at, number * 0.8, QString::number(k + 1), kMark);
            continue;
        }
        // A neighbour's number would run into the badge of the stop meant.
        if (stop >= 0 && std::abs(x - stops[stop]) * m.s < number * 1.2)
            continue;
        Label(p, at, QString::number(k + 1), number, kQuiet, true);
    }
    p.restore();
}

void DrawInstruction(QPainter& p, const QRectF& r, const ClampSetup& s)
{
    // A rectangle taller than 0.9 of its width stacks the end view above the view from above; any
    // other rectangle puts them side by side.
    if (r.height() > r.width() * 0.9) {
        // The end view takes 34% of the height and is 0.9 of that wide, centred at the top; the
        // view from above fills what is left below, with margins.
        const double endH = r.height() * 0.34;
        const QRectF end(r.center().x() - endH * 0.45, r.top() + 4, endH * 0.9, endH);
        DrawClampEnd(p, end, s.clamp);
        DrawClampTop(p, QRectF(r.left() + 2, end.bottom() + 6, r.width() - 4, r.bottom() - end.bottom() - 8), s);
        return;
    }
    // The end view's width is capped at 28% of the rectangle's width and at 72% of its height, so
    // its 1.3-times height is at most 0.936 of the rectangle's height and always fits.
    const double endW = std::min(r.width() * 0.28, r.height() * 0.72);
    const QRectF end(r.left() + 6, r.top() + (r.height() - endW * 1.3) / 2, endW, endW * 1.3);
    DrawClampEnd(p, end, s.clamp);
    p.save();
    p.setPen(QPen(kFrame, 1, Qt::DashLine));
    // The dashed divider sits 6 px right of the end view, and the view from above starts 4 px
    // beyond it.
    p.drawLine(QPointF(end.right() + 6, r.top() + 8), QPointF(end.right() + 6, r.bottom() - 8));
    p.restore();
    DrawClampTop(p, QRectF(end.right() + 10, r.top() + 4, r.right() - end.right() - 14, r.height() - 8), s);
}

void DrawOrigins(QPainter& p, const QRectF& r, int model)
{
    const std::array<double, vm::kStopCount> stops = StopRow(model);
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeBitDouble, 0);
    const double half = key->m_dBladeWidth / 2;
    // The y range runs to 23 mm to leave room below the key for the rows of measurements.
    const Map m(r.adjusted(6, 4, -6, -4), stops[0] - 12, stops[4] + 12, -17, 23);
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    const double jawEnd = stops[4] + 8;
    for (const QRectF& jaw : {m.R(stops[0] + 0.2, -9, jawEnd, -(half + 0.5)), m.R(stops[0] + 0.2, half + 0.5, jawEnd, 9)})
        Shape(p, jaw, kMetal, kMetalEdge, 1.0);
    KeyPlace place;
    place.pxPerMm = m.s;
    place.origin = m.P(stops[0], 0);
    DrawKey(p, *key, place);

    // Y: the key's centre line.
    p.setPen(QPen(kMeasure, 1.2, Qt::DashDotLine));
    p.drawLine(m.P(stops[0] - 12, 0), m.P(stops[4] + 10, 0));
    Label(p, m.P(stops[4] + 10.5, -2.2), QStringLiteral("Y"), m.s * 3.2, kMeasure, true);

    // X: every stop measured from the first.
    for (int k = 0; k < vm::kStopCount; ++k) {
        const double x = stops[k];
        // The first stop's tab reaches down to the blade; the others stop at the jaw edge at -10
        // mm.
        Shape(p, m.R(x, -13, x + kTab, k == 0 ? -(half + 0.15) : -10), kMetalDark, kMetalEdge, 1.0);
        if (k == 0)
            Label(p, m.P(x + kTab / 2, -15.2), QStringLiteral("#1"), m.s * 2.6, kInk, true);
        p.setPen(QPen(kQuiet, 1, Qt::DotLine));
        p.drawLine(m.P(x, -10), m.P(x, 22));
    }
    // Each distance is measured from the first stop and gets its own row, 3.2 mm below the last:
    // #2 at 10.5 mm, #3 at 13.7 mm, and so on.
    for (int k = 1; k < vm::kStopCount; ++k) {
        const double y = 10.5 + (k - 1) * 3.2;
        Measure(p, m.P(stops[0], y), m.P(stops[k], y), kMeasure, 1.1);
        Label(p, m.P(stops[k] + 3.4, y), QStringLiteral("#%1").arg(k + 1), m.s * 2.4, kMeasure, true);
    }
    p.restore();
}

void DrawOriginY(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double y = r.top() + r.height() * 0.35;
    p.setPen(QPen(kMeasure, 1.2, Qt::DashDotLine));
    p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    p.setPen(QPen(kMetalEdge, 1.2));
    const double base = r.bottom() - r.height() * 0.12;
    p.drawLine(QPointF(r.left() + 4, base), QPointF(r.right() - 4, base));
    Measure(p, QPointF(r.left() + r.width() * 0.35, base), QPointF(r.left() + r.width() * 0.35, y), kMeasure, 1.1);
    Label(p, QPointF(r.left() + r.width() * 0.62, (y + base) / 2), QStringLiteral("Y"), r.height() * 0.45, kMeasure, true);
    p.restore();
}

void DrawV1Offset(QPainter& p, const QRectF& r)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeBitDouble, 0);
    const double half = key->m_dBladeWidth / 2;
    // x runs from -14 to 44 mm, leaving room for the main jaws (0.2 to 20 mm), V1 (23 to 33 mm)
    // and the measure at 38 mm.
    const Map m(r.adjusted(6, 4, -6, -4), -14, 44, -14, 14);
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRectF& jaw : {m.R(0.2, -9, 20, -(half + 0.5)), m.R(0.2, half + 0.5, 20, 9)})
        Shape(p, jaw, kMetal, kMetalEdge, 1.0);
    // V1 holds the blade further on, off the main clamp's centre line.
    const double v1 = 2.6;
    Shape(p, m.R(23, v1 - 9.5, 33, -(half + 0.4)), kMetal, kMark, 1.6);
    Shape(p, m.R(23, half + 0.4, 33, v1 + 9.5), kMetal, kMark, 1.6);
    KeyPlace place;
    place.pxPerMm = m.s;
    place.origin = m.P(0, 0);
    DrawKey(p, *key, place);
    Label(p, m.P(28, v1 + 11.8), QStringLiteral("V1"), m.s * 2.8, kMark, true);
    p.setPen(QPen(kMeasure, 1.1, Qt::DashDotLine));
    p.drawLine(m.P(-12, 0), m.P(42, 0));
    p.drawLine(m.P(21, v1), m.P(42, v1));
    // The measure between the two dash-dot centre lines carries the Y label.
    Measure(p, m.P(38, 0), m.P(38, v1), kMeasure, 1.1);
    Label(p, m.P(41, v1 / 2), QStringLiteral("Y"), m.s * 3.0, kMeasure, true);
    p.restore();
}

void DrawDepthCalibration(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double h = r.height();
    // The top clamp end on, a laser key in it.
    const QRectF clamp(r.left() + r.width() * 0.08, r.top() + h * 0.55, r.width() * 0.5, h * 0.38);
    Shape(p, clamp, kMetal, kMetalEdge, 1.2);
    // Every size derives from the rectangle's height: the key stands 12% of it above the clamp,
    // and the groove is 12% wide and 45% of the key's depth.
    const QRectF key(clamp.center().x() - clamp.width() * 0.3, clamp.top() - h * 0.12, clamp.width() * 0.6, h * 0.16);
    Shape(p, key, kBrass, kBrassEdge, 1.2);
    // The groove the cutter mills in the key's face.
    const QRectF groove(key.center().x() - h * 0.06, key.top(), h * 0.12, key.height() * 0.45);
    Shape(p, groove, kPaper, kBrassEdge, 1.0);
    // The cutter above it.
    const QRectF cutter(groove.left(), r.top() + h * 0.06, groove.width(), groove.bottom() - r.top() - h * 0.06);
    Shape(p, cutter, kMetalDark, kMetalEdge, 1.2);
    for (double y = cutter.top() + 4; y < cutter.bottom() - 2; y += 5)
        p.drawLine(QPointF(cutter.left(), y), QPointF(cutter.right(), y + 3));
    // The correction: how much deeper or shallower than the key's face.
    const double x = r.left() + r.width() * 0.72;
    p.setPen(QPen(kMeasure, 1, Qt::DashLine));
    p.drawLine(QPointF(key.right(), key.top()), QPointF(x + 10, key.top()));
    p.drawLine(QPointF(groove.right(), groove.bottom()), QPointF(x + 10, groove.bottom()));
    // The measure runs from the key's face down to the bottom of the groove.
    Measure(p, QPointF(x, key.top()), QPointF(x, groove.bottom()), kMeasure, 1.2);
    Label(p, QPointF(x + h * 0.22, (key.top() + groove.bottom()) / 2), QStringLiteral("±"), h * 0.2, kMeasure, true);
    Arrow(p, QPointF(cutter.center().x(), r.top() + 2), QPointF(cutter.center().x(), r.top() + h * 0.05), kMark, 1.6);
    p.restore();
}

void DrawVBlock(QPainter& p, const QRectF& r, const QString& label, int keyType)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double u = std::min(r.width(), r.height());
    const QPointF c(r.center().x() + r.width() * 0.08, r.top() + r.height() * 0.55);
    const double bw = u * 0.42;
    // The block with its V.
    QPainterPath block;
    // The block's top edge is at c.y - 0.25 bw; the V's sides run in from 0.35 bw either side of
    // centre to a point at c.y + 0.22 bw.
    block.moveTo(c.x() - bw, c.y() - bw * 0.25);
    block.lineTo(c.x() - bw * 0.35, c.y() - bw * 0.25);
    block.lineTo(c.x(), c.y() + bw * 0.22);
    block.lineTo(c.x() + bw * 0.35, c.y() - bw * 0.25);
    block.lineTo(c.x() + bw, c.y() - bw * 0.25);
    block.lineTo(c.x() + bw, c.y() + bw * 0.75);
    block.lineTo(c.x() - bw, c.y() + bw * 0.75);
    block.closeSubpath();
    p.setPen(QPen(kMetalEdge, 1.2));
    p.setBrush(kMetal);
    p.drawPath(block);
    // The key in the V, and the jaw that presses it down.
    const double kr = bw * 0.26;
    const QPointF kc(c.x(), c.y() - kr * 0.35);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass);
    // A tubular key is drawn as a ring, seen end on; any other type as a flat rectangular section.
    if (keyType == CKey::TypeTubular) {
        p.drawEllipse(kc, kr, kr);
        p.setBrush(kPaper);
        p.drawEllipse(kc, kr * 0.55, kr * 0.55);
    } else {
        p.drawRect(QRectF(kc.x() - kr * 1.1, kc.y() - kr * 0.45, kr * 2.2, kr * 0.9));
    }
    // The jaw sits above the key, and the arrow runs from the top of the picture down to it.
    const QRectF jaw(c.x() - bw * 0.6, kc.y() - kr - bw * 0.45, bw * 1.2, bw * 0.35);
    Shape(p, jaw, kMetal, kMetalEdge, 1.2);
    Arrow(p, QPointF(c.x(), r.top() + 1), QPointF(c.x(), jaw.top() - 1), kMark, std::max(1.2, u * 0.02));
    Label(p, QPointF(r.left() + r.width() * 0.16, r.top() + r.height() * 0.22), label, u * 0.16, kMark, true);
    p.restore();
}

void DrawTubularInstruction(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // u, the smaller of 40% of the width and the full height, sizes the end view; the side view
    // takes the width that remains.
    const double u = std::min(r.width() * 0.4, r.height());
    // End on: the holder's bore with the tube and its pin cuts.
    const QPointF c(r.left() + u * 0.55, r.center().y());
    const double hw = u * 0.4;
    Shape(p, QRectF(c.x() - hw, c.y() - hw, 2 * hw, 2 * hw), kMetal, kMetalEdge, 1.2);
    const double ro = hw * 0.62;
    DrawTubeFace(p, c, ro);
    p.setPen(QPen(kMark, 2.0));
    p.setBrush(Qt::NoBrush);
    // The marking ring is drawn 3 px outside the tube.
    p.drawEllipse(c, ro + 3, ro + 3);

    // From the side: the tube goes into the holder up to its stop.
    const QRectF side(c.x() + hw + u * 0.25, c.y() - hw * 0.8, r.right() - (c.x() + hw + u * 0.25) - 6, hw * 1.6);
    const QRectF holder(side.left() + side.width() * 0.45, side.top(), side.width() * 0.4, side.height());
    Shape(p, holder, kMetal, kMetalEdge, 1.2);
    // The tube runs from 12% across the side view to the holder's centre, and the stop mark is
    // drawn at its end.
    const QRectF tube(side.left() + side.width() * 0.12, c.y() - ro * 0.8, holder.center().x() - side.left() - side.width() * 0.12,
                      ro * 1.6);
    Shape(p, tube, kBrass, kBrassEdge, 1.2);
    QPainterPath bow;
    bow.addRoundedRect(QRectF(side.left(), c.y() - hw * 0.7, side.width() * 0.13, hw * 1.4), 4, 4);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass.darker(104));
    p.drawPath(bow);
    Shape(p, QRectF(tube.right(), c.y() - ro, 4, ro * 2), kMark, kMark.darker(130), 1.0);
    Arrow(p, QPointF(tube.left() + tube.width() * 0.2, side.top() - 4), QPointF(tube.right() - 3, side.top() - 4), kMark,
          1.6);
    p.restore();
}

} // namespace pictures
