#pragma once
// The desktop program's deployment dialogs in the services table: the
// handheld's update and installation, the SD card's upgrade and erasure.

namespace vm {

struct DesktopServices;

void AddDeploymentDialogs(DesktopServices& services);

} // namespace vm
