#pragma once
// Type 3, "Laser(Sgl)": a single-sided laser track.

#include "keymodel/key.h"

class CKeyLaserSingle : public CKey {
public:
    CKeyLaserSingle();
    ~CKeyLaserSingle() override;

    // The record; then a stopper depth of 0 becomes 1.0 in the object, in
    // either direction (the file keeps what was written).
    void Serialize(CKeyArchive& ar) override;
};
