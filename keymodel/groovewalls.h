#pragma once
// The two walls of a groove of constant width whose first wall follows a
// profile and whose second runs a groove width across from it. A run of
// the cutter along such a groove meets both walls: the corner shifts that
// keep it off one wall can carry it into the other where the profile
// climbs steeply. The walls here keep every run clear of both.

#include "keymodel/geometry.h"

#include <vector>

namespace vm {

class GrooveWalls {
public:
    // first: the first wall's corners along the blade; the material lies on
    // the -side side of it (side is +1 or -1), the second wall lies
    // groove width further towards +side with its material beyond it.
    GrooveWalls(const std::vector<CPointD>& first, double side, double grooveWidth, double radius);

    // The run with every point where the cutter would enter a wall moved
    // across the groove until it clears both walls; where the groove is
    // narrower than the cutter, to where it enters both equally deep. The
    // parts of the run that clear both walls stay as they are.
    std::vector<CPointD> Kept(const std::vector<CPointD>& run) const;

private:
    // Each wall turned so that its material lies below it and the groove
    // above: the first wall's y times side, the second's negated as well.
    struct Wall {
        std::vector<CPointD> profile;
    };
    // The lowest centre the wall lets the cutter have at x (turned as the
    // wall is), or -infinity where the wall is out of reach.
    double Envelope(const Wall& wall, double x) const;
    // How far the cutter's centre at p is from the wall, less than 0 inside
    // its material; distances beyond the radius count only as clear.
    double Clearance(const Wall& wall, CPointD p) const;
    // In the groove's frame (y times side).
    bool Clears(CPointD q) const;
    bool Clears(CPointD qa, CPointD qb) const;
    CPointD Kept(CPointD q) const;
    // Adds the kept points from a to b (kept at keptA and keptB) to out, no
    // further apart than the step the run is followed in.
    void Follow(CPointD a, CPointD b, CPointD keptA, CPointD keptB, int depth, std::vector<CPointD>& out) const;

    double m_side;
    double m_radius;
    Wall m_first, m_second;
};

} // namespace vm
