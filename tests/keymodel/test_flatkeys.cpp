#include "keymodel/flatkeypath.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vm::test;

namespace {

struct Floor {
    int side;
    double left, right, y;
    // A deeper cut (or the extra cut) next to this end: an outer corner.
    bool outerLeft = false, outerRight = false;
};

// The flat floor of every real cut, as the key's own rules place it.
std::vector<Floor> CutFloors(const CKey& key, double shift)
{
    std::vector<Floor> out;
    const double s = key.m_nAlignment == 1 ? -1.0 : 1.0;
    const int n = key.m_nCutCount;
    for (int side : {'A', 'B'}) {
        if (key.m_nSideMode == 0 && side == 'B')
            continue;
        if (key.m_nSideMode == 1 && side == 'A')
            continue;
        const double into = side == 'A' ? 1.0 : -1.0;
        const auto& pos = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
        const auto& wid = side == 'A' ? key.m_dWidthA : key.m_dWidthB;
        const auto& bit = side == 'A' ? key.m_dBittingA : key.m_dBittingB;
        // The extra cut after the last one takes the middle depth.
        auto y = [&](int i) {
            return key.GetDepthValue(side, i < n ? bit[i] : (key.m_nDepthCount + 1) / 2.0) - shift;
        };
        for (int i = 0; i < n; ++i) {
            Floor f{side, s * pos[i] - wid[i] / 2, s * pos[i] + wid[i] / 2, y(i)};
            // From either alignment point the cuts run towards the tip, so
            // the cut before lies on the left.
            f.outerLeft = i > 0 && into * (y(i - 1) - f.y) > 0;
            f.outerRight = into * (y(i + 1) - f.y) > 0;
            out.push_back(f);
        }
    }
    return out;
}

// Checks what the cutter's edge does over every cut floor: it reaches the
// floor and never goes deeper than one machine step past it; and the
// cutter never enters the head or leaves the band around the blade.
// At an outer corner the cutter is carried past the corner only by
// s_c = sqrt(R^2 - (R - 0.05)(R - 0.1)) before it turns down the flank, so
// a flank steeper than s_c / sqrt(R^2 - s_c^2) lets it clip the floor's end:
// there, and only there, up to cornerAllowance mm is accepted.
void ExpectCutsTheFloors(const CKey& key, const ParsedJob& job, double cutter, double shift,
                         double cornerAllowance = 0.0)
{
    const double R = cutter / 2;
    const double tol = 1.0 / 50 + 1e-9;
    const std::vector<CPointD> centres = job.CutterCentres(0.005);
    ASSERT_FALSE(centres.empty());
    for (const Floor& f : CutFloors(key, shift)) {
        const double into = f.side == 'A' ? 1.0 : -1.0;  // towards the blade's inside
        double deepest = -std::numeric_limits<double>::infinity();
        double corner = 0.0;
        for (const CPointD& c : centres) {
            // The cutter of the other edge stays on its own half.
            if (into * c.y > 0)
                continue;
            const double x = std::clamp(c.x, f.left, f.right);
            const double dx = x - c.x;
            if (std::abs(dx) >= R)
                continue;
            const double depth = into * (c.y + into * std::sqrt(R * R - dx * dx) - f.y);
            if ((c.x < f.left && f.outerLeft) || (c.x > f.right && f.outerRight))
                corner = std::max(corner, depth);
            else
                deepest = std::max(deepest, depth);
        }
        EXPECT_LE(deepest, tol) << char(f.side) << " cut at " << f.left << ".." << f.right << " is cut too deep";
        EXPECT_GE(deepest, -tol) << char(f.side) << " cut at " << f.left << ".." << f.right << " is not reached";
        EXPECT_LE(corner, std::max(tol, cornerAllowance))
            << char(f.side) << " cut at " << f.left << ".." << f.right << " loses its corner";
    }
    const bool tip = key.m_nAlignment == 1;
    const double shoulder = tip ? -key.GetBladeLength() : 0.0;
    const double band = std::max(key.m_dBladeWidth, key.m_dBladeWidth2) / 2 + 2 + R + tol;
    for (const CPointD& c : centres) {
        EXPECT_GE(c.x - R, shoulder - tol) << "cuts into the head at " << c.x << "," << c.y;
        EXPECT_LE(std::abs(c.y), band) << "leaves the blade's band at " << c.x << "," << c.y;
    }
}

// The top clamp of a shoulder-aligned key mirrors y and moves the origin.
const MachineFrame kTopClamp{50.0, QPoint(1450, 300), 1.0, -1.0};

QString PathText(CKey& key, double cutter, double step, bool cutTip = false, const MachineFrame& frame = kTopClamp)
{
    CCAMDC dc;
    SetUpFlatJob(dc, cutter, step, frame.factorY, frame.origin);
    dc.m_bCutTip = cutTip;
    EXPECT_TRUE(key.DrawCutPath(dc));
    dc.ClosePolyline();
    return dc.m_strOutput;
}

// With VM_RENDER_DIR set, each case is saved as a picture to look at;
// tests/keymodel/pictures holds "eight" and "single" as they stand.
void Render(CKey& key, const QString& text, double cutter, const QString& name)
{
    RecordingDC outline;
    key.DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = cutter;
    SaveRenderingIfAsked(RenderKeyPath(outline, ParseJobText(text, kTopClamp), style), name);
}

} // namespace

TEST(FlatKeyPath, CutsEveryFloorOfEveryFixture)
{
    struct Case {
        const char* name;
        std::unique_ptr<CKey> key;
        double cutter, step;
        bool tipAligned;
    };
    std::vector<Case> cases;
    cases.push_back({"two", TwoCutDoubleKey(), 2.0, 0.5, false});
    cases.push_back({"eight", EightCutDoubleKey(), 1.5, 0.75, false});
    cases.push_back({"eight_tip", EightCutDoubleKey(), 1.5, 0.75, true});
    cases.push_back({"single", SingleKey(), 2.0, 0.5, false});
    cases.push_back({"single_tip", SingleKey(), 1.5, 0.4, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKey& key = *c.key;
        if (c.tipAligned) {
            key.m_nAlignment = 1;
            // From the tip the first cut is the one nearest the shoulder.
            std::reverse(key.m_dPositionA.begin(), key.m_dPositionA.begin() + key.m_nCutCount);
            std::reverse(key.m_dPositionB.begin(), key.m_dPositionB.begin() + key.m_nCutCount);
        }
        const QString text = PathText(key, c.cutter, c.step);
        const ParsedJob job = ParseJobText(text, kTopClamp);
        ASSERT_TRUE(job.Ok()) << job.error.toStdString();
        const double shift = key.m_nType == CKey::TypeBitSingle ? (key.m_dBladeWidth2 - key.m_dBladeWidth) / 2 : 0;
        ExpectCutsTheFloors(key, job, c.cutter, shift, 0.1);
        Render(key, text, c.cutter, QString::fromLatin1(c.name));
    }
}

// Texts worked out from the path rules independently of this code, top clamp
// (y factor -1, origin 1450, 300), feeds 3 and 16.
// Two-cut key, cutter 2, step 1: w - d_min = 6 - 4.6 = 1.4, so u = 1.4 and
// then 0.4 <= R gives the last pass at R: two passes per side. The first
// move is to (R, -(w/2 + 2 + R)) = (1, -6): -300 units round to -299 and
// mirror to 299, so y = 599; side B's (11, 6) gives 300 -> -300 -> -299,
// y = 1. The approach is a zero-length line ("0,0,"); the extra cut ends
// each pass ("81,20" rises to its depth 1.5, "69,0" runs along it).
TEST(FlatKeyPath, TwoCutDoubleKeyText)
{
    const char* passes =
        "PA;PU1500,599;PD;VS16;PR;PD0,0;VS3;PR;PD0,0,0,-100,124,-10,75,0,82,-40,44,0,81,20,69,0,25,0;VS16;PR;PD0,130;"
        "VS3;VS16;PR;PD-500,0;VS3;PR;PD0,0,0,-100,124,-30,75,0,82,-40,44,0,81,20,69,0,25,0;VS16;PR;PD0,150;VS3;"
        "PA;PU2000,1;PD;VS16;PR;PD0,0;VS3;PR;PD0,130,-25,0,-69,0,-81,20,-44,0,-82,-40,-75,0,-124,-10,0,-100;VS16;PR;"
        "PD0,0;VS3;VS16;PR;PD500,0;VS3;PR;PD0,150,-25,0,-69,0,-81,20,-44,0,-82,-40,-75,0,-124,-30,0,-100;VS16;PR;"
        "PD0,0;VS3;";
    auto key = TwoCutDoubleKey();
    EXPECT_EQ(PathText(*key, 2.0, 1.0).toStdString(), passes);
    // The tip cut crosses the blade R past the tip, at 7 + 5 + 1 = 13 mm:
    // -3 mm gives 449, +3 mm gives 151, a line of 298 steps.
    EXPECT_EQ(PathText(*key, 2.0, 1.0, true).toStdString(), std::string(passes) + "PA;PU2100,449;PD;PR;PD0,-298;");
    // Only from the shoulder: a tip-aligned key keeps its two side moves.
    key->m_nAlignment = 1;
    EXPECT_EQ(PathText(*key, 2.0, 1.0, true).count("PA;"), 2);
}

// Eight cuts, cutter 1.5, a step of 3 above w - d_min = 2: one pass per
// side at u = R. Side mode 3, each side with its own bitting.
TEST(FlatKeyPath, EightCutDoubleKeyText)
{
    auto key = EightCutDoubleKey();
    EXPECT_EQ(PathText(*key, 1.5, 3.0).toStdString(),
              "PA;PU1488,637;PD;VS16;PR;PD0,0;VS3;PR;PD0,0,0,-100,91,-25,62,0,65,-25,60,0,65,-25,60,0,65,-25,44,0,75,"
              "0,44,0,65,25,55,0,70,50,82,0,65,-25,60,0,62,-13,47,0,13,0;VS16;PR;PD0,163;VS3;"
              "PA;PU2638,-37;PD;VS16;PR;PD0,0;VS3;PR;PD0,163,-13,0,-66,0,-68,37,-35,0,-65,-25,-60,0,-65,-25,-60,0,-65,"
              "-25,-66,0,-75,0,-66,0,-75,75,-28,0,-65,-25,-60,0,-65,-25,-59,0,-94,-50,0,-100;VS16;PR;PD0,0;VS3;");
    // Side mode 0 cuts side A only: one positioning move.
    key->m_nSideMode = 0;
    EXPECT_EQ(PathText(*key, 1.5, 3.0).count("PA;"), 1);
}

// Single key, cutter 2, step 0.75: d_max - d_min = 1.5, twice the step, so
// the passes run at u = 1.75, 1 (not below R) and 1 again. The cuts sit
// (w2 - w) / 2 = 1 further out than the base rule puts them.
TEST(FlatKeyPath, SingleKeyText)
{
    auto key = SingleKey();
    EXPECT_EQ(PathText(*key, 2.0, 0.75).toStdString(),
              "PA;PU1500,599;PD;VS16;PR;PD0,0;VS3;PR;PD0,0,0,-100,80,13,64,0,67,-50,25,0,60,25,88,0,67,-50,12,0"
              ",70,75,91,0,64,-38,37,0,55,0;VS16;PR;PD0,125;VS3;VS16;PR;PD-780,0;VS3;PR;PD0,0,0,-100,80,-25,64,"
              "0,67,-50,25,0,60,25,88,0,67,-50,12,0,70,75,91,0,64,-37,37,0,55,0;VS16;PR;PD0,162;VS3;VS16;PR;PD-"
              "780,0;VS3;PR;PD0,0,0,-100,80,-25,64,0,67,-50,25,0,60,25,88,0,67,-50,12,0,70,75,91,0,64,-37,37,0,"
              "55,0;VS16;PR;PD0,162;VS3;");
    // The tip cut belongs to the double key only.
    EXPECT_EQ(PathText(*key, 2.0, 0.75, true).count("PA;"), 1);
}

TEST(FlatKeyPath, PassOffsets)
{
    struct Case {
        const char* what;
        double start, radius, step;
        bool lastOnEqual;
        std::vector<double> offsets;
    } const cases[] = {
        {"double ends on u <= R", 1.5, 1.0, 0.5, true, {2.0, 1.5, 1.0}},
        {"single repeats the last pass", 1.5, 1.0, 0.5, false, {2.0, 1.5, 1.0, 1.0}},
        {"double, step above the range", 1.4, 1.0, 2.0, true, {1.0}},
        {"single, step above the range", 0.9, 1.0, 1.0, false, {1.0}},
        {"single, step equal to the range", 1.0, 1.0, 1.0, false, {1.0, 1.0}},
        {"single, twice the step", 1.5, 1.0, 0.75, false, {1.75, 1.0, 1.0}},
        {"double, range not a multiple", 1.4, 0.75, 1.0, true, {1.15, 0.75}},
        {"no depth at all", 0.0, 1.0, 0.5, true, {1.0}},
        {"step of 0 never ends", 1.0, 1.0, 0.0, true, {}},
        {"negative step never ends", 1.0, 1.0, -0.5, false, {}},
        {"step that is no number", 1.0, 1.0, std::nan(""), true, {}},
        {"depth that is no number", std::nan(""), 1.0, 0.5, true, {}},
        // 1e17 - 1 is 1e17 again: the offset would never come down.
        {"step lost in the start's rounding", 1e17, 1.0, 1.0, true, {}},
        {"more passes than any path takes", 1000.0, 1.0, 0.001, false, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = vm::FlatPassOffsets(c.start, c.radius, c.step, c.lastOnEqual);
        ASSERT_EQ(got.size(), c.offsets.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.offsets[i], 1e-12) << c.what << " pass " << i;
    }
}

TEST(FlatKeyPath, KeyWithoutCutsDrawsItsBlankAndNoPath)
{
    std::vector<std::unique_ptr<CKey>> keys;
    keys.push_back(TwoCutDoubleKey());
    keys.push_back(SingleKey());
    for (auto& key : keys) {
        key->m_nCutCount = 0;
        for (int alignment : {0, 1}) {
            key->m_nAlignment = alignment;
            CCAMDC dc;
            SetUpFlatJob(dc, 2.0, 0.5);
            dc.m_bCutTip = true;
            dc.m_strOutput = "IN;";
            EXPECT_TRUE(key->DrawCutPath(dc));
            EXPECT_EQ(dc.m_strOutput, "IN;");
            RecordingDC outline;
            key->DrawBlade(outline);
            // Head, edge and tip: a closed run of lines, no texts.
            EXPECT_GE(outline.CountOf(DrawOp::Line), 5) << key->m_nType << "/" << alignment;
            EXPECT_TRUE(outline.Texts().empty());
        }
    }
}

TEST(FlatKeyPath, StepThatCannotEndThePassesIsRefused)
{
    std::vector<std::unique_ptr<CKey>> keys;
    keys.push_back(TwoCutDoubleKey());
    keys.push_back(SingleKey());
    for (auto& key : keys) {
        for (double step : {0.0, -0.5, std::nan("")}) {
            CCAMDC dc;
            SetUpFlatJob(dc, 2.0, step);
            dc.m_strOutput = "IN;";
            EXPECT_FALSE(key->DrawCutPath(dc)) << key->m_nType << " step " << step;
            EXPECT_EQ(dc.m_strOutput, "IN;");
        }
    }
    // Nor can a blade width that is no number or infinite, as a damaged
    // file may hold.
    for (double width : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto key = TwoCutDoubleKey();
        key->m_dBladeWidth = width;
        CCAMDC dc;
        SetUpFlatJob(dc, 2.0, 0.5);
        EXPECT_FALSE(key->DrawCutPath(dc)) << width;
        EXPECT_TRUE(dc.m_strOutput.isEmpty());
    }
}

TEST(FlatKeyPath, SideModesChooseTheSides)
{
    struct Case {
        int type, sideMode;
        int moves;  // one positioning move per side cut
    } const cases[] = {
        {0, 0, 1}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2},
        {1, 0, 1}, {1, 1, 1}, {1, 2, 0}, {1, 3, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKey> key;
        if (c.type == 0)
            key = TwoCutDoubleKey();
        else
            key = SingleKey();
        key->m_nSideMode = c.sideMode;
        const QString text = PathText(*key, 2.0, 0.5);
        EXPECT_EQ(text.count("PA;"), c.moves) << c.type << "/" << c.sideMode;
        RecordingDC outline;
        key->DrawBlade(outline);
        EXPECT_EQ(outline.ops.empty(), c.moves == 0) << c.type << "/" << c.sideMode;
    }
    // The single key's side B runs from the tip back to the head, on y > 0.
    // (The editor gives a single key no second width of its own.)
    auto key = SingleKey();
    key->m_nSideMode = 1;
    key->m_dBladeWidth2 = key->m_dBladeWidth;
    const ParsedJob job = ParseJobText(PathText(*key, 2.0, 0.5), kTopClamp);
    ASSERT_TRUE(job.Ok());
    EXPECT_GT(job.segments.front().toMm.x, 10.0);
    for (const CPointD& c : job.CutterCentres(0.1))
        EXPECT_GT(c.y, 0.0);
    ExpectCutsTheFloors(*key, job, 2.0, 0.0, 0.1);
}

TEST(FlatKeyPath, PrintingLeavesThePathOutAndKeepsTheOutline)
{
    auto key = EightCutDoubleKey();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    QPainter painter(&pdf);
    CInterfaceDC dc(&painter);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_TRUE(key->DrawCutPath(dc));
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(0, 0));
    key->DrawBlade(dc);
    EXPECT_NE(dc.GetCurrentPos(), QPoint(0, 0));
    painter.end();

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter screen(&image);
    EXPECT_FALSE(CInterfaceDC(&screen).IsPrinting());
}

TEST(FlatKeyPath, ExtraCutAfterTheLast)
{
    struct Case {
        const char* what;
        std::vector<double> positions;
        int alignment;
        bool mirrorLastSpacing;
        double extra;
    } const cases[] = {
        {"larger of the last two spacings", {3.0, 6.0, 10.0, 13.5}, 0, false, 17.5},
        {"the one spacing of two cuts", {3.0, 6.5}, 0, false, 10.0},
        {"one cut has no spacing", {5.0}, 0, false, 5.0},
        {"towards the tip from the tip", {13.5, 10.0, 6.0, 3.0}, 1, false, -1.0},
        {"outline's side B: last spacing with its sign", {3.0, 6.0, 10.0, 13.5}, 0, true, 17.0},
        {"outline's side B from the tip", {13.5, 10.0, 6.0, 3.0}, 1, true, 0.0},
        {"outline's side B with one cut", {5.0}, 0, true, 5.0},
    };
    for (const Case& c : cases) {
        CKeyBitDouble key;
        key.m_nAlignment = c.alignment;
        key.m_nCutCount = static_cast<int>(c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i)
            key.m_dPositionB[i] = c.positions[i];
        key.m_dWidthB[c.positions.size()] = 1.4;
        const vm::FlatSide b = vm::MakeFlatSide(key, 'B', c.mirrorLastSpacing);
        ASSERT_EQ(b.position.size(), c.positions.size() + 1) << c.what;
        EXPECT_DOUBLE_EQ(b.position.back(), c.extra) << c.what;
        EXPECT_DOUBLE_EQ(b.width.back(), 1.4) << c.what;
    }

    // Its depth number: the valet depth when it is one of the key's depths,
    // else the middle of the table.
    auto key = EightCutDoubleKey();
    struct Valet {
        double valet, bitting;
    } const valets[] = {{0.0, 2.5}, {1.0, 1.0}, {3.5, 3.5}, {4.0, 4.0}, {4.5, 2.5}, {0.5, 2.5}};
    for (const Valet& v : valets) {
        key->m_dValetDepth = v.valet;
        EXPECT_DOUBLE_EQ(vm::MakeFlatSide(*key, 'A').bitting.back(), v.bitting) << v.valet;
    }
}

TEST(FlatKeyPath, TwentyCutsUseTheLastWidthAndLeaveTheTablesAlone)
{
    auto key = TwoCutDoubleKey();
    key->m_nCutCount = 20;
    for (size_t i = 0; i < 20; ++i) {
        key->m_dPositionA[i] = key->m_dPositionB[i] = 3.0 + 2.0 * i;
        key->m_dWidthA[i] = key->m_dWidthB[i] = 1.0 + 0.01 * i;
        key->m_dBittingA[i] = key->m_dBittingB[i] = 1 + i % 2;
    }
    const auto positions = key->m_dPositionA;
    const auto widths = key->m_dWidthB;
    const auto bitting = key->m_dBittingA;
    const vm::FlatSide a = vm::MakeFlatSide(*key, 'A');
    EXPECT_DOUBLE_EQ(a.position[20], 43.0);
    EXPECT_DOUBLE_EQ(a.width[20], 1.19);

    const ParsedJob job = ParseJobText(PathText(*key, 1.0, 0.5, true), kTopClamp);
    ASSERT_TRUE(job.Ok());
    ExpectCutsTheFloors(*key, job, 1.0, 0.0, 0.1);
    RecordingDC outline;
    key->DrawBlade(outline);
    EXPECT_EQ(key->m_dPositionA, positions);
    EXPECT_EQ(key->m_dWidthB, widths);
    EXPECT_EQ(key->m_dBittingA, bitting);
}

namespace {

// The outline's moves and lines as points in mm, in drawing order; a move
// is marked by a NaN point ahead of it.
std::vector<CPointD> OutlinePoints(const RecordingDC& dc, const QColor& colour)
{
    std::vector<CPointD> out;
    for (const DrawOp& op : dc.ops) {
        if (op.colour != colour)
            continue;
        if (op.kind == DrawOp::Move)
            out.push_back({std::nan(""), std::nan("")});
        if (op.kind == DrawOp::Move || op.kind == DrawOp::Line)
            out.push_back(op.pt);
    }
    return out;
}

void ExpectPoints(const std::vector<CPointD>& got, const std::vector<CPointD>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i].x)) {
            EXPECT_TRUE(std::isnan(got[i].x)) << "point " << i << " should start a new run";
            continue;
        }
        // The recorder keeps 0.001 mm; negative values round towards zero.
        EXPECT_NEAR(got[i].x, want[i].x, 1.5e-3) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1.5e-3) << "point " << i;
    }
}

const CPointD kNewRun{std::nan(""), std::nan("")};
const QColor kOutline(96, 96, 96);

} // namespace

TEST(FlatKeyOutline, DoubleKeyBothHalves)
{
    auto key = TwoCutDoubleKey();
    RecordingDC dc;
    dc.m_bDrawDimensions = false;
    dc.m_dCutterDiameter = 2.0;
    dc.m_bCutTip = true;
    key->DrawBlade(dc);
    // Head 7 wide (w2 > w); cuts at 4 and 7 (1.2 wide, depth 1 at 3 - 5.4,
    // depth 2 at 3 - 4.6); the extra cut at 7 + 3, 1.0 wide, depth 1.5
    // (5.0 left); the tip 45 degrees on from side B's extra cut, placed at
    // 2 * 7 - 4 = 10: 10 + 0.5 + 2 / tan 0.785 - 0.25.
    const double xT = 10.5 + 2.0 / std::tan(0.785) - 0.25;
    ExpectPoints(OutlinePoints(dc, kOutline),
                 {kNewRun, {-3.5, -3.5}, {0, -3.5}, {0, -3}, {3.4, -2.4}, {4.6, -2.4}, {6.4, -1.6}, {7.6, -1.6},
                  {9.5, -2}, {10.5, -2}, {xT, -0.25}, {xT, 0},
                  kNewRun, {-3.5, 3.5}, {0, 3.5}, {0, 3}, {3.4, 2.4}, {4.6, 2.4}, {6.4, 1.6}, {7.6, 1.6},
                  {9.5, 2}, {10.5, 2}, {xT, 0.25}, {xT, 0}});
    // The cut-tip mark, red, D / 2 past the tip.
    ExpectPoints(OutlinePoints(dc, QColor(255, 0, 0)), {kNewRun, {13, 3}, {13, -3}});

    // Side mode 0 closes side A along the centre line back to the head.
    key->m_nSideMode = 0;
    RecordingDC one;
    one.m_bDrawDimensions = false;
    key->DrawBlade(one);
    const std::vector<CPointD> points = OutlinePoints(one, kOutline);
    ASSERT_EQ(points.size(), 13u);
    EXPECT_NEAR(points.back().x, -3.5, 1e-3);
    EXPECT_NEAR(points.back().y, 0, 1e-3);
}

TEST(FlatKeyOutline, SingleKeyEdgeTipAndBack)
{
    auto key = SingleKey();
    RecordingDC dc;
    dc.m_bDrawDimensions = false;
    key->DrawBlade(dc);
    // Back 8 wide, cuts shifted out by (8 - 6) / 2 = 1: depth d sits at
    // 3 - d - 1. The extra cut at 12.6 + 2.4, depth 2.5 (3.75 left).
    const double B = 3.0 / std::tan(0.785);
    const double e = 15.5;
    ExpectPoints(OutlinePoints(dc, kOutline),
                 {kNewRun, {-3.5, -4}, {0, -4}, {0, -3}, {2.5, -2.5}, {3.5, -2.5}, {4.9, -1.5}, {5.9, -1.5},
                  {7.3, -2}, {8.3, -2}, {9.7, -1}, {10.7, -1}, {12.1, -2.5}, {13.1, -2.5}, {14.5, -1.75},
                  {15.5, -1.75}, {e + B - 0.25, 1.75}, {e + B - 0.25, 2.25}, {e + B / 2 - 0.25, 4}, {0, 4},
                  {-3.5, 4}});
}

TEST(FlatKeyOutline, LabelsEveryRealCut)
{
    auto key = EightCutDoubleKey();
    key->m_bSystemFile = 0;
    RecordingDC dc;
    key->DrawBlade(dc);
    // Label, position and number for each of 8 cuts on 2 sides; none for
    // the extra cut.
    EXPECT_EQ(dc.Texts().size(), 48u);
    auto single = SingleKey();
    RecordingDC one;
    single->DrawBlade(one);
    EXPECT_EQ(one.Texts().size(), 10u);  // a system file shows no positions
}
