#pragma once
// Type 5, "Laser(Inside Sgl)": one track milled inside the blade.

#include "keymodel/key.h"

class CKeyLaserRoute : public CKey {
public:
    CKeyLaserRoute();
    ~CKeyLaserRoute() override;
};
