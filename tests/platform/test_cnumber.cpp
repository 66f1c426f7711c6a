/*
 * Checks that number parsing reads only a leading C-locale number and saturates, and that
 * formatting ignores the user's locale and is never cut short.
 */
#include "platform/cnumber.h"
#include "tests/support/localescope.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

TEST(CNumber, LeadingNumberRule)
{
    // "3,5" stops at the comma because the decimal point is always '.', and text with no leading
    // number gives 0.
    const struct { const char* in; double out; } cases[] = {
        {"2.0mm", 2.0}, {"  1.25mm", 1.25}, {"-0.5", -0.5}, {"", 0.0}, {"mm", 0.0},
        {"3,5", 3.0}, {"1e2x", 100.0}, {".5", 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(vm::CAtof(QString::fromLatin1(c.in)), c.out) << c.in;
        EXPECT_DOUBLE_EQ(vm::CAtof(c.in), c.out) << c.in;
    }
    EXPECT_EQ(vm::CAtoi(u"42abc"), 42);
    EXPECT_EQ(vm::CAtoi(u"x"), 0);
    // A value too large for int saturates to INT_MAX.
    EXPECT_EQ(vm::CAtoi(u"99999999999"), INT_MAX);
}

TEST(CNumber, FormatAndParseIgnoreUserLocale)
{
    vm::test::CommaLocaleScope locale;
    ASSERT_TRUE(locale.Active());
    EXPECT_EQ(vm::CFormat("%g;%.2fmm", 45.5, 2.0), "45.5;2.00mm");
    EXPECT_EQ(vm::CFormat("%g", 12.3456789), "12.3457");
    EXPECT_DOUBLE_EQ(vm::CAtof(u"2.5mm"), 2.5);
}

TEST(CNumber, LongTextsAreWholeAndSaturation)
{
    const std::string s = vm::CFormatStd("%0300d", 7);
    EXPECT_EQ(s.size(), 300u);
    EXPECT_EQ(s.back(), '7');
    EXPECT_EQ(vm::SaturateToInt(std::nan("")), 0);
    EXPECT_EQ(vm::SaturateToInt(1e300), INT_MAX);
    EXPECT_EQ(vm::SaturateToInt(-1e300), INT_MIN);
    // NaN becomes 0, other values truncate toward zero, and out-of-range values clamp.
    EXPECT_EQ(vm::SaturateToInt(-2.7), -2);
}
