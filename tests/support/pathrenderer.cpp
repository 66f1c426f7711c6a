/*
 * Paints a key's recorded outline with a job's cutter path over it. RenderKeyPath first gathers
 * the millimetre bounds of the outline ops and job segments, padding cutting moves by the cutter
 * radius. It then picks a scale that keeps the image within maxSide and paints, in order, the
 * outline, the cutter's swept band, its centre line and the dashed travel moves onto a white
 * image. SaveRenderingIfAsked writes that image as a palette PNG, but only when VM_RENDER_DIR is
 * set.
 */
#include "tests/support/pathrenderer.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm::test {

namespace {

// Starts inverted so the bounds are empty until the first Add; pad grows the box by that much on
// every side.
struct Bounds {
    double l = std::numeric_limits<double>::max();
    double t = std::numeric_limits<double>::max();
    double r = std::numeric_limits<double>::lowest();
    double b = std::numeric_limits<double>::lowest();

    void Add(CPointD p, double pad = 0)
    {
        l = std::min(l, p.x - pad);
        r = std::max(r, p.x + pad);
        t = std::min(t, p.y - pad);
        b = std::max(b, p.y + pad);
    }
    void Add(const CRectD& rc)
    {
        Add({rc.left, rc.top});
        Add({rc.right, rc.bottom});
    }
    bool Empty() const { return l > r; }
};

// Screen angle in degrees, counter-clockwise as seen with y growing down.
double ScreenAngle(CPointD c, CPointD p)
{
    // y is negated because screen y grows downward while Qt's arc angles run counter-clockwise.
    // For example, c=(0,0) and p=(0,1), which is below c on screen, gives -90.
    return std::atan2(-(p.y - c.y), p.x - c.x) * 180.0 / M_PI;
}

} // namespace

QImage RenderKeyPath(const RecordingDC& outline, const ParsedJob& path, const RenderStyle& style)
{
    const double radius = style.cutterDiameter / 2;
    Bounds bounds;
    for (const DrawOp& op : outline.ops) {
        switch (op.kind) {
        case DrawOp::Move:
        case DrawOp::Line:
        case DrawOp::Travel: bounds.Add(op.pt); break;
        case DrawOp::Ellipse:
        case DrawOp::Fill:
        case DrawOp::Rectangle:
        case DrawOp::Arc: bounds.Add(op.rect); break;
        // Texts add nothing to the bounds.
        case DrawOp::Text: break;
        }
    }
    for (const JobSegment& s : path.segments) {
        if (s.kind == JobSegment::Line && !s.penDown) {
            // Where the machine stood before the job is not part of it.
            bounds.Add(s.toMm);
        } else if (s.kind == JobSegment::Line) {
            // Cutting lines are padded by the cutter radius so the swept band fits in the image.
            bounds.Add(s.fromMm, radius);
            bounds.Add(s.toMm, radius);
        } else {
            const double r = s.kind == JobSegment::Circle
                                 ? s.radiusMm
                                 : std::hypot(s.fromMm.x - s.centreMm.x, s.fromMm.y - s.centreMm.y);
            // Circles and arcs add their whole circle plus the cutter radius, even for a short
            // arc.
            bounds.Add(s.centreMm, r + radius);
        }
    }
    // Nothing to draw still gives a 2 mm square about the origin, so the image is never
    // zero-sized.
    if (bounds.Empty())
        bounds.Add(CPointD{0, 0}, 1);

    double ppm = style.pixelsPerMm;
    const double wMm = bounds.r - bounds.l, hMm = bounds.b - bounds.t;
    const double avail = style.maxSide - 2.0 * style.margin;
    // The scale only ever shrinks. For example, 200 mm at 40 px/mm is 8000 px, more than 4000 -
    // 48, so ppm becomes 3952/200 = 19.76.
    if (std::max(wMm, hMm) * ppm > avail)
        ppm = avail / std::max(wMm, hMm);
    const int width = static_cast<int>(std::ceil(wMm * ppm)) + 2 * style.margin;
    const int height = static_cast<int>(std::ceil(hMm * ppm)) + 2 * style.margin;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Plain pixels: few colours keep the saved pictures small.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Millimetres map to pixels relative to the bounds' top-left corner, shifted by the margin.
    auto px = [&](CPointD mm) {
        return QPointF((mm.x - bounds.l) * ppm + style.margin, (mm.y - bounds.t) * ppm + style.margin);
    };
    auto pxRect = [&](const CRectD& rc) { return QRectF(px({rc.left, rc.top}), px({rc.right, rc.bottom})); };

    // The outline, each stroke in the colour of the pen that drew it.
    QPointF current;
    for (const DrawOp& op : outline.ops) {
        // Ops without a valid colour are drawn in black.
        const QColor colour = op.colour.isValid() ? op.colour : QColor(Qt::black);
        p.setPen(QPen(colour, 1.5));
        p.setBrush(Qt::NoBrush);
        switch (op.kind) {
        case DrawOp::Move:
        // Move and Travel only set the point from which the next Line starts; a first Line with
        // nothing before it starts from pixel (0,0).
        case DrawOp::Travel: current = px(op.pt); break;
        case DrawOp::Line: {
            const QPointF to = px(op.pt);
            p.drawLine(current, to);
            current = to;
            break;
        }
        case DrawOp::Ellipse: p.drawEllipse(pxRect(op.rect)); break;
        case DrawOp::Rectangle: p.drawRect(pxRect(op.rect)); break;
        case DrawOp::Fill: p.fillRect(pxRect(op.rect), colour); break;
        case DrawOp::Arc: {
            const CPointD c = op.rect.CenterPoint();
            const double a0 = ScreenAngle(c, op.pt);
            // The span is brought into (0, 360], so arcs always run counter-clockwise on screen
            // from start to end. For example, a0=90 and end 0 give -90, which becomes 270; equal
            // start and end angles draw a full circle.
            double span = ScreenAngle(c, op.end) - a0;
            while (span <= 0)
                span += 360;
            QPainterPath arc;
            // arcMoveTo places the path at the arc's start, so no line joins it to anything
            // before.
            arc.arcMoveTo(pxRect(op.rect), a0);
            arc.arcTo(pxRect(op.rect), a0, span);
            p.drawPath(arc);
            break;
        }
        case DrawOp::Text: break;
        }
    }

    // The cutter's swept area, then its centre line, then the travel moves.
    QPainterPath cut;
    for (const JobSegment& s : path.segments) {
        if (s.kind == JobSegment::Line && s.penDown) {
            cut.moveTo(px(s.fromMm));
            cut.lineTo(px(s.toMm));
        } else if (s.kind != JobSegment::Line) {
            // Arcs and circles become a polyline through the centres that ParsedJob::CutterCentres
            // gives for a job of just this segment with 0.05 as its argument.
            std::vector<CPointD> pts = ParsedJob{{s}, {}, {}, {}}.CutterCentres(0.05);
            if (pts.empty())
                continue;
            cut.moveTo(px(pts.front()));
            for (const CPointD& q : pts)
                cut.lineTo(px(q));
        }
    }
    if (style.cutterDiameter > 0) {
        p.setBrush(Qt::NoBrush);
        // The band is a translucent red stroke as wide as the cutter in pixels, with round caps
        // and joins, so it covers a disc at every end. For example, 2 mm at 40 px/mm gives an 80
        // px stroke.
        p.strokePath(cut, QPen(QColor(255, 0, 0, 60), style.cutterDiameter * ppm, Qt::SolidLine, Qt::RoundCap,
                               Qt::RoundJoin));
    }
    // The thin centre line is drawn even when the diameter is 0.
    p.strokePath(cut, QPen(QColor(200, 0, 0), 1.0));
    if (style.showTravel) {
        QPen dashed(QColor(0, 90, 255), 1.0, Qt::DashLine);
        for (const JobSegment& s : path.segments)
            if (s.kind == JobSegment::Line && !s.penDown) {
                p.setPen(dashed);
                p.drawLine(px(s.fromMm), px(s.toMm));
            }
    }
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

QString SaveRenderingIfAsked(const QImage& image, const QString& name)
{
    // Unset means nothing is written and an empty text is returned.
    const QString dir = qEnvironmentVariable("VM_RENDER_DIR");
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    // A palette keeps the file small enough to keep beside the tests.
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    return small.save(file, "PNG", 9) ? file : QString();
}

} // namespace vm::test
