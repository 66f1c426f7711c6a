#pragma once
// Type 8, "Tubular": pin holes on a circle at the end of a round key. The
// base fields carry tubular meanings: blade width = outer diameter,
// thickness = wall thickness, cutting depth = depth of the pin circle,
// positions of side A = pin angles in degrees.

#include "keymodel/key.h"

class CKeyTubular : public CKey {
public:
    CKeyTubular();
    ~CKeyTubular() override;
};
