#pragma once
// Type 7, "TIBBE": notches across the blade, cut one depth level at a time.

#include "keymodel/key.h"

class CKeyTibbe : public CKey {
public:
    CKeyTibbe();
    ~CKeyTibbe() override;
};
