#pragma once
// Reads a job text back into the path the machine would follow, in
// millimetres, so tests and tools can check what a job cuts.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vm::test {

struct JobScale {
    double xyStepsPerMm = 50.0;  // 100 for the tubular path
    double zStepsPerMm = 200.0;  // 160 on machine models 0 and 1
};

struct JobSegment {
    enum class Kind { Travel, Line, Arc, Circle };
    Kind kind = Kind::Travel;
    QPointF from; // mm
    QPointF to;   // mm; a circle ends where the job builders count it: centre + (radius, 0)
    QPointF centre;
    double radius = 0.0;       // circle, mm (signed as sent)
    double sweepDegrees = 0.0; // arc, in the machine's direction: clockwise with y up
    double depth = 0.0;        // mm, from the last "!PZ"
    int speed = 0;             // the last "VS"
};

struct JobPath {
    std::vector<JobSegment> segments;
    QStringList commands;  // every command in order, without its ";"
    QStringList malformed; // commands whose numbers could not be read
    bool ok() const { return malformed.isEmpty(); }

    // The path as a polyline of points, arcs and circles in steps of at most
    // stepDegrees, pen-up travel included when withTravel.
    std::vector<QPointF> Points(bool withTravel = false, double stepDegrees = 5.0) const;
};

// Commands are split at ";"; white space and a trailing zero byte are ignored.
// PA/PR choose absolute or relative coordinates, PU/PD with or without
// coordinates move with the pen up or down, CI draws a circle around the
// current point, AA an arc around a centre, "!PZ" sets the depth and VS the
// speed. Other commands are kept in commands only.
JobPath ParseJob(const QString& text, const JobScale& scale = {});
JobPath ParseJob(const QByteArray& ansiBytes, const JobScale& scale = {});

} // namespace vm::test
