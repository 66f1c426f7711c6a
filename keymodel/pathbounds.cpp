/*
 * Decides, before any cutter path is built, whether walking the key's largest length in pass steps
 * stays finite and small. Every length field of the key, the cutter diameter and, for dimple keys,
 * their per-row tables feed one Longest accumulator. The longest length divided by the step is
 * then compared with kMaxPathSteps.
 */
#include "keymodel/pathbounds.h"

#include "keymodel/key.h"
#include "keymodel/keydimple.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {
namespace {

// The largest length seen; infinity once one is no number or out of bounds.
class Longest {
public:
    void Add(double mm)
    {
        const double size = std::abs(mm);
        // Once the value is infinity, std::max keeps it there, so no later valid length can undo a
        // NaN or an oversized entry.
        m_value = std::isfinite(size) && size <= kMaxKeyLengthMm ? std::max(m_value, size)
                                                                 : std::numeric_limits<double>::infinity();
    }
    template <typename Range>
    void AddAll(const Range& values)
    {
        for (const double v : values)
            Add(v);
    }
    double Value() const { return m_value; }

private:
    double m_value = 0.0;
};

} // namespace

bool IsPathBounded(const CKey& key, double passStep, double cutterDiameter)
{
    // The negated tests also reject a NaN step or diameter, as well as a zero or negative step.
    if (!(passStep > 0) || !(cutterDiameter >= 0))
        return false;
    Longest longest;
    longest.Add(cutterDiameter);
    longest.AddAll(key.m_dPositionA);
    longest.AddAll(key.m_dPositionB);
    longest.AddAll(key.m_dWidthA);
    longest.AddAll(key.m_dWidthB);
    longest.AddAll(key.m_dDepthA);
    longest.AddAll(key.m_dDepthB);
    longest.AddAll(key.m_dExtraShape);
    for (const double v : {key.m_dBladeWidth, key.m_dBladeWidth2, key.m_dThickness, key.m_dThickness2,
                           key.m_dThickness3, key.m_dCuttingDepth, key.m_dGrooveWidth, key.m_dTipOpening,
                           key.m_dLaserSingleValue, key.m_dStopperDepth, key.m_dTipDistance, key.m_dExtraCutDepth,
                           key.m_dExtraCutLength})
        longest.Add(v);
    // Only dimple keys carry row tables, and the cast adds them just for those.
    if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key)) {
        longest.AddAll(dimple->m_dRowY);
        for (size_t r = 0; r < CKeyDimple::kMaxRows; ++r) {
            longest.AddAll(dimple->m_dDimplePos[r]);
            longest.AddAll(dimple->m_dDimpleDiameter[r]);
            longest.AddAll(dimple->m_dDimpleLength[r]);
            longest.AddAll(dimple->m_dRowDepth[r]);
        }
    }
    // A 1000 mm length at a step of 0.01 gives exactly 100000 and passes, while a step of 0.009
    // gives about 111111 and fails. An infinite value always fails.
    return longest.Value() / passStep <= kMaxPathSteps;
}

} // namespace vm
