/*
 * Builds the handheld's Bluetooth port list from two sources, each of which can be replaced
 * through g_sources. The first is active serial drivers, kept only when the name starts with COM
 * and the upper-cased friendly name contains BLUETOOTH. The second is the /dev/rfcomm devices,
 * numbered through the profile's alias table. Enumerate clears the list and refills it on every
 * call, so entries never pile up across calls. The transmission hook builds a new list each time
 * it is asked and returns the list's port names.
 */
#include "machine/link/bluetoothportlist.h"

#include "framework/profile.h"
#include "machine/link/comxmgr.h"
#include "machine/link/portaliases.h"
#include "machine/link/transmit.h"

#include <QDir>

namespace vm {
namespace {

// An empty member falls back to the system source when a list is built, not when the sources are
// set.
BluetoothPortSources g_sources;

} // namespace

void SetBluetoothPortSources(BluetoothPortSources sources) { g_sources = std::move(sources); }

QList<ActiveSerialDriver> SystemActiveSerialDrivers()
{
    QList<ActiveSerialDriver> drivers;
    QList<SerialPortListing> ports;
    if (!EnumerateSerialPorts(ports))
        return drivers;
    for (const SerialPortListing& port : ports)
        drivers.append({QStringLiteral("COM%1:").arg(port.number), port.description});
    return drivers;
}

QList<ConfiguredBluetoothPort> SystemConfiguredBluetoothPorts()
{
    QList<ConfiguredBluetoothPort> ports;
    const QStringList bound = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("rfcomm*")}, QDir::System,
                                                                      QDir::Name);
    if (bound.isEmpty())
        return ports;
    Profile& profile = Profile::App();
    PortResolver resolver = LoadPortResolver(profile);
    // Example: /dev/rfcomm0 resolved to alias number 7 becomes "COM7"; the alias table is saved
    // afterwards, so numbers assigned here are stored in the profile.
    for (const QString& device : bound)
        ports.append(QStringLiteral("COM%1").arg(resolver.NumberOf(QStringLiteral("/dev/") + device)));
    SavePortAliases(profile, resolver);
    return ports;
}

} // namespace vm

void vm::UseBluetoothPortListForTransmission()
{
    SetBluetoothPortLister([] {
        CBluetoothPortList list;
        list.Enumerate();
        return list.PortNames();
    });
}

int CBluetoothPortList::Enumerate()
{
    RemoveAll();
    const QList<vm::ActiveSerialDriver> drivers =
        vm::g_sources.activeDrivers ? vm::g_sources.activeDrivers() : vm::SystemActiveSerialDrivers();
    for (const vm::ActiveSerialDriver& driver : drivers) {
        // A driver without a friendly name reads as an empty name, so it never matches BLUETOOTH
        // and is never added.
        if (!driver.name.startsWith(QStringLiteral("COM")))
            continue;
        const QString friendly = driver.friendlyName.value_or(QString()).toUpper();
        if (friendly.contains(QStringLiteral("BLUETOOTH")))
            Add({driver.name, friendly});
    }
    AddBluetoothSerialPorts();
    return GetCount();
}

void CBluetoothPortList::AddBluetoothSerialPorts()
{
    const QList<vm::ConfiguredBluetoothPort> ports =
        vm::g_sources.configuredPorts ? vm::g_sources.configuredPorts() : vm::SystemConfiguredBluetoothPorts();
    // Ports without a name are skipped; the rest get the ':' that opened port names carry, so
    // "COM7" becomes "COM7:".
    for (const vm::ConfiguredBluetoothPort& port : ports)
        if (port)
            Add({*port + u':', QStringLiteral("Bluetooth")});
}

QStringList CBluetoothPortList::PortNames() const
{
    QStringList names;
    for (const BLUETOOTH_PORT_ENTRY& entry : m_entries)
        names.append(entry.portName);
    return names;
}

QStringList CBluetoothPortList::FriendlyNames() const
{
    QStringList names;
    for (const BLUETOOTH_PORT_ENTRY& entry : m_entries)
        names.append(entry.friendlyName);
    return names;
}
