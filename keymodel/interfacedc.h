#pragma once
// One drawing interface in millimetres with two outputs: the screen (this
// class, through a QPainter it may or may not have) and the machine
// (CCAMDC, command text).

#include "keymodel/geometry.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

class CInterfaceDC {
public:
    CInterfaceDC() = default;
    explicit CInterfaceDC(QPainter* painter) : m_painter(painter) {}
    virtual ~CInterfaceDC() = default;
    CInterfaceDC(const CInterfaceDC&) = delete;
    CInterfaceDC& operator=(const CInterfaceDC&) = delete;

    // A screen user attaches its painter for one painting.
    void Attach(QPainter* painter) { m_painter = painter; }
    QPainter* Detach();
    QPainter* Painter() const { return m_painter; }

    QPoint m_ptOrigin{0, 0};
    QPoint m_ptCurrent{0, 0};
    double m_dScale = 12.0;
    double m_dCutterDiameter = 2.0;
    double m_dPassStep = 1.0;
    bool m_bDrawDimensions = true;
    bool m_bCutTip = false;
    bool m_bShowCutPath = false;

    // Screen only: the machine interface ignores them.
    virtual QFont SelectFont(const QFont& font);
    virtual void DrawText(const QString& text, const QRect& rect, int flags);

    virtual bool IsNullDC() const { return m_painter == nullptr; }
    virtual void SetFastFeed(bool) {}
    virtual void SetSlowFeed(bool) {}
    virtual void SetDoubleFeed(bool) {}
    virtual void Delay(int) {}
    virtual void SetDepth(double) {}
    virtual void SetDepthSteps(int) {}
    virtual QPoint MoveToMmPt(CPointD pt) { return MoveToMm(pt.x, pt.y); }
    virtual QPoint MoveToMm(double x, double y);
    virtual QPoint MoveToPt(QPoint pt) { return MoveTo(pt.x(), pt.y()); }
    virtual QPoint MoveTo(int x, int y);
    virtual bool LineToMmPt(CPointD pt) { return LineToMm(pt.x, pt.y); }
    virtual bool LineToMm(double x, double y);
    virtual bool LineToPt(QPoint pt) { return LineTo(pt.x(), pt.y()); }
    virtual bool LineTo(int x, int y);
    virtual void TravelToMmPt(CPointD pt) { TravelToMm(pt.x, pt.y); }
    virtual void TravelToMm(double x, double y);
    virtual void DrawEllipse(const CRectD& rect);
    virtual void FillRectMm(const CRectD& rect, const QColor& colour);
    virtual void DrawRectangle(const CRectD& rect);
    virtual void DrawArc(const CRectD& rect, double startX, double startY, double endX, double endY);
    virtual QBrush SelectBrush(const QBrush& brush);
    virtual QPen SelectPen(const QPen& pen);
    virtual QPoint GetCurrentPos() const { return m_ptCurrent - m_ptOrigin; }

    // Further device-context operations of the key drawing; the machine has
    // no output for them.

    // The painter draws on paper (a printer or a PDF writer): grey becomes
    // black and cutter paths are left out.
    bool IsPrinting() const;
    // Rounded rectangle in device pixels (the origin is not added), with the
    // corner ellipse's width and height, outlined with the pen and filled
    // with the brush.
    virtual void RoundRect(const QRect& rect, const QSize& corner);
    // Closed polygon in units relative to the origin, pen and brush.
    virtual void Polygon(const QPolygon& points);
    // Width and height of one line of the text in the selected font.
    virtual QSize GetTextExtent(const QString& text) const;

protected:
    // A rectangle in mm to device units, origin included.
    QRect DeviceRect(const CRectD& rect) const;

private:
    QPainter* m_painter = nullptr;
};
