#pragma once
// The job texts of dimple keys and tubular keys on machine models 2 and 3:
// one text whose cutter path the key draws once (it makes its own depth
// passes).

#include <QString>

class CKey;

namespace vm {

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
// What the operator is told of the first origin the machine cannot be sent
// (checked as a typed length is); empty when all can.
QString DimpleOriginsRefusal(const DimpleJobOrigins& origins);

// The whole job texts; empty when the key draws no cutter path (a pass step
// that is not above 0) or an origin is refused, so that nothing half-made is
// sent.
QString BuildDimpleJob(CKey& key, const DimpleJobOptions& options, const DimpleJobOrigins& origins);
QString BuildTubularJob(CKey& key, const DimpleJobOptions& options);

} // namespace vm
