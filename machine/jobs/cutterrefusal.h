#pragma once
// The cutters the cut options offer, and what the operator is told when the
// chosen one cannot cut the key within its walls.

#include <QString>

#include <vector>

class CKey;

namespace vm {

// The cutters (mm) of the flat, track and tubular options, and of the
// dimple and LDV options.
std::vector<double> FlatOptionCutters();
std::vector<double> DimpleOptionCutters();

// Empty when the cutter fits the key at the pass step; otherwise the
// message naming the cutter, the key and the narrowest place, with the
// largest of the offered cutters that fits, when one does; for a key whose
// cut positions were never entered, the message that says so.
QString CutterRefusal(CKey& key, double cutter, double passStep, const std::vector<double>& offered);

} // namespace vm
