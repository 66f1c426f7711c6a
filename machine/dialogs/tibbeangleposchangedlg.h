#pragma once
// CTibbeAnglePosChangeDlg: asks the operator to turn the Tibbe key to the
// angle of the level about to be cut, showing the level number large.

#include "framework/dialog.h"

class CTibbeAnglePosChangeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 297 };
    enum : int { IDC_LEVEL_AREA = 1158 };
    explicit CTibbeAnglePosChangeDlg(QWidget* parent = nullptr);

    int m_nLevel = 0; // the level number shown

    // The number in red, bold, in the rectangle of hidden static 1158.
    void PaintLevel(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
