/*
 * Checks how millimetre values become the whole numbers the editor's fields show: hundredths go
 * there and back exactly, and ToEditorUnits rounds halves away from zero, saturates huge values at
 * the int maximum and maps NaN to zero.
 */
#include "keyeditor/editorunits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(EditorUnits, HundredthsRoundTripTwoDecimals)
{
    // Every value with two decimals comes back as itself through the field.
    for (int v = -3000; v <= 3000; ++v) {
        // Dividing by 100.0 gives the nearest double, such as 0.29, which ToHundredths must still
        // map back to 29.
        const double mm = v / 100.0;
        ASSERT_EQ(vm::ToHundredths(mm), v) << mm;
        ASSERT_EQ(vm::FromHundredths(vm::ToHundredths(mm)), mm) << mm;
    }
}

TEST(EditorUnits, RoundsHalvesAwayFromZeroAndSaturates)
{
    const struct {
        double value;
        double scale;
        int expected;
    } cases[] = {
        {0.29, 100, 29}, {2.346, 100, 235}, {0.004, 100, 0}, {-0.1, 100, -10}, {-0.157, 100, -16},
        {90.0, 10, 900}, {22.56, 10, 226},  {1e300, 100, std::numeric_limits<int>::max()},
        {std::nan(""), 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vm::ToEditorUnits(c.value, c.scale), c.expected) << c.value;
}
