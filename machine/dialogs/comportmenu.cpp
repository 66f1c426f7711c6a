/*
 * Maps the eight port commands to port names, command ID_COM_PORT_FIRST + k standing for
 * "COM<k+1>:". Choosing one stores the name, clears the port confirmation and sends the test text
 * there. The update handler checks the item whose name equals the stored port.
 */
#include "machine/dialogs/comportmenu.h"

#include "framework/commands.h"
#include "machine/link/machinesettings.h"
#include "machine/link/machinesetup.h"
#include "machine/link/transmit.h"

namespace vm {
namespace {
// Command 32821 gives "COM3:".
QString MenuPortName(int command) { return QStringLiteral("COM%1:").arg(command - ID_COM_PORT_FIRST + 1); }
} // namespace

void OnComPort(int command)
{
    const QString port = MenuPortName(command);
    WriteSetting(setting::Port, port);
    WriteSetting(setting::PortChecked, 0);
    SendToMachine(port, QString::fromLatin1(kPortTestText));
}

void OnUpdateComPort(CmdUI& ui)
{
    ui.SetCheck(ReadSettingText(setting::Port, ReadSite::KeyDatabase) == MenuPortName(ui.Id()) ? 1 : 0);
}

void BindComPortMenu(CommandTarget& target)
{
    target.OnCommandRange(ID_COM_PORT_FIRST, ID_COM_PORT_LAST, [](int id) { OnComPort(id); });
    target.OnUpdateCommandRange(ID_COM_PORT_FIRST, ID_COM_PORT_LAST, [](CmdUI& ui) { OnUpdateComPort(ui); });
}

} // namespace vm
