#pragma once
// The alias table of the serial ports is kept in the profile: section
// "SerialPorts", one key "COM<n>" per device, its value the device path.

#include "platform/portresolver.h"

namespace vm {

class Profile;

PortResolver LoadPortResolver(const Profile& profile);
// Adds the resolver's entries to the profile (entries are never dropped, so
// a device keeps its number when it comes back).
void SavePortAliases(Profile& profile, const PortResolver& resolver);

} // namespace vm
