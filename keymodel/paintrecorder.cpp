/*
 * Records instead of drawing: the nested engine turns each primitive painted on a PaintRecorder
 * into a PaintedItem appended to its items. Lines, polygons and paths become outlines mapped
 * through the current transform. Points, pixmaps and images become rectangles. Text becomes its
 * character and ink boxes plus its font size on the device. updateState keeps the transform, pen
 * and brush state that each record reads. metric reports the constructed size at 96 dpi, and
 * Bounds unites every recorded rectangle.
 */
#include "keymodel/paintrecorder.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace vm {

class PaintRecorder::Engine : public QPaintEngine {
public:
    explicit Engine(PaintRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override
    {
        // Each painting on the device starts from an identity transform, a pen and no brush, so
        // nothing carries over from an earlier painter.
        m_transform = QTransform();
        m_stroked = true;
        m_filled = false;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_stroked = state.pen().style() != Qt::NoPen;
        if (state.state() & QPaintEngine::DirtyBrush)
            m_filled = state.brush().style() != Qt::NoBrush;
    }

    void drawPath(const QPainterPath& path) override
    {
        const QList<QPolygonF> parts = path.toSubpathPolygons();
        // A path counts as an area only when every subpath is closed, so one open subpath leaves
        // it unfilled. An empty path passes all_of and is recorded as an area with no outlines and
        // a null rectangle.
        const bool area = std::all_of(parts.begin(), parts.end(), [](const QPolygonF& p) { return p.isClosed(); });
        AddOutlines(parts, area);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Only PolylineMode is recorded as open; the odd-even, winding and convex modes all
        // enclose an area.
        AddOutlines({QPolygonF(QList<QPointF>(points, points + count))}, mode != PolylineMode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        // The integer points are widened to floating point and handed to the QPointF overload, so
        // both kinds are recorded the same way.
        QList<QPointF> f;
        for (int i = 0; i < count; ++i)
            f.push_back(points[i]);
        drawPolygon(f.data(), count, mode);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            AddOutlines({QPolygonF({lines[i].p1(), lines[i].p2()})}, false);
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            AddOutlines({QPolygonF({QPointF(lines[i].p1()), QPointF(lines[i].p2())})}, false);
    }
    void drawPoints(const QPointF* points, int count) override
    {
        // A point is kept as a rectangle of zero size; Bounds later counts it as one pixel.
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], points[i]));
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Add(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Add(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Add(r); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        const QRectF glyphs = metrics.boundingRect(item.text()).translated(p);
        PaintedItem text;
        text.rect = m_transform.mapRect(glyphs);
        text.text = item.text();
        text.ink = m_transform.mapRect(metrics.tightBoundingRect(item.text()).translated(p));
        const QFontInfo info(item.font());
        // The font's pixel size is scaled by the transform's linear factor: scaling both axes by 2
        // gives a determinant of 4, so a 12 px font records as 24.
        text.fontPixels = info.pixelSize() * std::sqrt(std::abs(m_transform.determinant()));
        m_device.items.push_back(text);
    }

private:
    void Add(const QRectF& r)
    {
        PaintedItem picture;
        picture.rect = m_transform.mapRect(r);
        m_device.items.push_back(picture);
    }
    void AddOutlines(const QList<QPolygonF>& parts, bool area)
    {
        PaintedItem shape;
        for (const QPolygonF& part : parts) {
            shape.outlines.push_back(m_transform.map(part));
            // The rectangle starts null and grows to the union of every part's bounding box on the
            // device.
            shape.rect = shape.rect.isNull() ? shape.outlines.back().boundingRect()
                                             : shape.rect.united(shape.outlines.back().boundingRect());
        }
        shape.area = area;
        shape.stroked = m_stroked;
        // A brush counts only for an area, so a filled polyline is still recorded as unfilled.
        shape.filled = area && m_filled;
        m_device.items.push_back(shape);
    }

    PaintRecorder& m_device;
    QTransform m_transform;
    bool m_stroked = true;
    bool m_filled = false;
};

PaintRecorder::PaintRecorder(const QSize& size) : m_size(size), m_engine(std::make_unique<Engine>(*this)) {}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const { return m_engine.get(); }

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres follow from 96 dpi in integer arithmetic: 960 px gives 254 mm, and the result
    // truncates.
    case PdmWidthMM: return m_size.width() * 254 / 960;
    case PdmHeightMM: return m_size.height() * 254 / 960;
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

QRect PaintRecorder::Bounds() const
{
    QRectF all;
    for (const PaintedItem& item : items) {
        // Normalizing keeps rectangles flipped by a mirroring transform. A zero-size rectangle is
        // widened to one pixel at its corner so that it still adds to the union.
        QRectF r = item.rect.normalized();
        if (r.isNull())
            r.setSize(QSizeF(1, 1)); // a point
        all = all.isNull() ? r : all.united(r);
    }
    return all.toAlignedRect();
}

} // namespace vm
