#pragma once
// A paint device that draws nothing and keeps, for every shape and text
// painted on it, where it lands: the whole shape, whatever a clip would
// hide of it. It tells where a drawing goes before it is shown, and tests
// render a window on it to find what runs past its area or lies over
// something else.

#include <QPaintDevice>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace vm {

struct PaintedItem {
    QRectF rect;   // on the device; a text's is its characters' box
    QString text;  // empty for shapes and pictures
    QRectF ink;    // a text's: what its characters' strokes cover
    // A line's ends, a polyline's points or a shape's outlines, on the
    // device; none for texts and pictures (their rectangle is all they cover).
    QList<QPolygonF> outlines;
    bool area = false;     // the outlines enclose an area (a rectangle, a circle)
    bool stroked = false;  // a pen drew the outlines
    bool filled = false;   // a brush filled the area
    double fontPixels = 0; // a text's font size in pixels on the device
};

class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(const QSize& size = QSize(1, 1));
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;
    std::vector<PaintedItem> items;
    // What every item painted so far covers; empty when none was.
    QRect Bounds() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};

} // namespace vm
