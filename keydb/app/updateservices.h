#pragma once
// The launcher's key-data recovery, update check and sync-software
// installer, as the deployment library provides them.

namespace vm {

struct DesktopServices;

void RegisterUpdateServices(DesktopServices& services);

} // namespace vm
