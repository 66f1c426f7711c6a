#include "keymodel/camdc.h"
#include "keymodel/keyldv.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

using namespace vm::test;

namespace {

// Tip-aligned, width 6, three depths 2.5, 1.5, 0.8 (distance of a cut's
// bottom from the centre line: 2.5 is the outer depth). The cuts run from
// the head towards the tip: cut 1 at 9 mm has no cut (depth number 0),
// cut 2 at 6 mm is 3.5 mm wide, cut 3 at 3 mm is narrower than a 2 mm
// cutter.
std::unique_ptr<CKeyLDV> SmallKey()
{
    auto key = std::make_unique<CKeyLDV>();
    key->m_strName = "LDV-1";
    key->m_nAlignment = 1;
    key->m_dBladeWidth = 6.0;
    key->m_nCutCount = 3;
    key->m_nDepthCount = 3;
    key->m_dDepthA[0] = 2.5;
    key->m_dDepthA[1] = 1.5;
    key->m_dDepthA[2] = 0.8;
    const double positions[] = {9.0, 6.0, 3.0}, widths[] = {2.0, 3.5, 1.5}, bitting[] = {0, 3, 2};
    for (size_t i = 0; i < 3; ++i) {
        key->m_dPositionA[i] = positions[i];
        key->m_dWidthA[i] = widths[i];
        key->m_dBittingA[i] = bitting[i];
    }
    return key;
}

// The LDV wizard's machine interface: origin ("OrgX3" 26 - 4.5) x 50 =
// 1075, depths at 200 steps per mm (Z factor 4), speed index 1 (normal and
// slow feed 2), fast feed 10, pass step 1.
const MachineFrame kWizard{50.0, QPoint(1075, 0), 1.0, 1.0};

QString PathText(CKeyLDV& key, double cutter = 2.0, double step = 1.0)
{
    CCAMDC dc;
    dc.m_dScale = kWizard.scale;
    dc.m_ptOrigin = kWizard.origin;
    dc.m_dFactorZ = 4.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 2;
    dc.m_nSlowFeed = 2;
    dc.m_nFastFeed = 10;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
    // The wizard takes the output whatever the result.
    EXPECT_FALSE(key.DrawCutPath(dc));
    dc.ClosePolyline();
    return dc.m_strOutput;
}

} // namespace

TEST(LdvRules, TranslateKeyCode)
{
    struct Case {
        int cuts, depths;
        const char16_t* code;
        const char16_t* bitting;
    } const cases[] = {
        {6, 5, u"C135", u"513315"},
        {6, 5, u"c135", u"513315"},
        {6, 5, u"135", u"513315"},  // another length is used whole
        {6, 5, u"X135", u""},       // the length of a "C" code without one
        {6, 5, u"", u""},
        {4, 4, u"C23", u"3223"},
        {4, 4, u"c2", u"\"C32"},  // "C" kept: 4 + 1 - ('C' - '0') + '0' is '"'
        {4, 4, u"CA1", u"$A41"},  // letters go through the same sums
        {4, 4, u"~", u"\xFFE7~"},  // below 0 the 16-bit code wraps
        {5, 9, u"C19", u"9119"},  // T(5 / 2) + 1 = 3
    };
    for (const Case& c : cases) {
        CKeyLDV key;
        key.m_nCutCount = c.cuts;
        key.m_nDepthCount = c.depths;
        EXPECT_EQ(key.TranslateKeyCode(QString::fromUtf16(c.code)), QString::fromUtf16(c.bitting))
            << QString::fromUtf16(c.code).toStdString();
    }

    // The caller sets the result as the bitting, one label per cut.
    CKeyLDV key;
    key.m_nCutCount = 6;
    key.m_nDepthCount = 5;
    EXPECT_TRUE(key.HasSecondStep());
    key.SetCode(key.TranslateKeyCode("C135"));
    const double expected[] = {5, 1, 3, 3, 1, 5};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(key.m_dBittingA[i], expected[i]) << i;
}

// R 1, step 1: entry line 3 + 1 + 2 = 6 (300 units), far line -4.1 (-205 ->
// -204 -> -203 after two roundings). Cut 1 (depth number 0) is not cut, so
// the travel goes to cut 2's x1 of -6.75 (-337.5 -> -337, 738). Cut 2 at
// -6, 3.5 wide: strokes at -6.75, -5.75 and x2 = -5.25 (739, 789, 814 after
// two roundings); d = 0.8: levels at 1.5 (-75 -> -74, x4 -> -295) and 0.8
// (-155); the second level carries the direction on and ends on the entry
// line: no return. Cut 3 at -3 is narrower than the cutter: one stroke at
// -3 (927); d = 1.5 = D_o - q, a single level; the stroke ends on the far
// line, so the cutter returns at fast feed.
TEST(LdvPath, SmallKeyText)
{
    auto key = SmallKey();
    EXPECT_EQ(PathText(*key).toStdString(),
              "VS10;PA;PU738,5000;PA;PU738,400;VS2;"
              "!PZ-295;PR;PD1,-100,0,-503,50,0,0,503,25,0,0,-503;"
              "!PZ-155;PR;PD-75,0,0,503,50,0,0,-503,25,0,0,503;"
              "!PZ-295;PR;PD113,0,0,-503;VS10;PR;PD0,503;VS2;");
}

TEST(LdvPath, CutOfDepthNumberZeroIsNotCut)
{
    auto key = SmallKey();
    key->m_dBittingA[0] = 1;
    EXPECT_TRUE(PathText(*key).startsWith("VS10;PA;PU626,5000;"));  // -9 + 1 - 1 = -9: -450 -> -449
    key->m_dBittingA[0] = 0;
    key->m_dBittingA[1] = 0;
    key->m_dBittingA[2] = 0;
    EXPECT_EQ(PathText(*key), "");
}

TEST(LdvPath, KeyWithoutCutsOrDepthsDrawsItsBlankAndNoPath)
{
    for (const char* what : {"no cuts", "no depths"}) {
        auto key = SmallKey();
        (std::string(what) == "no cuts" ? key->m_nCutCount : key->m_nDepthCount) = 0;
        EXPECT_EQ(PathText(*key), "") << what;
        RecordingDC outline;
        outline.m_dScale = 10;
        key->DrawBlade(outline);
        // Each half: from -25 to the tip along its edge, 2.2 from the centre.
        ASSERT_EQ(outline.ops.size(), 4u) << what;
        EXPECT_NEAR(outline.ops[1].pt.y, -2.2, 0.11) << what;
        EXPECT_NEAR(outline.ops[3].pt.y, 2.2, 0.11) << what;
        EXPECT_EQ(outline.ops[3].pt.x, 0.0) << what;
    }
}

TEST(LdvPath, StepOrDepthThatCannotEndTheLevelsIsRefused)
{
    for (const double step : {0.0, -1.0, std::nan("")}) {
        auto key = SmallKey();
        EXPECT_EQ(PathText(*key, 2.0, step), "") << step;
    }
    // Bounds a damaged file may hold, towards which the levels or strokes
    // would never end: the outer depth, a cut's depth, a cut's width.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        int field;
        double value;
    } const cases[] = {{0, nan}, {0, inf}, {2, nan}, {2, -inf}, {1, nan}, {1, inf}};
    for (const Case& c : cases) {
        auto key = SmallKey();
        (c.field == 0 ? key->m_dDepthA[0] : c.field == 2 ? key->m_dDepthA[2] : key->m_dWidthA[1]) = c.value;
        EXPECT_EQ(PathText(*key), "") << c.value << " in field " << c.field;
    }
}

TEST(LdvOutline, BothHalvesWithTheirTexts)
{
    auto key = SmallKey();
    RecordingDC dc(10.0);
    dc.m_bDrawDimensions = false;  // the LDV texts do not ask
    key->m_bSystemFile = 0;
    key->DrawBlade(dc);

    std::vector<CPointD> points;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Move || op.kind == DrawOp::Line)
            points.push_back(op.pt);
    // Notch widths: the smaller of the width and the spacing to the cut
    // before (for the first cut, to the second): 2, 3, 1.5. Depths: for
    // depth number 0 the extrapolated 2.5 + 1.0, then 0.8 and 1.5; mirrored
    // below: for 0 the last depth 0.8, then 2.5 and 1.5.
    const std::vector<CPointD> expected = {
        {-25, -2.2}, {-10, -2.2}, {-10, -3.5}, {-8, -3.5}, {-7.5, -0.8}, {-4.5, -0.8}, {-3.75, -1.5},
        {-2.25, -1.5}, {-2.25, -2.2}, {0, -2.2}, {-25, 2.2}, {-10, 2.2}, {-10, 0.8}, {-8, 0.8},
        {-7.5, 2.5}, {-4.5, 2.5}, {-3.75, 1.5}, {-2.25, 1.5}, {-2.25, 2.2}, {0, 2.2},
    };
    EXPECT_EQ(dc.ops[1].colour, QColor(96, 96, 96));
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 0.11) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 0.11) << i;
    }

    // Per cut and half: the label, position and number above (the bitting)
    // and below (mirrored); depth number 0 shows "X" in red in both.
    std::map<QString, int> count;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Text)
            ++count[op.text];
    // Per half: cut 3's label above and below, cut 2's number twice.
    EXPECT_EQ(count["2"], 2 * 4);
    EXPECT_EQ(count["3"], 2 * 3);  // cut 2's label above, cut 3's number
    EXPECT_EQ(count["1"], 2 * 3);  // cut 2's mirrored label, cut 1's number
    EXPECT_EQ(count["X"], 2 * 2);
    EXPECT_EQ(count["300"], 4);
    EXPECT_EQ(count["900"], 4);
    for (const DrawOp& op : dc.ops) {
        if (op.kind != DrawOp::Text)
            continue;
        if (op.text == "X") {
            EXPECT_EQ(op.colour, QColor(255, 0, 0));
        }
        // Above the blade the stack stands on -Y + T(-0.5k) = -25 - 5; below
        // it hangs from Y - T(-0.3k) = 25 + 3 (units of 0.1 mm).
        EXPECT_TRUE(op.rect.bottom <= -3.0 + 1e-9 || op.rect.top >= 2.8 - 1e-9) << op.text.toStdString();
    }
    // Labels of even cuts are light blue, of odd cuts dark grey.
    for (const DrawOp& op : dc.ops) {
        if (op.kind == DrawOp::Text && op.rect.bottom > -3.1 && op.rect.bottom <= -3.0 + 1e-9) {
            const bool first = std::abs(op.rect.CenterPoint().x + 3.0) < 0.2;
            if (op.text != "X") {
                EXPECT_EQ(op.colour, first ? QColor(0, 128, 255) : QColor(64, 64, 64)) << op.text.toStdString();
            }
        }
    }

    key->m_bSystemFile = 1;
    RecordingDC system(10.0);
    key->DrawBlade(system);
    const auto texts = system.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("300")), 0);
    EXPECT_EQ(texts.size(), 3u * 2 * 2 * 2);
}

TEST(LdvOutline, ThumbnailPlacesNameAndOriginByAlignment)
{
    struct Case {
        int alignment;
        int originX;
        bool nameOnTheLeft;
    } const cases[] = {{1, 390, true}, {0, 10, false}, {2, 200, true}};
    for (const Case& c : cases) {
        auto key = SmallKey();
        key->m_strName = "LDVLDVLDV";
        key->m_nAlignment = c.alignment;
        // Without cuts: the cut numbers are red too.
        key->m_nCutCount = 0;
        QImage image(400, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CInterfaceDC dc(&painter);
        dc.m_dScale = 8.0;
        key->DrawThumbnail(dc, 0, 0, 400, 150);
        painter.end();
        EXPECT_EQ(dc.m_ptOrigin, QPoint(c.originX, 75)) << c.alignment;
        // The red name in the strip at the top, inside 80..320 (g = 80).
        int left = 400, right = -1;
        for (int y = 4; y < 30; ++y)
            for (int x = 60; x < 340; ++x) {
                const QColor px = image.pixelColor(x, y);
                if (px.red() > 150 && px.green() < 100 && px.blue() < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_LT(left, right) << c.alignment;
        if (c.nameOnTheLeft)
            EXPECT_LT(left, 90) << c.alignment;
        else
            EXPECT_GT(right, 310) << c.alignment;
        EXPECT_GE(left, 80) << c.alignment;
        EXPECT_LE(right, 320) << c.alignment;
    }
}

// Each cut that is cut: its strokes, at every level, cross the whole
// blade, and the cutter's edges cover the cut's width and no more (a cut
// narrower than the cutter is made at its centre, one cutter wide); the
// deepest level reaches the cut's depth. The cut of depth number 0 is left
// alone.
TEST(LdvPath, RenderedStrokesCoverEveryCut)
{
    auto key = SmallKey();
    const double R = 1.0, w = key->m_dBladeWidth;
    const QString text = PathText(*key);
    const ParsedJob job = ParseJobText(text, kWizard);
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    const double tol = 0.05;
    struct Expect {
        double left, right, depth;
    } const cuts[] = {{-6 - 1.75, -6 + 1.75, 0.8}, {-3 - R, -3 + R, 1.5}};
    for (const Expect& cut : cuts) {
        double lo = 1e9, hi = -1e9;
        int last = -100000;
        for (const JobSegment& seg : job.Cuts()) {
            const bool stroke = std::abs(seg.toMm.x - seg.fromMm.x) < 1e-9 && std::abs(seg.toMm.y - seg.fromMm.y) > w;
            if (!stroke || seg.toMm.x < cut.left || seg.toMm.x > cut.right)
                continue;
            lo = std::min(lo, seg.toMm.x - R);
            hi = std::max(hi, seg.toMm.x + R);
            EXPECT_GT(std::max(seg.fromMm.y, seg.toMm.y), w / 2 + R);
            EXPECT_LT(std::min(seg.fromMm.y, seg.toMm.y), -(w / 2 + R));
            last = std::max(last, seg.depth);
        }
        EXPECT_NEAR(lo, cut.left, tol);
        EXPECT_NEAR(hi, cut.right, tol);
        // The levels come in from the outer depth: the last one, at the
        // cut's own distance from the centre line, has the highest value.
        EXPECT_NEAR(last / 200.0, -cut.depth, 0.03);
    }
    for (const CPointD& c : job.CutterCentres(0.05))
        EXPECT_FALSE(c.x - R < -8 && c.x + R > -10) << "cuts the cut of depth number 0 at " << c.x;

    RecordingDC outline(50.0);
    key->DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = 2 * R;
    // The approach from 100 mm away would shrink the picture to a line.
    ParsedJob near = job;
    std::erase_if(near.segments, [](const JobSegment& seg) { return !seg.penDown; });
    SaveRenderingIfAsked(RenderKeyPath(outline, near, style), QStringLiteral("ldv"));
}
