/*
 * Checks how NormalisePortName turns a port name into the name that is opened in each edition, and
 * how FlatJobPortName prepares it beforehand. On the desktops COM3 and COM9 gain one colon, while
 * COM10, COM12 and COM15 become "\\.\COMn" with their colons dropped; the handheld always gives
 * "COMn:". An empty name, or one without an upper-case "COM", falls back to COM1: on the desktop
 * and COM6: on the handheld, and a device path passes through unchanged.
 */
#include "machine/link/transmit.h"
#include "platform/edition.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    vm::Edition edition;
    const char* given;
    const char* sent;
};

TEST(PortName, NormalisedAsEachEditionNamesItsPorts)
{
    const NameCase cases[] = {
        {vm::Edition::Desktop, "COM3", "COM3:"},
        {vm::Edition::Desktop, "COM3:", "COM3:"},
        {vm::Edition::Desktop, "COM9", "COM9:"},
        {vm::Edition::Desktop, "COM10", "\\\\.\\COM10"},
        {vm::Edition::Desktop, "COM10:", "\\\\.\\COM10"},
        {vm::Edition::Desktop, "COM12::", "\\\\.\\COM12"},
        {vm::Edition::Desktop, "", "COM1:"},
        {vm::Edition::Desktop, "com3", "COM1:"}, // the search for "COM" minds the case
        {vm::Edition::Desktop, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {vm::Edition::SecondDesktop, "COM15", "\\\\.\\COM15"},
        {vm::Edition::Handheld, "COM3", "COM3:"},
        {vm::Edition::Handheld, "COM10", "COM10:"},
        {vm::Edition::Handheld, "COM10:", "COM10:"},
        {vm::Edition::Handheld, "", "COM6:"},
        {vm::Edition::Handheld, "com3", "COM6:"},
        {vm::Edition::Handheld, "/dev/rfcomm0", "/dev/rfcomm0"},
    };
    for (const NameCase& c : cases) {
        // The scope sets the row's edition and gives the old one back at the end of each pass.
        vm::EditionScope edition(c.edition);
        EXPECT_EQ(vm::NormalisePortName(QString::fromLatin1(c.given)), QString::fromLatin1(c.sent))
            << "given \"" << c.given << "\" in edition " << int(c.edition);
    }
}

// The flat and laser jobs hand the port over upper-cased, so that a name
// typed in lower case still finds "COM"; a device path is a file name.
TEST(PortName, TheFlatJobsHandOverTheNameUpperCased)
{
    const struct {
        const char* given;
        const char* handed;
        const char* sent;
    } cases[] = {
        {"com3", "COM3", "COM3:"},
        {"Com12:", "COM12:", "\\\\.\\COM12"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/rfcomm0", "/dev/rfcomm0", "/dev/rfcomm0"},
    };
    vm::EditionScope edition(vm::Edition::Desktop);
    for (const auto& c : cases) {
        // Only COM names are upper-cased and device paths keep their case; "Com12:", for example,
        // is handed over as "COM12:" and then sent as "\\.\COM12".
        const QString handed = vm::FlatJobPortName(QString::fromLatin1(c.given));
        EXPECT_EQ(handed, QString::fromLatin1(c.handed)) << c.given;
        EXPECT_EQ(vm::NormalisePortName(handed), QString::fromLatin1(c.sent)) << c.given;
    }
}

} // namespace
