#pragma once
// A screen drawing interface without a screen: it records every call in
// millimetres so tests (and the path renderer) can check what a key drew.

#include "keymodel/interfacedc.h"

#include <QColor>
#include <QString>
#include <vector>

namespace vm::test {

struct DrawOp {
    enum Kind { Move, Line, Travel, Ellipse, Fill, Rectangle, Arc, Text };
    Kind kind;
    CPointD pt;          // Move, Line, Travel; Arc: start
    CPointD end;         // Arc: end
    CRectD rect;         // Ellipse, Fill, Rectangle, Arc; Text: in mm
    QColor colour;       // Fill; pen colour for lines and shapes
    QString text;        // Text
};

class RecordingDC : public CInterfaceDC {
public:
    // A fine scale keeps the unit-level calls precise when turned back to mm.
    explicit RecordingDC(double scale = 1000.0) { m_dScale = scale; }

    bool IsNullDC() const override { return false; }
    QPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    void TravelToMm(double x, double y) override;
    void DrawEllipse(const CRectD& rect) override;
    void FillRectMm(const CRectD& rect, const QColor& colour) override;
    void DrawRectangle(const CRectD& rect) override;
    void DrawArc(const CRectD& rect, double sx, double sy, double ex, double ey) override;
    void DrawText(const QString& text, const QRect& rect, int flags) override;
    QPen SelectPen(const QPen& pen) override;
    QBrush SelectBrush(const QBrush& brush) override;
    QFont SelectFont(const QFont& font) override;

    std::vector<DrawOp> ops;
    int CountOf(DrawOp::Kind kind) const;
    std::vector<QString> Texts() const;

private:
    CPointD ToMm(int x, int y) const { return {x / m_dScale, y / m_dScale}; }
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

} // namespace vm::test
