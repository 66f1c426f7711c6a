#pragma once
// The language builds' part of the desktop services table.

namespace vm {

struct DesktopServices;

// Fills the start-up steps and the language dialog of the table.
void AddLanguageServices(DesktopServices& services);

} // namespace vm
