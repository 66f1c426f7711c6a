#include "keymodel/paintrecorder.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

namespace vm {

class PaintRecorder::Engine : public QPaintEngine {
public:
    explicit Engine(PaintRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override
    {
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    void drawPath(const QPainterPath& path) override { Add(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Add(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        QList<QPointF> f;
        for (int i = 0; i < count; ++i)
            f.push_back(points[i]);
        drawPolygon(f.data(), count, mode);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], points[i]));
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Add(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Add(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Add(r); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF glyphs = QFontMetricsF(item.font()).boundingRect(item.text()).translated(p);
        m_device.items.push_back({m_transform.mapRect(glyphs), item.text()});
    }

private:
    void Add(const QRectF& r) { m_device.items.push_back({m_transform.mapRect(r), QString()}); }

    PaintRecorder& m_device;
    QTransform m_transform;
};

PaintRecorder::PaintRecorder(const QSize& size) : m_size(size), m_engine(std::make_unique<Engine>(*this)) {}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const { return m_engine.get(); }

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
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
        QRectF r = item.rect.normalized();
        if (r.isNull())
            r.setSize(QSizeF(1, 1)); // a point
        all = all.isNull() ? r : all.united(r);
    }
    return all.toAlignedRect();
}

} // namespace vm
