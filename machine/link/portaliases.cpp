/*
 * Moves the serial port alias table between the profile and a PortResolver. Loading keeps only
 * well-formed keys whose value is a device path; saving writes back only what differs.
 */
#include "machine/link/portaliases.h"

#include "framework/profile.h"
#include "machine/link/machinesettings.h"

namespace vm {
namespace {
const QString kSection = QString::fromLatin1(setting::SerialPortsSection);
}

PortResolver LoadPortResolver(const Profile& profile)
{
    PortResolver::AliasTable table;
    for (const QString& key : profile.Keys(kSection)) {
        const int number = PortResolver::PortNumber(key);
        const QString device = profile.GetString(kSection, key, {}).trimmed();
        // Only "COM" and digits name a port; a hand-written "COM3:" does not.
        if (number > 0 && key.size() > 3 && IsAllDigits(key.mid(3)) && PortResolver::IsDevicePath(device))
            table.emplace(number, device);
    }
    return PortResolver(std::move(table));
}

void SavePortAliases(Profile& profile, const PortResolver& resolver)
{
    for (const auto& [number, device] : resolver.Aliases()) {
        const QString key = QStringLiteral("COM%1").arg(number);
        // Comparing first leaves an unchanged entry unwritten.
        if (profile.GetString(kSection, key, {}) != device)
            profile.WriteString(kSection, key, device);
    }
}

} // namespace vm
