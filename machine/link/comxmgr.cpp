/*
 * Lists the desktop's serial devices from Qt or a test source, numbers them through the profile's
 * alias table and sorts them by number. CCOMxMgr turns that listing into three parallel lists of
 * port names, display texts and descriptions that match index for index. Each enumeration may
 * assign new alias numbers and saves them to the profile. TheCOMxMgr builds its list once, on
 * first use, so later device changes show only after an explicit EnumeratePorts.
 */
#include "machine/link/comxmgr.h"

#include "framework/profile.h"
#include "machine/link/portaliases.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace vm {
namespace {

// The USB-serial adapter that the machine comes with.
constexpr int kAdapterVendorId = 0x067B;

SerialDeviceSource g_source;

QList<SerialDevice> SystemDevices()
{
    QList<SerialDevice> devices;
    // A device without a USB vendor id gets -1, which never equals the adapter's id.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append({info.systemLocation(), info.description(),
                        info.hasVendorIdentifier() ? int(info.vendorIdentifier()) : -1});
    return devices;
}

bool IsAdapter(const SerialPortListing& port)
{
    // Either the description, compared case-insensitively, or the vendor id is enough, so an
    // adapter is still found when only one of them is reported.
    return port.description.toUpper().contains(QLatin1String("PROLIFIC USB-TO-SERIAL")) ||
           port.vendorId == kAdapterVendorId;
}

} // namespace

void SetSerialDeviceSource(SerialDeviceSource source) { g_source = std::move(source); }

} // namespace vm

bool EnumerateSerialPorts(QList<SerialPortListing>& ports)
{
    ports.clear();
    QList<vm::SerialDevice> devices = vm::g_source ? vm::g_source() : vm::SystemDevices();
    if (devices.isEmpty())
        return false;
    // Devices are numbered in a fixed order, so a first run numbers them as
    // the system lists its ports.
    std::sort(devices.begin(), devices.end(),
              [](const vm::SerialDevice& a, const vm::SerialDevice& b) { return a.systemLocation < b.systemLocation; });

    vm::Profile& profile = vm::Profile::App();
    vm::PortResolver resolver = vm::LoadPortResolver(profile);
    for (const vm::SerialDevice& d : devices)
        ports.append({resolver.NumberOf(d.systemLocation), d.description, d.vendorId, d.systemLocation});
    vm::SavePortAliases(profile, resolver);

    // The sort is stable, so ports that resolve to the same number keep their location order.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const SerialPortListing& a, const SerialPortListing& b) { return a.number < b.number; });
    return true;
}

CCOMxMgr::CCOMxMgr() { EnumeratePorts(); }

void CCOMxMgr::EnumeratePorts()
{
    m_portNames.clear();
    m_displayTexts.clear();
    m_descriptions.clear();
    QList<SerialPortListing> ports;
    if (!EnumerateSerialPorts(ports))
        return;
    int adapters = 0;
    for (const SerialPortListing& port : ports) {
        const QString name = QStringLiteral("COM%1").arg(port.number);
        QString kind;
        QString text;
        if (vm::IsAdapter(port)) {
            ++adapters;
            kind = QStringLiteral("USB");
            // Adapters are counted from 1 in port-number order: the first adapter, on COM3, is
            // shown as "QUINTAR Series - #1\r\n\t(COM3)".
            text = QStringLiteral("QUINTAR Series - #%1\r\n\t(%2)").arg(adapters).arg(name);
        } else {
            kind = port.description;
            text = name;
        }
        m_portNames.append(name);
        m_displayTexts.append(u'[' + kind + QStringLiteral("] ") + text);
        const bool bluetooth = port.device.startsWith(QLatin1String("/dev/rfcomm"));
        m_descriptions.append(port.description.isEmpty() && bluetooth ? QStringLiteral("Bluetooth")
                                                                      : port.description);
    }
}

CCOMxMgr& TheCOMxMgr()
{
    static CCOMxMgr list;
    return list;
}
