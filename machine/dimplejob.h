#pragma once
// The jobs of dimple keys and tubular keys on machine models 2 and 3: the
// options come from the dimple cut options, the operator sees the key in the
// preview, and one job text whose cutter path the key draws once (it makes
// its own depth passes) goes to the machine.

#include <QString>
#include <functional>

class CKey;

namespace vm {

class Dialog;

// What the options and the preview chose.
struct DimpleJobOptions {
    int speedIndex = 0;  // 0-based
    QString pitch;       // pass step, the number at its start
    QString cutter;      // cutter diameter, the number at its start
    bool autoSense = false;
    bool cutTip = false; // the preview's cut-tip flag
};

// The MACHINING values the dimple job reads, as texts (the number at their
// start counts); the defaults are this job's.
struct DimpleJobOrigins {
    QString orgX6 = QStringLiteral("39.");
    QString orgX7 = QStringLiteral("12.");
    QString orgY = QStringLiteral("0");
    QString depthCalibration = QStringLiteral("0.0");
};
DimpleJobOrigins ReadDimpleJobOrigins();

// The whole job texts; empty when the key draws no cutter path (a pass step
// that is not above 0), so that nothing half-made is sent.
QString BuildDimpleJob(CKey& key, const DimpleJobOptions& options, const DimpleJobOrigins& origins);
QString BuildTubularJob(CKey& key, const DimpleJobOptions& options);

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
