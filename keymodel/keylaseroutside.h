#pragma once
// Type 4, "Laser(Outside)": a track milled into the face from each edge
// inwards. A depth value is the blade width left at the cut, as on flat keys.

#include "keymodel/key.h"

#include <vector>

class CKeyLaserOutside : public CKey {
public:
    CKeyLaserOutside();
    ~CKeyLaserOutside() override;

    void DrawBlade(CInterfaceDC& dc) override;
    // False, and nothing drawn, when the pass step is not above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;

private:
    // One side's cuts, with the extra cut towards the tip when the last cut
    // is deeper than the middle depth: working values, the key's own tables
    // stay as they are.
    struct Track {
        std::vector<double> position, width, bitting;
    };
    Track MakeTrack(int side, int n) const;
};
