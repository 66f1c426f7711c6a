#pragma once
// Type 4, "Laser(Outside)": a track milled along the edges of the blade.

#include "keymodel/key.h"

class CKeyLaserOutside : public CKey {
public:
    CKeyLaserOutside();
    ~CKeyLaserOutside() override;
};
