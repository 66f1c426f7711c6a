#pragma once
// Whether a key can be cut with a cutter and a pass step without the
// cutter entering a wall the key must keep, and without leaving a floor of
// a cut unreached: the key's own path is drawn in millimetres and held
// against the walls and floors its numbers give. The cut options refuse a
// cutter that does not fit, and every cut flow asks again before it sends.

#include <QString>

#include <optional>
#include <vector>

class CKey;

namespace vm {

// How far past a wall, or short of a floor, a path may go: one machine
// step.
inline constexpr double kCutterFitTolerance = 0.02;

struct CutterFit {
    bool fits = true;
    // How far the cutter enters a wall, or stays short of a floor, in mm, at
    // the narrowest place.
    double miss = 0.0;
    // The narrowest place, as the operator finds it on the key: "A3" (side
    // and cut number), "2-4" (row and dimple), "7" (pin or cut number).
    QString where;
};

// The key with its current bitting, cut with a cutter of the diameter (mm)
// at the pass step (mm).
CutterFit CheckCutterFit(CKey& key, double diameter, double passStep);

// The largest of the diameters that fits the key at the pass step.
std::optional<double> LargestFittingCutter(CKey& key, std::vector<double> diameters, double passStep);

} // namespace vm
