#pragma once
// A paint device that draws nothing and keeps, for every shape and text
// painted on it, where it lands: the whole shape, whatever a clip would
// hide of it. It tells where a drawing goes before it is shown, and tests
// render a window on it to find what runs past its area or lies over
// something else.

#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace vm {

struct PaintedItem {
    QRectF rect;   // on the device; a text's is its characters' box
    QString text;  // empty for shapes and pictures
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
