#pragma once
// Drawings made for an area of one size (the desktop dialog's) shown in an
// area of another, as pictures are: scaled down to fit, keeping their
// proportions, never up, and centred. Text keeps a size that can be read.

#include <QRect>
#include <QSize>
#include <QTransform>

class QPainter;

namespace vm {

// From the drawing's own coordinates, (0, 0) to `drawnFor`, to the area's.
QTransform FitTransform(const QRect& area, const QSize& drawnFor);
// Sets the painter to draw in the drawing's own coordinates; returns the
// scale (1 where the area holds the drawing).
double FitDrawing(QPainter& painter, const QRect& area, const QSize& drawnFor);

// A font pixel size for text of `pixels` in a drawing shown at `scale`, so
// that on the screen it is no smaller than `least` pixels.
double ReadablePixels(double pixels, double scale, double least = 8.0);

} // namespace vm
