#pragma once
// The key description pages' pictures: what each field of a key profile
// measures, shown on a sample key of the type the page describes.

#include <QRectF>

class QPainter;

namespace pictures {

// A small picture of a key of `type` for the key type choice.
void DrawTypeThumb(QPainter& p, const QRectF& r, int type);
// Where cut positions are measured from (alignment 0 shoulder, 1 tip), or
// with `widths` the widths of the cuts.
void DrawCutPositions(QPainter& p, const QRectF& r, int type, int alignment, bool widths);
// The blade width.
void DrawBladeWidth(QPainter& p, const QRectF& r, int type);

// Step 4's small pictures beside its fields.
enum class ShapeMeasure { Thickness, TipDistance, TipOpening, CuttingDepth };
void DrawShapeMeasure(QPainter& p, const QRectF& r, ShapeMeasure what, bool flat, int alignment);
// The five extra-shape values on a blade.
void DrawExtraShape(QPainter& p, const QRectF& r);
// The extra cut of a second-kind single-sided laser key, on or off.
void DrawExtraCut(QPainter& p, const QRectF& r, bool on);
// The single-sided laser value and the stopper depth.
void DrawLaserSingleValue(QPainter& p, const QRectF& r);
void DrawStopperDepth(QPainter& p, const QRectF& r);

// The dimple description page.
void DrawDimpleAlignment(QPainter& p, const QRectF& r, int alignment);
void DrawDimpleRows(QPainter& p, const QRectF& r);
void DrawDimpleDepth(QPainter& p, const QRectF& r);
void DrawDimpleSection(QPainter& p, const QRectF& r);
// Two 24-pixel images on red (the transparent colour): round and long dimple.
void DrawDimpleTypes(QPainter& p, const QRectF& r);
// One dimple, round or long; and the same with its diameter or length.
void DrawDimpleShape(QPainter& p, const QRectF& r, bool elongated);
void DrawDimpleSize(QPainter& p, const QRectF& r, bool elongated);

// The tubular description page: diameter, wall thickness and cut depth.
enum class TubeMeasure { Diameter, Thickness, CutDepth };
void DrawTubeMeasure(QPainter& p, const QRectF& r, TubeMeasure what);

} // namespace pictures
