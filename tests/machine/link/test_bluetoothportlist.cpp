/*
 * Checks CBluetoothPortList against injected sources: a list of active serial drivers and a list
 * of configured Bluetooth ports. SourcesScope installs the sources for one test, and its
 * destructor passes an empty value to SetBluetoothPortSources.
 */
#include "machine/link/bluetoothportlist.h"

#include <gtest/gtest.h>

using namespace vm;

namespace {

struct SourcesScope {
    explicit SourcesScope(BluetoothPortSources sources) { SetBluetoothPortSources(std::move(sources)); }
    ~SourcesScope() { SetBluetoothPortSources({}); }
};

} // namespace

TEST(BluetoothPortList, ActiveBluetoothDriversThenBoundPortsListedTwiceWhenInBoth)
{
    // Only drivers whose name starts with upper-case "COM" and whose friendly name contains
    // "bluetooth" in any case are kept, with the name upper-cased. Configured ports with a name
    // follow with ":" appended, and nameless ones are skipped. COM5 is in both lists, so it is
    // listed twice.
    SourcesScope scope({
        [] {
            return QList<ActiveSerialDriver>{
                {"COM5:", QString("Generic Bluetooth Serial")},
                {"COM6:", QString("my bluetooth modem")}, // any case
                {"COM7:", QString("USB Serial Port")},   // not Bluetooth
                {"COM8:", std::nullopt},                  // no friendly name
                {"LPT1:", QString("Bluetooth printer")},  // not a COM port
                {"com4:", QString("Bluetooth")},          // the name test is exact
            };
        },
        [] { return QList<ConfiguredBluetoothPort>{QString("COM5"), std::nullopt, QString("COM9")}; },
    });
    CBluetoothPortList list;
    ASSERT_EQ(list.Enumerate(), 4);
    EXPECT_EQ(list.PortNames(), (QStringList{"COM5:", "COM6:", "COM5:", "COM9:"}));
    EXPECT_EQ(list.GetAt(0).friendlyName, "GENERIC BLUETOOTH SERIAL");
    EXPECT_EQ(list.GetAt(1).friendlyName, "MY BLUETOOTH MODEM");
    EXPECT_EQ(list.GetAt(2).friendlyName, "Bluetooth");
    // A second enumeration starts again.
    EXPECT_EQ(list.Enumerate(), 4);
}

TEST(BluetoothPortList, EmptySourcesGiveAnEmptyList)
{
    SourcesScope scope({[] { return QList<ActiveSerialDriver>{}; }, [] { return QList<ConfiguredBluetoothPort>{}; }});
    CBluetoothPortList list;
    // An entry added by hand is dropped, because Enumerate rebuilds the list.
    list.Add({"COM1:", "X"});
    EXPECT_EQ(list.Enumerate(), 0);
    EXPECT_TRUE(list.PortNames().isEmpty());
}
