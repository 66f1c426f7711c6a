/*
 * Parses a semicolon-separated plotter job text into line, circle and arc segments, given both in
 * machine steps and in millimetres. ParseJobText walks the commands in order and splits each into
 * a letter mnemonic and its parameters. Its lambdas append segments and move the current position,
 * while absolute or relative mode, pen state, feed and depth carry over from one command to the
 * next. MachineFrame::ToMm converts every point, and ParsedJob then filters out travel moves or
 * samples points along pen-down paths. Only the first error is kept, and parsing goes on after it.
 */
#include "tools/machine-simulator/jobparser.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vm::test {

namespace {

// Refills out with the integers of params and returns false at the first field that is not one.
// Empty params gives true with nothing, as in "PU". An empty field is skipped only when it is
// last, so "10,20," gives {10,20} but "10,,20" fails.
bool ParseInts(QStringView params, std::vector<int>& out)
{
    out.clear();
    if (params.isEmpty())
        return true;
    const auto parts = params.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // An open relative polyline ends with ",": its last field is empty.
        if (parts[i].isEmpty() && i == parts.size() - 1)
            break;
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
        out.push_back(v);
    }
    return true;
}

// The letters of a command: "!" and its letters, or the plotter letters.
qsizetype MnemonicLength(QStringView cmd)
{
    // "!PZ-400" gives 3, "PA10,20" gives 2 and "10,20" gives 0, which the parser treats as bare
    // coordinates.
    qsizetype i = cmd.startsWith(u'!') ? 1 : 0;
    while (i < cmd.size() && cmd[i].isLetter() && cmd[i].isUpper())
        ++i;
    return i;
}

} // namespace

CPointD MachineFrame::ToMm(QPoint steps) const
{
    // A zero factor counts as 1, so this never divides by zero. Steps (150,0) with origin (50,0),
    // factor 1 and scale 50 give 2 mm.
    const double fx = factorX == 0.0 ? 1.0 : factorX;
    const double fy = factorY == 0.0 ? 1.0 : factorY;
    return {(steps.x() - origin.x()) / fx / scale, (steps.y() - origin.y()) / fy / scale};
}

std::vector<JobSegment> ParsedJob::Cuts() const
{
    std::vector<JobSegment> out;
    // Circles and arcs are always pen down, so only travel lines are dropped.
    for (const JobSegment& s : segments)
        if (s.kind != JobSegment::Line || s.penDown)
            out.push_back(s);
    return out;
}

std::vector<CPointD> ParsedJob::CutterCentres(double stepMm) const
{
    std::vector<CPointD> out;
    // A step of zero or less falls back to 0.01 mm, which keeps the sample count finite.
    const double step = stepMm > 0 ? stepMm : 0.01;
    for (const JobSegment& s : segments) {
        if (s.kind == JobSegment::Line) {
            if (!s.penDown)
                continue;
            const double len = std::hypot(s.toMm.x - s.fromMm.x, s.toMm.y - s.fromMm.y);
            // n pieces give n+1 points, both ends included. A 1 mm line at a 0.3 mm step gives
            // ceil(3.33)=4 pieces, 0.25 mm apart. Joined segments repeat their shared point.
            const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
            for (int i = 0; i <= n; ++i) {
                const double f = static_cast<double>(i) / n;
                out.push_back({s.fromMm.x + f * (s.toMm.x - s.fromMm.x), s.fromMm.y + f * (s.toMm.y - s.fromMm.y)});
            }
        } else {
            const CPointD c = s.centreMm;
            const double r = s.kind == JobSegment::Circle
                                 ? s.radiusMm
                                 : std::hypot(s.fromMm.x - c.x, s.fromMm.y - c.y);
            const double a0 = s.kind == JobSegment::Circle ? 0.0 : std::atan2(s.fromMm.y - c.y, s.fromMm.x - c.x);
            const double span = s.kind == JobSegment::Circle ? 2 * M_PI : s.sweepMm * M_PI / 180.0;
            // The arc length |span|·r sets the count. A circle starts at angle 0, an arc at the
            // angle of its start point, and sweepMm already carries any mirroring.
            const int n = std::max(1, static_cast<int>(std::ceil(std::abs(span) * r / step)));
            for (int i = 0; i <= n; ++i) {
                const double a = a0 + span * i / n;
                out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
        }
    }
    return out;
}

ParsedJob ParseJobText(const QString& text, const MachineFrame& frame)
{
    ParsedJob job;
    // The state starts as after IN: absolute, pen up, no feed, depth 0, at step (0,0).
    bool absolute = true;
    bool penDown = false;
    int feed = -1;
    int depth = 0;
    QPoint pos(0, 0);
    std::vector<int> v;

    auto lineTo = [&](QPoint to) {
        JobSegment s;
        s.kind = JobSegment::Line;
        s.penDown = penDown;
        s.from = pos;
        s.to = to;
        s.feed = feed;
        s.depth = depth;
        s.fromMm = frame.ToMm(s.from);
        s.toMm = frame.ToMm(s.to);
        job.segments.push_back(s);
        pos = to;
    };
    auto movePairs = [&](const std::vector<int>& pairs) {
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            const QPoint p(pairs[i], pairs[i + 1]);
            // In relative mode each pair adds to the position after the previous pair, so
            // PR10,0,10,0 from (0,0) ends at (20,0).
            lineTo(absolute ? p : pos + p);
        }
    };

    const QStringList commands = text.split(u';');
    for (qsizetype ci = 0; ci < commands.size(); ++ci) {
        const QString cmd = commands[ci].trimmed();
        if (cmd.isEmpty())
            continue;
        job.commands.push_back(cmd);
        const qsizetype n = MnemonicLength(cmd);
        const QString name = cmd.left(n);
        const QStringView params = QStringView(cmd).mid(n);
        // Keeps only the first error and quotes the whole command.
        auto fail = [&](const char* why) {
            if (job.error.isEmpty())
                job.error = QStringLiteral("%1 in \"%2\"").arg(QLatin1String(why), cmd);
        };

        // The pen and mode change before the pairs move, so "PD10,10" cuts to (10,10). A bare list
        // moves in the current mode.
        if (name.isEmpty() || name == u"PA" || name == u"PR" || name == u"PU" || name == u"PD") {
            if (!ParseInts(params, v) || v.size() % 2 != 0) {
                fail("bad coordinates");
                continue;
            }
            if (name == u"PA")
                absolute = true;
            else if (name == u"PR")
                absolute = false;
            else if (name == u"PU")
                penDown = false;
            else if (name == u"PD")
                penDown = true;
            movePairs(v);
        } else if (name == u"CI") {
            if (!ParseInts(params, v) || v.size() != 1) {
                fail("bad circle");
                continue;
            }
            JobSegment s;
            s.kind = JobSegment::Circle;
            s.penDown = true;
            // The circle runs through the pen, its centre r steps towards -x
            // (a negative radius, as a mirrored X factor writes it, puts it
            // towards +x), and the pen ends where it began: the machine
            // interface's last point after a circle is that end of it.
            s.from = s.to = pos;
            // A pen at (100,0) with CI30 gives the centre (70,0).
            s.centre = pos - QPoint(v[0], 0);
            s.radius = v[0];
            s.feed = feed;
            s.depth = depth;
            s.fromMm = s.toMm = frame.ToMm(pos);
            s.centreMm = frame.ToMm(s.centre);
            s.radiusMm = std::abs(frame.LengthToMm(v[0]));
            job.segments.push_back(s);
        } else if (name == u"AA") {
            const auto parts = params.split(u',');
            bool okx = false, oky = false, oks = false;
            if (parts.size() != 3) {
                fail("bad arc");
                continue;
            }
            // Unlike ParseInts, these fields are not trimmed, and the sweep may be fractional.
            const QPoint c(parts[0].toInt(&okx), parts[1].toInt(&oky));
            const double sweep = parts[2].toDouble(&oks);
            if (!okx || !oky || !oks) {
                fail("bad arc");
                continue;
            }
            JobSegment s;
            s.kind = JobSegment::Arc;
            s.penDown = true;
            s.from = pos;
            s.centre = c;
            s.sweep = sweep;
            // A mirrored frame turns the machine's positive direction round.
            s.sweepMm = (frame.factorX * frame.factorY < 0) ? -sweep : sweep;
            // Rotates the start about the centre by the sweep and rounds to whole steps: start
            // (10,0), centre (0,0) and 90° give (0,10).
            const double a = sweep * M_PI / 180.0;
            const double rx = pos.x() - c.x(), ry = pos.y() - c.y();
            s.to = QPoint(static_cast<int>(std::lround(c.x() + rx * std::cos(a) - ry * std::sin(a))),
                          static_cast<int>(std::lround(c.y() + rx * std::sin(a) + ry * std::cos(a))));
            s.feed = feed;
            s.depth = depth;
            s.fromMm = frame.ToMm(s.from);
            s.toMm = frame.ToMm(s.to);
            s.centreMm = frame.ToMm(c);
            job.segments.push_back(s);
            pos = s.to;
        } else if (name == u"VS") {
            if (!ParseInts(params, v) || v.size() != 1) {
                fail("bad feed");
                continue;
            }
            feed = v[0];
        } else if (name == u"!PZ") {
            if (!ParseInts(params, v) || v.size() != 1) {
                fail("bad depth");
                continue;
            }
            depth = v[0];
        } else if (name == u"IN") {
            absolute = true;
            penDown = false;
        }
        // Any other command ("!SB", "!ZC", "!DL"...) moves nothing.
    }
    // A circle leaves the position where it was.
    job.last = pos;
    return job;
}

} // namespace vm::test
