#pragma once
// Keys for the pictures: small sample profiles of each key type, drawn by the
// program's own key drawing (the blade outline the operator sees in the key
// database) and filled in brass, with a bow added at the head.

#include <QPointF>
#include <QRectF>

#include <memory>

class CKey;
class QPainter;

namespace pictures {

// A key of `type` (0 to 9) with a plain bitting, aligned from the shoulder
// (0) or the tip (1).
std::unique_ptr<CKey> SampleKey(int type, int alignment);

// Where the key lies: its reference point (the shoulder of a shoulder-aligned
// key, the tip of a tip-aligned one) at `origin` in pixels, `pxPerMm` pixels
// to the millimetre, the tip pointing right (left when `mirrored`).
struct KeyPlace {
    QPointF origin;
    double pxPerMm = 4.0;
    bool mirrored = false;
};

// The key in millimetres from its reference point, with or without its bow.
QRectF KeyExtent(CKey& key, bool bow);
// The blade and, when `bow` is set, the bow beyond its head.
void DrawKey(QPainter& p, CKey& key, const KeyPlace& at, bool bow = true);

// A tubular key end on: the tube with its pin cuts around it.
void DrawTubeFace(QPainter& p, QPointF centre, double radius);

} // namespace pictures
