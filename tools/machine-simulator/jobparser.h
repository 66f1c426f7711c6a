#pragma once
// Reads a machine job text back into the path it describes, so tests can
// check geometry instead of characters. Understands the plotter subset the
// machine interface writes (PA, PR, PU, PD, CI, AA, VS) and the depth
// command !PZ; every other command is kept in the command list only.

#include "keymodel/geometry.h"

#include <QPoint>
#include <QString>
#include <vector>

namespace vm::test {

// How machine steps map back to the drawing's millimetres: the scale, origin
// and factors the job's drawing interface had.
struct MachineFrame {
    double scale = 50.0;
    QPoint origin{0, 0};
    double factorX = 1.0;
    double factorY = 1.0;

    CPointD ToMm(QPoint steps) const;
    double LengthToMm(int steps) const { return steps / scale; }
};

struct JobSegment {
    enum Kind { Line, Circle, Arc };
    Kind kind = Line;
    // Line: the pen was down (the cutter cuts) or up (a travel move).
    bool penDown = false;
    // Line: end points; Circle: both the pen, on the circle; Arc: start and
    // end.
    QPoint from;
    QPoint to;
    QPoint centre;     // Circle, Arc
    int radius = 0;    // Circle, in steps, as written (may be negative)
    double sweep = 0;  // Arc, degrees, counter-clockwise in machine steps
    int feed = -1;     // the last VS value, -1 before any
    int depth = 0;     // the last !PZ value
    // The same in the drawing's millimetres.
    CPointD fromMm;
    CPointD toMm;
    CPointD centreMm;
    double radiusMm = 0;  // Circle: the radius, never negative
    double sweepMm = 0;  // Arc: the sweep as it turns in millimetres
};

struct ParsedJob {
    std::vector<JobSegment> segments;
    // Every command in order, without its ";" ("PA", "PU50,100", "!PZ-400").
    std::vector<QString> commands;
    // Empty when the whole text was understood.
    QString error;
    QPoint last;  // machine position after the text, in steps

    bool Ok() const { return error.isEmpty(); }
    std::vector<JobSegment> Cuts() const;
    // The cutter's positions in mm along every line and arc, pen down only,
    // sampled no further apart than the given step.
    std::vector<CPointD> CutterCentres(double stepMm) const;
};

ParsedJob ParseJobText(const QString& text, const MachineFrame& frame = {});

} // namespace vm::test
