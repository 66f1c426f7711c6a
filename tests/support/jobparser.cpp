/*
 * Reads a job of ';'-separated commands into segments in mm. A position in steps, the absolute or
 * relative mode, pen state, depth and speed carry from command to command, and each move adds a
 * segment from the old position to the new one. Every non-empty command is kept in order; known
 * commands with bad arguments are also listed as malformed and change neither the position nor the
 * mode. Points turns the segments back into a polyline, sampling circles and arcs.
 */
#include "tests/support/jobparser.h"

#include "platform/ansicodec.h"

#include <QtMath>
#include <QStringList>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace vm::test {
namespace {

// Blank arguments give an empty list, not a failure. Any part that is not a number fails the whole
// list, so "10,,5" and "10,x" are both rejected.
std::optional<std::vector<double>> Numbers(QStringView args)
{
    std::vector<double> values;
    if (args.trimmed().isEmpty())
        return values;
    for (QStringView part : args.split(u',')) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

// Positive degrees turn counterclockwise in a y-up frame; callers pass a negative angle to turn
// clockwise.
QPointF Rotate(QPointF p, QPointF centre, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF d = p - centre;
    return centre + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

} // namespace

JobPath ParseJob(const QByteArray& ansiBytes, const JobScale& scale)
{
    QByteArray bytes = ansiBytes;
    // Drops one trailing NUL byte before decoding; the text overload strips any further ones.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return ParseJob(AnsiCodec::Decode(bytes), scale);
}

JobPath ParseJob(const QString& text, const JobScale& scale)
{
    JobPath path;
    bool relative = false;
    bool penDown = false;
    QPointF pos; // steps
    double depth = 0.0;
    int speed = 0;
    const double k = scale.xyStepsPerMm;

    auto add = [&](JobSegment::Kind kind, QPointF to) {
        JobSegment s;
        s.kind = kind;
        s.from = pos / k;
        s.to = to / k;
        s.depth = depth;
        s.speed = speed;
        path.segments.push_back(s);
        pos = to;
    };

    QString job = text;
    while (job.endsWith(QChar(0)))
        job.chop(1);
    static const QStringList known = {u"IN"_s, u"PA"_s, u"PR"_s, u"PU"_s, u"PD"_s, u"CI"_s, u"AA"_s, u"VS"_s, u"!PZ"_s};
    for (QStringView raw : QStringView(job).split(u';')) {
        const QStringView cmd = raw.trimmed();
        if (cmd.isEmpty())
            continue;
        path.commands.append(cmd.toString());
        // Heads are two letters, or three for '!' commands, so "PD10,0" splits into "PD" and
        // "10,0". Unknown heads are kept in commands but otherwise ignored.
        const QStringView head = cmd.startsWith(u'!') ? cmd.left(3) : cmd.left(2);
        if (!known.contains(head))
            continue;
        const std::optional<std::vector<double>> n = Numbers(cmd.mid(head.size()));
        if (!n) {
            path.malformed.append(cmd.toString());
            continue;
        }
        const std::vector<double>& v = *n;
        if (head == u"IN") {
            relative = false;
            penDown = false;
        } else if (head == u"PA" || head == u"PR" || head == u"PU" || head == u"PD") {
            if (head == u"PA" || head == u"PR")
                relative = head == u"PR";
            else
                penDown = head == u"PD";
            // Coordinates come in pairs, and a head with no numbers, such as "PD", only changes
            // mode or pen. In relative mode each pair adds to the position before it: from
            // (100,100), "PR;PD10,0,0,5" draws to (110,100) and then to (110,105).
            if (v.size() % 2 != 0) {
                path.malformed.append(cmd.toString());
                continue;
            }
            for (size_t i = 0; i + 1 < v.size(); i += 2) {
                const QPointF p(v[i], v[i + 1]);
                add(penDown ? JobSegment::Kind::Line : JobSegment::Kind::Travel, relative ? pos + p : p);
            }
        } else if (head == u"CI") {
            if (v.size() != 1) {
                path.malformed.append(cmd.toString());
                continue;
            }
            // The current position is the centre. The segment runs from it to the rim point one
            // radius along +x, and that point becomes the new position.
            const QPointF centre = pos;
            add(JobSegment::Kind::Circle, centre + QPointF(v[0], 0));
            path.segments.back().centre = centre / k;
            path.segments.back().radius = v[0] / k;
        } else if (head == u"AA") {
            if (v.size() != 3) {
                path.malformed.append(cmd.toString());
                continue;
            }
            const QPointF centre(v[0], v[1]);
            // The machine turns clockwise (y up), the way the key outlines run.
            add(JobSegment::Kind::Arc, Rotate(pos, centre, -v[2]));
            path.segments.back().centre = centre / k;
            path.segments.back().sweepDegrees = v[2];
        } else if (head == u"!PZ") {
            // Depth is divided by the z scale, not the xy one.
            if (v.size() == 1)
                depth = v[0] / scale.zStepsPerMm;
            else
                path.malformed.append(cmd.toString());
        } else if (head == u"VS") {
            if (v.size() == 1)
                speed = static_cast<int>(v[0]);
            else
                path.malformed.append(cmd.toString());
        }
    }
    return path;
}

// Consecutive equal points are pushed once. A circle starts at centre plus |radius| along x,
// without the line from its centre, and takes ceil(360 / stepDegrees) steps, e.g. 36 for 10
// degrees. An arc gets ceil(|sweep| / stepDegrees) − 1 inner points before its end, so a 90-degree
// sweep at 10 degrees adds 8.
std::vector<QPointF> JobPath::Points(bool withTravel, double stepDegrees) const
{
    std::vector<QPointF> points;
    auto push = [&](QPointF p) {
        if (points.empty() || points.back() != p)
            points.push_back(p);
    };
    for (const JobSegment& s : segments) {
        if (s.kind == JobSegment::Kind::Travel && !withTravel)
            continue;
        if (s.kind == JobSegment::Kind::Circle) {
            const QPointF start = s.centre + QPointF(std::abs(s.radius), 0);
            push(start);
            const int steps = std::max(1, static_cast<int>(std::ceil(360.0 / stepDegrees)));
            for (int i = 1; i <= steps; ++i)
                push(Rotate(start, s.centre, 360.0 * i / steps));
        } else {
            push(s.from);
        }
        if (s.kind == JobSegment::Kind::Arc) {
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(s.sweepDegrees) / stepDegrees)));
            for (int i = 1; i < steps; ++i)
                push(Rotate(s.from, s.centre, -s.sweepDegrees * i / steps));
        }
        push(s.to);
    }
    return points;
}

} // namespace vm::test
