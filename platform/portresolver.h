#pragma once
// Serial ports keep the names the programs have always used ("COM5:",
// "\\.\COM12"). The resolver maps their numbers to the devices of this
// system through an alias table; a name that is already a device path
// passes through.

#include <QString>
#include <map>

// True when the text is not empty and every character is a decimal digit.
bool IsAllDigits(const QString& text);

namespace vm {

class PortResolver {
public:
    using AliasTable = std::map<int, QString>; // port number -> device path

    explicit PortResolver(AliasTable aliases = {}) : m_aliases(std::move(aliases)) {}

    static bool IsDevicePath(const QString& name) { return name.startsWith(u'/'); }
    // The number of "COM7", "com7", "COM7:" or "\\.\COM7"; 0 for anything else.
    static int PortNumber(const QString& name);

    // The device behind a port name; empty when the number has no device.
    QString DevicePath(const QString& portName) const;

    // The number of a device, giving a new device the next number as a PC
    // does: ttyS<k> keeps COM<k+1> when free (the built-in ports), every
    // other device the lowest free number from 3 up.
    int NumberOf(const QString& devicePath);

    const AliasTable& Aliases() const { return m_aliases; }

private:
    AliasTable m_aliases;
};

} // namespace vm
