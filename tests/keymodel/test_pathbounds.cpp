// Cutter paths of keys whose numbers no key has.
#include "keymodel/camdc.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/pathbounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A key of four cuts as a file might hold it.
std::unique_ptr<CKey> FourCutKey(int type)
{
    // Builds a key of the requested type and gives it four cuts on both sides, filling the values
    // the path bounds check reads.
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    key->m_nCutCount = 4;
    key->m_nDepthCount = 4;
    key->m_dBladeWidth = 8.0;
    key->m_dThickness = 2.5;
    // Both sides get the same values: positions 3, 6, 9 and 12 mm, depths 0.5, 0.8, 1.1 and 1.4,
    // and bittings 1, 2, 3, 1 (i % 3 wraps the fourth cut back to 1).
    for (size_t i = 0; i < 4; ++i) {
        key->m_dPositionA[i] = key->m_dPositionB[i] = 3.0 + 3.0 * double(i);
        key->m_dWidthA[i] = key->m_dWidthB[i] = 1.0;
        key->m_dDepthA[i] = key->m_dDepthB[i] = 0.5 + 0.3 * double(i);
        key->m_dBittingA[i] = key->m_dBittingB[i] = 1.0 + double(i % 3);
    }
    // Only dimple keys get a row. Here it is one row at y = 2 with two 2 mm dimples at 4 and 7 mm,
    // depths 0.5 and 0.8. Other types skip this block.
    if (auto* dimple = dynamic_cast<CKeyDimple*>(key.get())) {
        dimple->m_nRowCount = 1;
        dimple->m_dRowY[0] = 2.0;
        dimple->m_nDimpleCount[0] = 2;
        dimple->m_nRowDepthCount[0] = 2;
        for (size_t j = 0; j < 2; ++j) {
            dimple->m_dDimplePos[0][j] = 4.0 + 3.0 * double(j);
            dimple->m_dDimpleDiameter[0][j] = 2.0;
            dimple->m_dRowDepth[0][j] = 0.5 + 0.3 * double(j);
            dimple->m_dDimpleBitting[0][j] = 1.0 + double(j);
        }
    }
    return key;
}

} // namespace

TEST(PathBounds, KeysOfRealSizeAndStepsThatEnd)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // An empty change leaves the four-cut key as it is, so only the step or cutter decides those
    // cases.
    const struct {
        const char* what;
        std::function<void(CKey&)> change;
        double step, cutter;
        bool bounded;
    } cases[] = {
        {"a real key", {}, 0.5, 2.0, true},
        {"a long step", {}, 50.0, 2.0, true},
        {"no cutter size", {}, 0.5, 0.0, true},
        {"a blade of a thousand kilometres", [](CKey& k) { k.m_dBladeWidth = 1e9; }, 0.5, 2.0, false},
        {"a position that is no number", [](CKey& k) { k.m_dPositionA[2] = std::nan(""); }, 0.5, 2.0, false},
        {"an infinite depth on side B", [](CKey& k) { k.m_dDepthB[19] = -kInf; }, 0.5, 2.0, false},
        {"a tip distance of a kilometre", [](CKey& k) { k.m_dTipDistance = 1e6; }, 0.5, 2.0, false},
        {"a step of 0", {}, 0.0, 2.0, false},
        {"a step that is no number", {}, std::nan(""), 2.0, false},
        {"a step too small for the key", {}, 1e-5, 2.0, false},
        {"a cutter that is no number", {}, 0.5, std::nan(""), false},
        {"a cutter of a kilometre", {}, 0.5, 1e6, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh key, so one case's change never carries into the next.
        std::unique_ptr<CKey> key = FourCutKey(CKey::TypeBitDouble);
        if (c.change)
            c.change(*key);
        EXPECT_EQ(vm::IsPathBounded(*key, c.step, c.cutter), c.bounded) << c.what;
    }
    // A default-built dimple key counts as bounded. A single huge dimple diameter in the last slot
    // of row 4 is then enough to make it unbounded.
    auto dimple = std::make_unique<CKeyDimple>();
    EXPECT_TRUE(vm::IsPathBounded(*dimple, 0.5, 2.0));
    dimple->m_dDimpleDiameter[4][19] = 1e300;
    EXPECT_FALSE(vm::IsPathBounded(*dimple, 0.5, 2.0));
}

// Every type that draws a path walks the key's lengths in passes: without a
// bound these keys would hang the job or the preview, or fill the memory.
TEST(PathBounds, KeysOfNoRealSizeHaveNoPath)
{
    // Tries every type number up to TypeLDV with a normal blade and two blades of no real size.
    for (int type = 0; type <= CKey::TypeLDV; ++type) {
        for (const double blade : {8.0, 1e12, std::numeric_limits<double>::infinity()}) {
            std::unique_ptr<CKey> key = FourCutKey(type);
            key->m_dBladeWidth = blade;
            CCAMDC dc;
            dc.m_dPassStep = 0.5;
            dc.m_dCutterDiameter = 2.0;
            const bool drawn = key->DrawCutPath(dc);
            // The 8 mm blade only runs the path; its result is not checked. The other two blades
            // must return false and leave the output text empty.
            if (blade != 8.0) {
                EXPECT_FALSE(drawn) << "type " << type << " blade " << blade;
                EXPECT_EQ(dc.m_strOutput, QString()) << "type " << type << " blade " << blade;
            }
        }
    }
}
