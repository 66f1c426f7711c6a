#pragma once
// What the handheld's main menu opens from the other parts of the program:
// the customer book and the tables (which leave the main menu screen as it
// is) and the language builds.

namespace vm {
struct DesktopServices;
}

namespace handheld {

void InstallHandheldServices(vm::DesktopServices& services);

} // namespace handheld
