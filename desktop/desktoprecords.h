#pragma once
// The customer book and the tables in the desktop program: the launcher's
// dialogs in the program's table, and the main window and document mailbox
// they reach through their host.

namespace vm {

struct DesktopServices;

// Fills the table's records dialogs (AddRecordsDialogs), and the records
// host of the desktop program.
void InstallDesktopRecords(DesktopServices& services);

} // namespace vm
