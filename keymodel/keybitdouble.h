#pragma once
// Type 0, "Flat(Dbl)": flat blade with cuts on both edges.

#include "keymodel/key.h"

class CKeyBitDouble : public CKey {
public:
    CKeyBitDouble();
    ~CKeyBitDouble() override;

    void DrawBlade(CInterfaceDC& dc) override;
    // Side A, then side B unless the side mode is 0; the tip cut last.
    bool DrawCutPath(CInterfaceDC& dc) override;
};
