#pragma once
// The handheld's list of the serial ports that lead over Bluetooth, from two
// sources: active serial drivers whose name says Bluetooth, and the serial
// ports bound to Bluetooth devices. A port in both is listed twice. Each user
// builds its own list when it needs one; nothing is cached.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vm {

// An active serial driver: its port name and, when it can be read, the
// friendly name of its device.
struct ActiveSerialDriver {
    QString name; // "COM5:"
    std::optional<QString> friendlyName;
};
// A serial port bound to a Bluetooth device: its port, when it has one.
using ConfiguredBluetoothPort = std::optional<QString>; // "COM7"

struct BluetoothPortSources {
    std::function<QList<ActiveSerialDriver>()> activeDrivers;
    std::function<QList<ConfiguredBluetoothPort>()> configuredPorts;
};

// Replaces the system's sources (tests); empty members restore them.
void SetBluetoothPortSources(BluetoothPortSources sources);

// The system's sources: every listed serial device as "COM<n>:" with its
// description, and every bound Bluetooth serial device (/dev/rfcomm<k>) as
// "COM<n>", numbered through the port alias table.
QList<ActiveSerialDriver> SystemActiveSerialDrivers();
QList<ConfiguredBluetoothPort> SystemConfiguredBluetoothPorts();

// Makes an empty port name in SendToMachine take the last port of a freshly
// built list (the handheld program does this at start).
void UseBluetoothPortListForTransmission();

} // namespace vm

struct BLUETOOTH_PORT_ENTRY {
    QString portName;     // as the port is opened, "COM5:"
    QString friendlyName; // upper case, or "Bluetooth"
};

class CBluetoothPortList {
public:
    // Clears the list and fills it from both sources; returns the count.
    int Enumerate();
    // Appends the ports bound to Bluetooth devices.
    void AddBluetoothSerialPorts();

    void Add(const BLUETOOTH_PORT_ENTRY& entry) { m_entries.append(entry); }
    void RemoveAll() { m_entries.clear(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const BLUETOOTH_PORT_ENTRY& GetAt(int i) const { return m_entries.at(i); }
    QStringList PortNames() const;
    QStringList FriendlyNames() const;

private:
    QList<BLUETOOTH_PORT_ENTRY> m_entries;
};
