#pragma once
// The serial link to the machine. Every text leaves through SendToMachine:
// one transmission is the text in the ANSI code page followed by exactly one
// zero byte, written by a transmit thread of its own.

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

// The busy flag: the identifier of the transmit thread that should run, 0
// when none does. Clearing it (or replacing it) asks a running thread to stop
// at its next long pause, or while a write waits for the machine to take it.
extern std::atomic<std::uint32_t> TransmitThreadId;

// Hands the text to a new transmit thread and returns at once: true when the
// thread was started, false when the operator chose to keep a running
// transmission (or there is no application object). Failures on the port are
// shown by the thread. Runs on the user-interface thread.
bool SendToMachine(QString port, QString text);

namespace vm {

// The port name as SendToMachine sends to it: "COM3" becomes "COM3:",
// ports from 10 up "\\.\COM12" on the desktop; a name without "COM" becomes
// "COM1:" ("COM6:" on the handheld); a device path passes through.
QString NormalisePortName(const QString& port);

// The port as the flat and laser jobs hand it over: upper-cased; a device
// path of this system keeps its case.
QString FlatJobPortName(const QString& port);

// The handheld's Bluetooth serial ports in list order; SendToMachine takes
// the last one when it is given no port.
using BluetoothPortLister = std::function<QStringList()>;
void SetBluetoothPortLister(BluetoothPortLister lister);

// What the operator is told when a transmission breaks off: what happened
// on the port (it went away, or the machine stopped taking data) after how
// many of the text's bytes, and what that means for the machine and the blank.
enum class TransmissionFailure { PortLost, MachineStopped };
QString TransmissionFailureText(TransmissionFailure failure, const QString& port, qint64 sent, qint64 total);

// The copy of the last job: "velmor_nc.txt" in the user's runtime folder.
QString LastJobCopyPath();

// Transmit threads whose thread objects still exist.
int RunningTransmitThreads();

} // namespace vm
