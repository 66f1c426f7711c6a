#pragma once
// The records dialogs' part of the services table.

namespace vm {

struct DesktopServices;

// Fills the table's records dialogs: the customer book, the groups and the
// reference tables.
void AddRecordsDialogs(DesktopServices& services);

} // namespace vm
