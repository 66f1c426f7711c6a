/*
 * Loads and stores the setup's port, port type and model through the settings table with the
 * launcher's defaults. It also holds the setup's rules without widgets: finding the stored port in
 * the port box, what a model radio does to the port-type radios when clicked and at opening, the
 * beep test on a port, and why OK is refused.
 */
#include "machine/link/machinesetup.h"

#include "machine/link/machinesettings.h"
#include "machine/link/transmit.h"
#include "framework/messagetexts.h"

namespace vm {

MachineSetupValues LoadMachineSetup()
{
    MachineSetupValues v;
    v.portType = ReadSettingInt(setting::PortType, ReadSite::Launcher);
    v.port = ReadSettingText(setting::Port, ReadSite::Launcher);
    v.model = ReadSettingInt(setting::Model, ReadSite::Launcher);
    return v;
}

// Only writes. Nothing is checked here, because SetupRefusal is a separate step.
void StoreMachineSetup(const MachineSetupValues& values)
{
    WriteSetting(setting::Port, values.port);
    WriteSetting(setting::Model, values.model);
    WriteSetting(setting::PortType, values.portType);
}

int FindPortEntry(const QStringList& entries, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString PortTestName(const QString& port)
{
    // "com3" becomes "COM3:", while "COM3:" stays as it is.
    QString name = port.toUpper();
    if (!name.contains(u':'))
        name += u':';
    return name;
}

bool SendPortTest(const QString& port)
{
    return SendToMachine(PortTestName(port), QString::fromLatin1(kPortTestText));
}

ModelRadioEffect ModelClicked(int model)
{
    switch (model) {
    case ModelK5: return {true, PortSerialOrUsb, false};
    case ModelK2: return {true, PortBluetooth, false};
    case ModelK3: return {false, PortBluetooth, true};
    case ModelK46: return {true, PortBluetooth, true};
    // Any other value, ModelNone included, leaves serial enabled, port type 0 (Bluetooth) and no
    // click counted.
    default: return {};
    }
}

ModelRadioEffect ModelAtOpening(int model)
{
    // Opening with a model always preselects Bluetooth; only the operator's
    // choice of the serial radio or of model 0 stores the serial port type.
    ModelRadioEffect e = ModelClicked(model);
    e.portType = PortBluetooth;
    return e;
}

QString SetupRefusal(const MachineSetupValues& values)
{
    // The port is checked first, so with neither chosen only the missing port is reported.
    if (values.port.isEmpty())
        return msg::Text(msg::kNoPortChosen);
    if (values.model == ModelNone)
        return msg::Text(msg::kNoModelChosen);
    return {};
}

} // namespace vm
