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
    // The angle and depth fields and their labels are vm::kSpaceFields and the others of valuefields.h.
    enum : int {
        IDC_ANGLES = 1148, IDC_ANGLES_SPIN = 1149, IDC_DEPTHS = 1201, IDC_DEPTHS_SPIN = 1180, IDC_DIAMETER = 1150,
        IDC_DIAMETER_SPIN = 1157, IDC_THICKNESS = 1158, IDC_THICKNESS_SPIN = 1159, IDC_CUT_DEPTH = 1191,
        IDC_CUT_DEPTH_SPIN = 1192, IDC_FACE_AREA = 1213, IDC_DEPTH_AREA = 1214
    };
    explicit CTubularKeyDescription(CKey* key);

    int m_nAngles = 1;     // IDC_ANGLES
    int m_nDepths = 1;     // IDC_DEPTHS
    int m_nDiameter = 0;   // IDC_DIAMETER
    int m_nThickness = 0;  // IDC_THICKNESS
    int m_nCutDepth = 0;   // IDC_CUT_DEPTH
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
