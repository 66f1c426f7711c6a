#pragma once
// The customer book and the tables in the desktop program: the launcher's
// dialogs in the program's table, and the main window and document mailbox
// they reach through their host.

namespace vm {

struct DesktopServices;

// Fills the table's records dialogs and sets up the records host.
void InstallDesktopRecords(DesktopServices& services);

} // namespace vm
