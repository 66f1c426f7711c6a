#pragma once
// Holds a job's cutter against the shape its key must have: replays the
// job text in machine steps, moves a disc of the cutter's radius along
// every line, circle and arc it cuts, and reports how far the disc enters
// the blade past its walls, which floors it never reaches, whether it cuts
// below a floor, and where it ends. Knows nothing of how the key draws its
// path.

#include "tools/machine-simulator/jobparser.h"
#include "tests/support/keyshape.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vm::test {

struct PathLimits {
    double cutterRadius = 1.0;
    // How far, in mm, the cutter may reach past a wall, stay short of a
    // floor, or end away from where the key says.
    double tolerance = 0.02;
    // The same for depths, in the unit of the key's depths (mm).
    double depthTolerance = 0.005;
    // Depth steps ("!PZ") per mm of the key's depths: the job's scale times
    // its depth factor. 0 when the job's depths are the job's own (the flat
    // and laser passes), not the key's.
    double depthStepsPerMm = 0.0;
};

struct PathReport {
    QString error;                // the text could not be read
    int cuts = 0;                 // cutting lines, circles and arcs
    double deepest = -1e300;      // how far the disc reaches past a wall, mm
    CPointD deepestAt;            // the cutter's centre there, mm
    double belowFloor = -1e300;   // how far it cuts below a floor
    CPointD belowFloorAt;
    QStringList unreached;        // floors it never reaches
    QStringList unreachable;      // floors no cutter of this size can reach
    std::optional<CPointD> end;   // where its last cutting move ends, mm
    std::optional<double> endMiss;

    bool Ok(const PathLimits& limits) const;
    QString Describe() const;
};

// The job text as the machine receives it, read in the given frame (the
// origin, scale and factors its drawing interface had).
PathReport CheckCutterPath(const QString& text, const MachineFrame& frame, const KeyShape& shape,
                           const PathLimits& limits);

// Where a line to the point in mm leaves the machine, by the machine
// interface's rounding rule (add 0.5, truncate toward zero; once for the
// millimetres, again for the factor), in steps.
QPoint LineSteps(CPointD mm, const MachineFrame& frame);

} // namespace vm::test
