#pragma once
// Type 2, "Laser(Inside Dbl)": a track milled into both faces of the blade.

#include "keymodel/key.h"

class CKeyLaserInside : public CKey {
public:
    CKeyLaserInside();
    ~CKeyLaserInside() override;
};
