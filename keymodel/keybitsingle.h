#pragma once
// Type 1, "Flat(Sgl)": flat blade with cuts on one edge. The cut edge is
// side A in side mode 0 and side B in side mode 1; other modes draw nothing.

#include "keymodel/key.h"

class CKeyBitSingle : public CKey {
public:
    CKeyBitSingle();
    ~CKeyBitSingle() override;

    void DrawBlade(CInterfaceDC& dc) override;
    void DrawDepthLines(CInterfaceDC& dc) override;
    bool DrawCutPath(CInterfaceDC& dc) override;
    void DrawDepthRuler(CInterfaceDC& dc, double xMm, int side) override;

private:
    // The cuts sit this far off the base rule's y: the back is w2 wide.
    double CutShift() const { return (m_dBladeWidth2 - m_dBladeWidth) / 2; }
};
