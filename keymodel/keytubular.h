#pragma once
// Type 8, "Tubular": pin holes on a circle at the end of a round key. The
// base fields carry tubular meanings: blade width = outer diameter,
// thickness = wall thickness, cutting depth = depth of the pin circle,
// positions of side A = pin angles in degrees.

#include "keymodel/keydepthpass.h"

class CKeyTubular : public CKeyDepthPass {
public:
    CKeyTubular();
    ~CKeyTubular() override;

    // The job places the key by its own origin.
    double GetBladeLength() const override;
    // Its command writes the labels' codes as numbers.
    QString CommandLabels() const override;
    // Enlarges the interface's scale by 1.2 first, for the cut path too.
    void DrawBlade(CInterfaceDC& dc) override;
    void DrawStopMarks(CInterfaceDC& dc) override;
    // Every pin, level by level. False, and nothing drawn, when the pass
    // step is not above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;
    // The pins are cut through the cut path: nothing, and 0.
    int MakeDepthPass(CInterfaceDC& dc, int level) override;

    // Pins and depths as far as the arrays reach.
    int Pins() const;
    int Depths() const;
};
