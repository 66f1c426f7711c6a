#pragma once
// Type 5, "Laser(Inside Sgl)": one groove of constant width milled into the
// face; its wall follows the bitting. In side mode 3 both sides' cuts lie
// along the one groove, side A's on one wall and side B's on the other.

#include "keymodel/key.h"

#include <vector>

class CKeyLaserRoute : public CKey {
public:
    CKeyLaserRoute();
    ~CKeyLaserRoute() override;

    // Side mode 3: the characters go to the two sides in turn, the side that
    // comes first along the blade first; values beyond a side's cuts are
    // dropped. Other side modes read the text as every key does.
    void SetCode(const QString& text) override;
    QString BittingText() const override;
    // Side mode 3 on the desktop: the machine reports side A's values, then
    // side B's; they are interleaved in the order of SetCode.
    QString ConvertDecodedCode(const QString& text) const override;

    // Side modes 0, 1 and 3; any other draws nothing.
    void DrawBlade(CInterfaceDC& dc) override;
    // False, and nothing drawn, for another side mode or a pass step not
    // above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;

    // One cut of the groove's first wall.
    struct Cut {
        double x = 0.0;      // centre along the blade
        double width = 0.0;
        double y = 0.0;      // the first wall; the other lies at y + sign * groove width
        double bitting = 0.0;
        int side = 'A';
        int index = 0;       // in its side's tables
    };
    // Side modes 0, 1 and 3: the cuts along the groove in the order of x,
    // and the sign of the groove's first wall (+1 when it is side A's, -1
    // for side B's).
    std::vector<Cut> GrooveCuts(double* sign) const;

private:
    // The side that comes first along the blade in side mode 3.
    int FirstSide() const;
};
