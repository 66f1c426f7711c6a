#pragma once
// Type 2, "Laser(Inside Dbl)": a groove along the middle of the blade face
// with one bitted wall per side. A depth value is measured from that side's
// own edge to its wall.

#include "keymodel/key.h"

class CKeyLaserInside : public CKey {
public:
    CKeyLaserInside();
    ~CKeyLaserInside() override;

    // False when the groove at any cut is narrower than the cutter.
    bool CanCutWithCutter(double diameter) const override;
    void DrawBlade(CInterfaceDC& dc) override;
    // False, and nothing drawn, when the pass step is not above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;

private:
    // The stepped entry on the shoulder side; tip-aligned keys only.
    bool HasExtraShape() const;
    void DrawWall(CInterfaceDC& dc, int side, int n, bool backwards);
};
