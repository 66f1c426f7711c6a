// The dimple job's cutter path on the machine: ring after ring, the
// plunges and the rings stay where the key puts its dimples.
#include "keymodel/keydimple.h"
#include "machine/jobs/dimplejob.h"
#include "tests/machine/jobs/dimplekeys.h"
#include "tests/support/pathchecker.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vm;
using vm::test::TwoRowKey;

// With fine passes a dimple gets many rings (a 1.4 mm cutter widens a
// 2.4 mm dimple in rings of the pass step up to 0.5 mm, at every level from
// the face down): the plunge of every level and the centre of every ring
// stay on the dimple's centre, on both rows, within one machine step of
// where a line to that centre leaves the machine.
TEST(DimpleJob, EveryRingStaysOnItsDimpleCentre)
{
    for (const int alignment : {0, 1}) {
        for (const char* pitch : {"0.1 mm", "0.3 mm", "0.5 mm"}) {
            SCOPED_TRACE(std::string(alignment == 0 ? "shoulder " : "tip ") + pitch);
            auto key = TwoRowKey(alignment);
            DimpleJobOptions options;
            options.speedIndex = 1;
            options.cutter = QStringLiteral("1.4mm");
            options.pitch = QString::fromLatin1(pitch);
            const QString job = BuildDimpleJob(*key, options, DimpleJobOrigins{});
            // X0 = 39 x 50 mirrored from the shoulder, 12 x 50 from the tip.
            const test::MachineFrame frame{50.0, alignment == 0 ? QPoint(1950, 0) : QPoint(600, 0),
                                           alignment == 0 ? -1.0 : 1.0, 1.0};
            const test::ParsedJob parsed = test::ParseJobText(job, frame);
            ASSERT_TRUE(parsed.Ok()) << parsed.error.toStdString();

            std::vector<QPoint> centres;
            for (size_t r = 0; r < 2; ++r)
                for (size_t j = 0; j < 3; ++j)
                    centres.push_back(test::LineSteps({key->m_dDimplePos[r][j], key->m_dRowY[r] - 4.5}, frame));
            auto nearest = [&](QPoint p) {
                QPoint best = centres.front();
                for (const QPoint& c : centres)
                    if ((c - p).manhattanLength() < (best - p).manhattanLength())
                        best = c;
                return best;
            };
            // Plunges run at the slow feed (1), rings at the normal feed (2).
            int plunges = 0, rings = 0;
            for (const test::JobSegment& s : parsed.segments) {
                QPoint at;
                if (s.kind == test::JobSegment::Circle) {
                    at = s.centre;
                    ++rings;
                } else if (s.kind == test::JobSegment::Line && s.penDown && s.feed == 1) {
                    at = s.to;
                    ++plunges;
                } else {
                    continue;
                }
                const QPoint off = at - nearest(at);
                EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), 1)
                    << "at " << at.x() << "," << at.y() << " off " << off.x() << "," << off.y();
            }
            // Levels from 2.5 mm down to 1.3 or 1.6 mm; rings up to 0.5 mm.
            const double step = QString::fromLatin1(pitch).split(u' ').value(0).toDouble();
            EXPECT_GE(plunges, 6 * static_cast<int>(0.9 / step));
            EXPECT_GE(rings, plunges * static_cast<int>(0.5 / step + 0.5) - plunges);
        }
    }
}

// Origins from the profile are lengths the machine must be sent: one it
// cannot take (in steps past a signed 32-bit number, or no finite number),
// or one where no clamp of the machine can be (past 150 mm along, 50 mm
// across, a depth correction past 5 mm), is named with its value and no job
// is made; the furthest a clamp can be still gives a job whose coordinates
// are within the machine's numbers.
TEST(DimpleJob, OriginsTheMachineCannotBeSentMakeNoJob)
{
    const struct {
        QString DimpleJobOrigins::*field;
        const char* name;
        const char* text;
        bool refused;
    } cases[] = {
        {&DimpleJobOrigins::orgX6, "OrgX6", "1e10", true},
        {&DimpleJobOrigins::orgX7, "OrgX7", "-1e10", true},
        {&DimpleJobOrigins::orgY, "OrgY", "42949673", true},       // 2147483650 steps
        {&DimpleJobOrigins::orgY, "OrgY", "inf", true},
        {&DimpleJobOrigins::depthCalibration, "DEPTH_CALIBRATION", "10737419", true}, // 200 steps a mm
        {&DimpleJobOrigins::orgX6, "OrgX6", "42949672.94", true}, // 2147483647 steps, far past the machine
        {&DimpleJobOrigins::orgX6, "OrgX6", "150", false},         // the far end of the machine
        {&DimpleJobOrigins::orgX7, "OrgX7", "-150.01", true},
        {&DimpleJobOrigins::orgY, "OrgY", "-50", false},           // the far side across the machine
        {&DimpleJobOrigins::orgY, "OrgY", "50.5", true},
        {&DimpleJobOrigins::depthCalibration, "DEPTH_CALIBRATION", "-5.01", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.text);
        DimpleJobOrigins origins;
        origins.*c.field = QString::fromLatin1(c.text);
        const QString refusal = DimpleOriginsRefusal(origins);
        EXPECT_EQ(refusal.isEmpty(), !c.refused);
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QLatin1String(c.name)) && refusal.contains(QLatin1String(c.text)))
                << refusal.toStdString();
        }
        for (const int alignment : {0, 1}) {
            auto key = TwoRowKey(alignment);
            DimpleJobOptions options;
            options.cutter = QStringLiteral("1.4mm");
            options.pitch = QStringLiteral("0.5 mm");
            const QString job = BuildDimpleJob(*key, options, origins);
            EXPECT_EQ(job.isEmpty(), c.refused);
            // Every number of the job text is one the machine can hold.
            static const QRegularExpression number(QStringLiteral("-?[0-9]+"));
            for (const QRegularExpressionMatch& m : number.globalMatch(job)) {
                bool ok = false;
                m.captured().toInt(&ok);
                EXPECT_TRUE(ok) << m.captured().toStdString();
            }
        }
    }
}
