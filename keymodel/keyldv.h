#pragma once
// Type 9, "LDV": cut in two steps, the second after the key is turned over
// with every depth number mirrored (b becomes n - b + 1). A depth here is
// the distance of a cut's bottom from the key's centre line, so a larger
// value is a shallower cut.

#include "keymodel/key.h"

class CKeyLDV : public CKey {
public:
    CKeyLDV();
    ~CKeyLDV() override;

    // The bitting text for a key code: per code character the mirrored
    // depth, then the coded one. Empty when the code is not accepted.
    QString TranslateKeyCode(const QString& code) const override;
    bool HasSecondStep() const override;

    void DrawThumbnail(CInterfaceDC& dc, int left, int top, int right, int bottom) override;
    // Both half-profiles: the bitting above, the mirrored bitting below.
    void DrawBlade(CInterfaceDC& dc) override;
    // Strokes across the whole blade, level by level. Always false, as the
    // wizard expects; a pass step not above 0 draws nothing.
    bool DrawCutPath(CInterfaceDC& dc) override;
    // Label, position and number above the blade and the mirrored ones
    // below it, whether or not the interface draws dimensions.
    void DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int side) override;

private:
    int Cuts() const;
    // The larger of the first and the last depth; only with depths.
    double OuterDepth() const;
};
