/*
 * Checks CCOMxMgr on devices from an injected source. It gives each device a COM number, builds
 * display texts and descriptions, and stores the numbers in the profile, where LoadPortResolver
 * maps COM names back to device paths. The fixture points the profile at a temporary file and
 * resets the device source after each test.
 */
#include "framework/profile.h"
#include "machine/link/comxmgr.h"
#include "machine/link/portaliases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PortList : public ::testing::Test {
protected:
    void SetUp() override { vm::Profile::UseFile(m_dir.filePath("profile.ini")); }
    void TearDown() override { vm::SetSerialDeviceSource({}); }
    void Devices(QList<vm::SerialDevice> devices)
    {
        vm::SetSerialDeviceSource([devices] { return devices; });
    }
    QTemporaryDir m_dir;
};

TEST_F(PortList, NamesAndTextsOfAdaptersAndOtherPorts)
{
    // /dev/ttyS0 becomes COM1. The other devices are numbered from COM3 in path order: ttyACM0,
    // ttyUSB0, ttyUSB1. Both adapters, one matched by vendor 0x067B and one by description, get
    // the QUINTAR text with a CRLF and a tab before the port.
    Devices({
        {"/dev/ttyUSB1", "USB-Serial Controller", 0x067B}, // known by its vendor
        {"/dev/ttyS0", "ttyS0", -1},
        {"/dev/ttyUSB0", "Prolific USB-to-Serial Comm Port", -1}, // known by its description
        {"/dev/ttyACM0", "Arduino Uno", 0x2341},
    });
    CCOMxMgr list;
    EXPECT_EQ(list.PortNames(), (QStringList{"COM1", "COM3", "COM4", "COM5"}));
    EXPECT_EQ(list.DisplayTexts(), (QStringList{
                                       "[ttyS0] COM1",
                                       "[Arduino Uno] COM3",
                                       "[USB] QUINTAR Series - #1\r\n\t(COM4)",
                                       "[USB] QUINTAR Series - #2\r\n\t(COM5)",
                                   }));
    // The numbers are kept, so the transmit thread finds the devices again.
    const vm::PortResolver resolver = vm::LoadPortResolver(vm::Profile::App());
    EXPECT_EQ(resolver.DevicePath("COM4:"), "/dev/ttyUSB0");
    EXPECT_EQ(resolver.DevicePath("COM1:"), "/dev/ttyS0");
}

TEST_F(PortList, DescriptionsTellThePortsApart)
{
    Devices({
        {"/dev/ttyUSB0", "USB-Serial Controller", 0x067B},
        {"/dev/rfcomm0", "", -1},
        {"/dev/ttyS0", "", -1},
        {"/dev/rfcomm1", "Machine link", -1},
    });
    CCOMxMgr list;
    EXPECT_EQ(list.PortNames(), (QStringList{"COM1", "COM3", "COM4", "COM5"}));
    // A device with an empty description under /dev/rfcomm is shown as "Bluetooth". ttyS0 keeps an
    // empty one.
    EXPECT_EQ(list.Descriptions(), (QStringList{"", "Bluetooth", "Machine link", "USB-Serial Controller"}));
}

TEST_F(PortList, RefreshDropsGoneDevicesAndKeepsNumbers)
{
    Devices({{"/dev/ttyUSB0", "a", -1}, {"/dev/ttyUSB1", "b", -1}});
    CCOMxMgr list;
    EXPECT_EQ(list.PortNames(), (QStringList{"COM3", "COM4"}));

    // ttyUSB1 keeps COM4, and the new rfcomm0 gets COM5 rather than the freed COM3.
    Devices({{"/dev/ttyUSB1", "b", -1}, {"/dev/rfcomm0", "c", -1}});
    list.EnumeratePorts();
    EXPECT_EQ(list.PortNames(), (QStringList{"COM4", "COM5"}));
    EXPECT_EQ(list.DisplayTexts(), (QStringList{"[b] COM4", "[c] COM5"}));

    Devices({});
    list.EnumeratePorts();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(PortList, HandWrittenAliasesNeedComAndDigits)
{
    vm::Profile& p = vm::Profile::App();
    p.WriteString("SerialPorts", "com7", "/dev/pts/7");
    p.WriteString("SerialPorts", "COM", "/dev/pts/1");
    p.WriteString("SerialPorts", "LPT1", "/dev/pts/2");
    p.WriteString("SerialPorts", "COM3A", "/dev/pts/3");
    p.WriteString("SerialPorts", "COM8", "not a device");
    const vm::PortResolver resolver = vm::LoadPortResolver(p);
    // Of the five entries only "com7" survives. The "COM" prefix matches in any case but needs
    // digits after it, and the value "not a device" is refused.
    EXPECT_EQ(resolver.Aliases(), (vm::PortResolver::AliasTable{{7, "/dev/pts/7"}}));

    // A device named by hand keeps its number when the list meets it.
    Devices({{"/dev/pts/7", "simulator", -1}});
    CCOMxMgr list;
    EXPECT_EQ(list.PortNames(), (QStringList{"COM7"}));
}

} // namespace
