#pragma once
// The machine output of the drawing interface: every call appends the
// machine's command text (plotter language plus "!"-commands) to m_strOutput.

#include "keymodel/interfacedc.h"

class CCAMDC : public CInterfaceDC {
public:
    CCAMDC() = default;

    QPoint m_ptLast{0, 0};
    bool m_bPolylineOpen = false;
    QString m_strPenUp;
    QString m_strPenDown;
    QString m_strSpeed;
    QString m_strOutput;
    double m_dFactorX = 1.0;
    double m_dFactorY = 1.0;
    double m_dFactorZ = 1.0;
    int m_nNormalFeed = 1;
    int m_nFastFeed = 16;
    int m_nSlowFeed = 1;

    // When the output ends with ",", that character becomes ";".
    void ClosePolyline();

    QFont SelectFont(const QFont&) override { return {}; }
    void DrawText(const QString&, const QRect&, int) override {}
    bool IsNullDC() const override { return true; }
    void SetFastFeed(bool on) override;
    void SetSlowFeed(bool on) override;
    void SetDoubleFeed(bool on) override;
    void Delay(int value) override;
    void SetDepth(double mm) override;
    void SetDepthSteps(int steps) override;
    QPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    void TravelToMm(double x, double y) override;
    void DrawEllipse(const CRectD& rect) override;
    void FillRectMm(const CRectD&, const QColor&) override {}
    void DrawRectangle(const CRectD&) override {}
    void DrawArc(const CRectD& rect, double startX, double startY, double endX, double endY) override;
    QBrush SelectBrush(const QBrush&) override { return {}; }
    QPen SelectPen(const QPen&) override { return {}; }

private:
    // Ends an open relative polyline before any other command.
    void Close();
    void AppendFeed(int value);
    int MachineX(double mm) const;
    int MachineY(double mm) const;
};
