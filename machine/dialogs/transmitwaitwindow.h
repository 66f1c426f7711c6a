#pragma once
// The wait window of dialog 236 as the transmissions' progress: the serial
// link has no widgets of its own, so the user interface hands it this one.

#include <QString>
#include <QtGlobal>

namespace vm {

// The wait window's line in block mode: "1024 of 5120 bytes sent, next in 57 s".
QString TransmitProgressLine(qint64 sent, qint64 total, int pauseLeftSeconds);

// Makes the wait window the default progress of every transmission.
void InstallTransmitWaitWindow();

} // namespace vm
