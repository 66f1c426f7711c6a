/*
 * Tests how PortResolver reads COM port names and maps them to device paths. PortNumber takes any
 * case, an optional "\\.\" prefix and one trailing colon, and answers 0 for anything else.
 * DevicePath looks a number up among the aliases and passes other names through. NumberOf gives
 * each new device a number and keeps it.
 */
#include "platform/portresolver.h"

#include <gtest/gtest.h>

using vm::PortResolver;

// 0 means "not a port", so COM0, a number too long to fit, a space, a suffix and a prefix all land
// there.
TEST(PortResolver, NumbersOnlyComFollowedByDigits)
{
    const std::pair<const char*, int> cases[] = {
        {"COM7", 7},  {"com7", 7},   {"COM7:", 7}, {"\\\\.\\COM12", 12}, {"\\\\.\\COM12:", 12},
        {"COM", 0},   {"LPT1", 0},   {"COM3A", 0}, {"XCOM3", 0},         {"COM 3", 0},
        {"COM0", 0},  {"", 0},       {"COM99999999999", 0},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(PortResolver::PortNumber(QString::fromLatin1(name)), number) << name;
}

TEST(PortResolver, AliasesDevicePathsAndUnknownPorts)
{
    PortResolver r({{3, "/dev/ttyUSB0"}, {12, "/dev/rfcomm0"}});
    EXPECT_EQ(r.DevicePath("COM3:"), "/dev/ttyUSB0");
    EXPECT_EQ(r.DevicePath("\\\\.\\COM12"), "/dev/rfcomm0");
    // A name that is not a COM name is passed through unchanged.
    EXPECT_EQ(r.DevicePath("/dev/pts/4"), "/dev/pts/4");
    EXPECT_EQ(r.DevicePath("COM4:"), "");
    // A COM number with no alias gives an empty path, even COM1.
    EXPECT_EQ(r.DevicePath("COM1:"), "");
}

TEST(PortResolver, NewDevicesNumberedAsAPcNumbersPorts)
{
    PortResolver r;
    EXPECT_EQ(r.NumberOf("/dev/ttyUSB0"), 3); // COM1 and COM2 stay for the built-in ports
    EXPECT_EQ(r.NumberOf("/dev/ttyS0"), 1);
    EXPECT_EQ(r.NumberOf("/dev/ttyS1"), 2);
    // rfcomm0 takes 4, the lowest free number from 3 up, because ttyUSB0 already holds 3.
    EXPECT_EQ(r.NumberOf("/dev/rfcomm0"), 4);
    EXPECT_EQ(r.NumberOf("/dev/ttyS2"), 5); // COM3 is taken
    EXPECT_EQ(r.NumberOf("/dev/ttyUSB0"), 3); // known devices keep their numbers
    EXPECT_EQ(r.DevicePath("COM5"), "/dev/ttyS2");
    // Five devices, one alias each: asking again for ttyUSB0 added no second entry.
    EXPECT_EQ(r.Aliases().size(), 5u);
}

TEST(PortResolver, AllDigits)
{
    EXPECT_TRUE(IsAllDigits("0123"));
    // An empty string counts as not all digits.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits(" 12"));
}
