#pragma once
// The decode reply reader: after a decode request it listens on the serial
// port for the machine's answer "!RB" ... ";" and hands the bitting text, or
// why there is none, to the key database dialog through DecodeReply and the
// dialog's timer 3.

#include "machine/link/decodereply.h"
#include "machine/link/decodestate.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace vm {
class Dialog;
}

// The key database dialog that started the decode: the reader starts its
// timer 3 and repaints it. Touched on the user-interface thread only.
extern QPointer<vm::Dialog> DecodeTargetDialog;

// The reader's body, on its own thread: the device behind the stored port
// (empty when there is none). Ends with 1.
int DecodeReplyThread(const QString& devicePath);

namespace vm {

// The bitting text in an answer of the machine: what follows "!RB" up to the
// first ";" after it; nothing when either is missing or when that is not one
// or more digits.
std::optional<QString> DecodedBitting(const QString& reply);

// What the operator is told when a decode brings no bitting: that the key
// could not be read, and why.
QString DecodeFailureText(DecodeOutcome outcome);

// Starts a reader on the stored port ("MACHINING"/"PORT", "COM1", on the
// handheld "COM6") and marks it in DecodeReaderActive. Runs on the
// user-interface thread.
void StartDecodeReader();

// Reader threads whose thread objects still exist.
int RunningDecodeReaders();

// The longest a reader listens after a request, in whole seconds rounded
// up: its first wait, then every read waiting out its time-outs.
int DecodeWaitSeconds();

} // namespace vm
