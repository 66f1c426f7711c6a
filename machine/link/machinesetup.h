#pragma once
// The rules of the machine setup without widgets: what is loaded and
// stored, how the port box finds the stored port, what the model radios do,
// and the port test.

#include "machine/link/machinesettings.h"

#include <QString>
#include <QStringList>

namespace vm {

// The three values the launcher loads into the setup and stores on OK.
struct MachineSetupValues {
    QString port;
    int portType = PortSerialOrUsb;
    int model = ModelK3;
};
MachineSetupValues LoadMachineSetup();
void StoreMachineSetup(const MachineSetupValues& values);

// The port box's own search: the first entry that begins with the text,
// ignoring case, or -1. A stored "COM1" finds "COM10" when that comes
// first. An empty text finds nothing, so an emptied port stays unselected.
int FindPortEntry(const QStringList& entries, const QString& text);

// The port test: the machine beeps on the port it is connected to. Nothing
// is read back. True when the transmission was started.
inline constexpr char kPortTestText[] = "!BP1;";
QString PortTestName(const QString& port); // upper case, ':' appended when it has none
bool SendPortTest(const QString& port);

// What choosing a model does to the port-type radios. The serial/USB radio
// cannot be chosen with model 2, which always sends as over Bluetooth.
struct ModelRadioEffect {
    bool serialEnabled = true;
    int portType = 0;
    bool countsClick = false; // towards revealing the hidden model
};
// The operator clicked the model's radio.
ModelRadioEffect ModelClicked(int model);
// The setup opens with this stored model (0 to 3).
ModelRadioEffect ModelAtOpening(int model);

// Clicks that reveal the hidden controls: the model radios' clicks reveal
// the hidden model; clicks on the background, counted over the whole run of
// the program, reveal the SD scramble switch and the machine parameters.
inline constexpr int kRevealModelClicks = 5;
inline constexpr int kRevealServiceClicks = 5;

// Why OK is refused, in the build's language, or empty when it is not.
QString SetupRefusal(const MachineSetupValues& values);

} // namespace vm
