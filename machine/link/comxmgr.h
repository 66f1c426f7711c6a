#pragma once
// The desktop program's list of serial ports: each a "COM%d" name, numbered
// through the port alias table, with the text the machine setup shows.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vm {

// One serial device as the system lists it.
struct SerialDevice {
    QString systemLocation; // "/dev/ttyUSB0"
    QString description;
    int vendorId = -1; // USB vendor, -1 when none
};
using SerialDeviceSource = std::function<QList<SerialDevice>()>;

// Replaces the system's device list (tests); an empty function restores it.
void SetSerialDeviceSource(SerialDeviceSource source);

} // namespace vm

// One listed port: its number and its device.
struct SerialPortListing {
    int number = 0;
    QString description;
    int vendorId = -1;
    QString device; // "/dev/ttyUSB0"
};

// The system's serial ports, numbered through the alias table in the profile
// (new devices get new numbers, which are stored), in the order of their
// numbers. False when the system lists none.
bool EnumerateSerialPorts(QList<SerialPortListing>& ports);

class CCOMxMgr {
public:
    // Lists the ports at once.
    CCOMxMgr();

    // Rebuilds the list.
    void EnumeratePorts();

    int GetCount() const { return static_cast<int>(m_portNames.size()); }
    // "COM3"
    const QStringList& PortNames() const { return m_portNames; }
    // "[USB] QUINTAR Series - #1\r\n\t(COM3)" for the machine's USB adapter,
    // "[description] COM4" for any other port.
    const QStringList& DisplayTexts() const { return m_displayTexts; }
    // What the operator tells the ports apart by: the adapter's product,
    // "Bluetooth" for a port bound to a Bluetooth device, or nothing.
    const QStringList& Descriptions() const { return m_descriptions; }

private:
    QStringList m_portNames;
    QStringList m_displayTexts;
    QStringList m_descriptions;
};

// The program's one list, built at its first use.
CCOMxMgr& TheCOMxMgr();
