#pragma once
// The cut flows of dimple keys and tubular keys on machine models 2 and 3:
// the options come from the dimple cut options, the operator sees the key in
// the preview, and the job text goes to the machine.

#include "machine/jobs/dimplejob.h"

#include <QString>
#include <functional>

class CKey;

namespace vm {

class Dialog;

// Hands a job to the machine (SendToMachine in the programs).
using JobSender = std::function<bool(const QString& port, const QString& text)>;
JobSender MachineSender();

// The cut flows with the port the operator confirmed. `owner` is the key
// database dialog: it owns the options and the preview and, once the job is
// sent and the machine had its two seconds, its bitting input (1013) gets
// the focus and it is repainted. True when a job was handed to the sender.
bool CutDimpleKey(Dialog& owner, CKey& key, const QString& port, const JobSender& send = MachineSender());
bool CutTubularKey(Dialog& owner, CKey& key, const QString& port, const JobSender& send = MachineSender());

} // namespace vm
