#pragma once
// The one look of every drawn picture: light paper, dark lines, metal grey
// for the machine, brass for the key, one signal colour for what the operator
// must act on, blue for measures. Small helpers draw the marks they share.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace pictures {

inline const QColor kPaper{0xF7, 0xF9, 0xFB};
inline const QColor kFrame{0xC5, 0xCD, 0xD5};
inline const QColor kInk{0x2E, 0x38, 0x42};
inline const QColor kMetal{0xD5, 0xDB, 0xE2};
inline const QColor kMetalDark{0xA9, 0xB3, 0xBE};
inline const QColor kMetalEdge{0x56, 0x62, 0x6E};
inline const QColor kBrass{0xF0, 0xDC, 0x96};
inline const QColor kBrassEdge{0x7E, 0x64, 0x1C};
inline const QColor kMark{0xD6, 0x36, 0x24};
inline const QColor kQuiet{0xA0, 0xAA, 0xB5};
inline const QColor kMeasure{0x27, 0x6A, 0xB6};

// Paper and a thin frame over the whole picture.
void Paper(QPainter& p, const QRectF& r);

// A shape filled and outlined; an invalid colour leaves the fill or the
// outline out.
void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& edge, double width = 1.2,
           Qt::PenStyle style = Qt::SolidLine);
void Shape(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge, double width = 1.2,
           Qt::PenStyle style = Qt::SolidLine);
QPainterPath Rounded(const QRectF& r, double radius);

// The label font at a pixel height.
QFont LabelFont(double px, bool bold = false);
// Text centred on a point.
void Label(QPainter& p, QPointF centre, const QString& text, double px, const QColor& colour, bool bold = false);

// A line with an arrow head at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width);
// A measure between two points: arrow heads at both ends, the label beside
// its middle (above for a level line, to the right otherwise).
void Measure(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width, const QString& label = {},
             double labelPx = 0);
// A numbered badge: a filled circle with the text inside.
void Badge(QPainter& p, QPointF centre, double radius, const QString& text, const QColor& colour);

} // namespace pictures
