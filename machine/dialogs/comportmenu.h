#pragma once
// The key database's port menu: COM1 to COM8. A choice stores the port in
// the form "COM<n>:", clears the cut command's port confirmation and beeps
// the machine on that port; the check mark follows the stored port.

namespace vm {

class CmdUI;
class CommandTarget;

enum : int { ID_COM_PORT_FIRST = 32819, ID_COM_PORT_LAST = 32826 };

void OnComPort(int command);
void OnUpdateComPort(CmdUI& ui);

// Binds both handlers for the whole range on the key database dialog.
void BindComPortMenu(CommandTarget& target);

} // namespace vm
