#pragma once
// Type 9, "LDV": a two-step cut with key-code translation.

#include "keymodel/key.h"

class CKeyLDV : public CKey {
public:
    CKeyLDV();
    ~CKeyLDV() override;
};
