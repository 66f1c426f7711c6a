#pragma once
// Type 7, "TIBBE": notches across the blade, cut one depth level at a time
// while the operator turns the key to each level's angle.

#include "keymodel/keydepthpass.h"

class CKeyTibbe : public CKeyDepthPass {
public:
    CKeyTibbe();
    ~CKeyTibbe() override;

    // Drawn with the tip at x = 0 and the head towards negative x, whatever
    // the alignment.
    void DrawBlade(CInterfaceDC& dc) override;
    void DrawDepthLines(CInterfaceDC& dc) override;
    // The cuts come from the depth passes only: nothing, and false.
    bool DrawCutPath(CInterfaceDC& dc) override;
    // The base texts, always stacked above the blade.
    void DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int side) override;
    // Every cut whose depth number rounds to the level.
    int MakeDepthPass(CInterfaceDC& dc, int level) override;

    // The blade width the outline shows: 5 mm when the key has none.
    double OutlineWidth() const;
    // The blade's outline in the pen selected, the tip at x = 0: the step
    // along each edge, the narrow part ending at x = narrowEnd, the shank's
    // edges running on to x = headX.
    void DrawOutline(CInterfaceDC& dc, double narrowEnd, double headX) const;

private:
    int Cuts() const;
};
