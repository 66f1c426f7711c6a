#pragma once
// Type 3, "Laser(Sgl)": a track milled into the face along one edge; its
// inner boundary follows the bitting, a depth value being measured from that
// side's own edge.

#include "keymodel/key.h"

class CKeyLaserSingle : public CKey {
public:
    CKeyLaserSingle();
    ~CKeyLaserSingle() override;

    // The record; then a stopper depth of 0 becomes 1.0 in the object, in
    // either direction (the file keeps what was written).
    void Serialize(CKeyArchive& ar) override;

    // Side mode 0 draws side A, side mode 1 side B, any other nothing.
    void DrawBlade(CInterfaceDC& dc) override;
    // False, and nothing drawn, when the pass step is not above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;
};
