#pragma once
// Type 0, "Flat(Dbl)": flat blade with cuts on both edges.

#include "keymodel/key.h"

class CKeyBitDouble : public CKey {
public:
    CKeyBitDouble();
    ~CKeyBitDouble() override;
};
