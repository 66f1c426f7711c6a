#pragma once
// The key types that are cut one depth level at a time (Tibbe and tubular)
// share one further operation after the base ones: the pass of one level.

#include "keymodel/key.h"

class CKeyDepthPass : public CKey {
public:
    ~CKeyDepthPass() override;

    // Draws the cuts of one depth level (a depth number) and returns 0.
    virtual int MakeDepthPass(CInterfaceDC& dc, int level) = 0;
};
