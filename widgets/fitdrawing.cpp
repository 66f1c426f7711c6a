/*
 * Builds one transform that shrinks a drawing to fit an area, never enlarging it, and centres it
 * there. FitDrawing applies that transform to a painter and returns the scale it picked.
 */
#include "widgets/fitdrawing.h"

#include <QPainter>

#include <algorithm>

namespace vm {

QTransform FitTransform(const QRect& area, const QSize& drawnFor)
{
    if (drawnFor.isEmpty() || area.isEmpty())
        return QTransform::fromTranslate(area.left(), area.top());
    // Example: a 400x300 drawing in a 200x300 area gives min(1, 0.5, 1) = 0.5 and offsets of 0 and
    // (300 - 150) / 2 = 75.
    const double scale =
        std::min({1.0, area.width() / double(drawnFor.width()), area.height() / double(drawnFor.height())});
    // Whole pixels: where the area holds the drawing it is drawn as made.
    QTransform t = QTransform::fromTranslate(area.left() + int((area.width() - drawnFor.width() * scale) / 2),
                                             area.top() + int((area.height() - drawnFor.height() * scale) / 2));
    return t.scale(scale, scale);
}

double FitDrawing(QPainter& painter, const QRect& area, const QSize& drawnFor)
{
    const QTransform t = FitTransform(area, drawnFor);
    painter.setTransform(t, true);
    return t.m11();
}

double ReadablePixels(double pixels, double scale, double least)
{
    return scale > 0 && pixels * scale < least ? least / scale : pixels;
}

} // namespace vm
