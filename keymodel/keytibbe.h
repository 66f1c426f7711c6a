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

private:
    int Cuts() const;
    // The blade width the outline shows: 5 mm when the key has none.
    double OutlineWidth() const;
};
