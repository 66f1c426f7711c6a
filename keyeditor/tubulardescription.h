#pragma once
// CTubularKeyDescription (dialog 312): the whole description of a tubular
// key on one page, with a drawing of its face and of its depths.

#include "framework/propertysheet.h"

#include <array>

class CKey;
class QPainter;

class CTubularKeyDescription : public vm::PropertyPage {
    Q_OBJECT
public:
    enum { IDD = 312 };
    explicit CTubularKeyDescription(CKey* key);

    int m_nAngles = 1;     // 1148
    int m_nDepths = 1;     // 1201
    int m_nDiameter = 0;   // 1150
    int m_nThickness = 0;  // 1158
    int m_nCutDepth = 0;   // 1191
    std::array<int, 8> m_nAngleValues{}; // 0.1 degree
    std::array<int, 8> m_nDepthValues{}; // 0.01 mm

    void OnOK() override;
    // The face and depth drawings from the page's values, in the page's
    // pixels.
    void PaintDrawings(QPainter& painter) const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCountChanged();
    void OnValueChanged();
    void ShowFields();

    CKey* m_pKey;
    bool m_bBusy = false;
};
