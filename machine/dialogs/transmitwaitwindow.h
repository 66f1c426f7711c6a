#pragma once
// The wait window of dialog 236 as the transmissions' progress: the serial
// link has no widgets of its own, so the user interface hands it this one.

namespace vm {

// Makes the wait window the default progress of every transmission.
void InstallTransmitWaitWindow();

} // namespace vm
