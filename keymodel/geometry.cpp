#include "keymodel/geometry.h"

#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>

int MachineRound(double v)
{
    return vm::SaturateToInt(v + 0.5);
}

double ArcSweepDegrees(CPointD start, CPointD end, CPointD centre)
{
    if (start.x == end.x && start.y == end.y)
        return 0.0;
    const double ux = start.x - centre.x, uy = start.y - centre.y;
    const double vx = end.x - centre.x, vy = end.y - centre.y;
    double lu = std::sqrt(ux * ux + uy * uy);
    double lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0.0)
        lu = 1.0;
    if (lv == 0.0)
        lv = 1.0;
    // Rounding can push the cosine just outside [-1, 1]; acos would give NaN.
    const double c = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 57.29577951308232;
}
