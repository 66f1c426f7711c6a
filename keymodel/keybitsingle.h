#pragma once
// Type 1, "Flat(Sgl)": flat blade with cuts on one edge.

#include "keymodel/key.h"

class CKeyBitSingle : public CKey {
public:
    CKeyBitSingle();
    ~CKeyBitSingle() override;
};
