/*
 * Tests how keys draw themselves onto three kinds of drawing context: a QPainter-backed
 * CInterfaceDC that paints into a QImage, a RecordingDC whose recorded operations and texts can be
 * inspected, and a CCAMDC that collects machine output. Screen tests check pixel colours inside
 * small boxes computed from the drawing origin and scale. The other tests check which texts, lines
 * and colours the drawing methods emit, and where they leave the pen and origin. LoadedKey goes
 * through a save and load so the drawing sees a key as loading builds it, and Count tallies
 * matching pixels in a box.
 */
#include "keymodel/keyfonts.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/support/localescope.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vm::test;

namespace {

// The eight-cut key as it comes back from its file, with a bitting entered
// whose second cut of side A is left free ("_").
std::unique_ptr<CKey> LoadedKey()
{
    // The fixture is turned into bytes and read back, so the drawing sees the key as loading
    // builds it rather than the fixture object itself.
    auto made = EightCutDoubleKey();
    made->m_nSideMode = 2;
    // A system file hides positions, so 0 keeps the blue position texts that the screen test looks
    // for.
    made->m_bSystemFile = 0;
    std::unique_ptr<CKey> key = CKey::LoadFromBytes(CKey::SaveToBytes(*made));
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void; callers ASSERT on the result instead.
    EXPECT_TRUE(key);
    if (key)
        key->SetCode("1_341234");
    return key;
}

QImage White(int w, int h)
{
    // A white background makes every drawn pixel differ from the fill, so counting coloured pixels
    // measures what was drawn.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The red and blue tests use loose thresholds so that antialiased edge pixels still count; grey
// must match the exact depth-line colour.
bool IsRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool IsBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
bool IsGrey(QColor c) { return c == QColor(208, 208, 208); }

// How many pixels of the box satisfy the test.
template <class Test>
int Count(const QImage& image, QRect box, Test test)
{
    int n = 0;
    // Clamping the box to the image keeps pixelColor inside the image. QRect's right and bottom
    // are inclusive, hence the <= loops.
    box = box.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

} // namespace

TEST(KeyDrawing, ScreenDrawingOfALoadedKey)
{
    auto key = LoadedKey();
    ASSERT_TRUE(key);
    QImage image = White(400, 300);
    QPoint origin;
    {
        QPainter painter(&image);
        CInterfaceDC dc(&painter);
        // The same factor 11 is used below to turn millimetre positions into pixels.
        dc.m_dScale = 11.0;
        key->Draw(dc, 0, 0, 400, 300);
        // The origin is read while the DC still exists. The painter must also end before the image
        // is saved or inspected.
        origin = dc.m_ptOrigin;
    }
    SaveRenderingIfAsked(image, "screen_flat_double");
    // For a 400 x 300 area with the default alignment, the origin sits 10 px in from the left at
    // mid height: (10, 150).
    EXPECT_EQ(origin, QPoint(10, 150));

    // Side A's labels stand above the blade: the free cut's is a red "X",
    // the others are black; the red numbers stand higher up.
    const int edge = -(static_cast<int>(8.0 * 11 + 0.5) / 2) - static_cast<int>(11 * 0.5);
    auto labelBox = [&](double position) {
        // Position 5.5 gives x = 10 + int(61.0) = 71. The box then spans x 63..79 and y 150 - 49 -
        // 22 = 79 to 97.
        const int x = origin.x() + static_cast<int>(position * 11 + 0.5);
        return QRect(QPoint(x - 8, origin.y() + edge - 22), QPoint(x + 8, origin.y() + edge - 4));
    };
    // The box at 5.5 holds the free cut's red "X"; the box at 3.0 holds a black label and no red.
    EXPECT_GT(Count(image, labelBox(5.5), IsRed), 10);
    EXPECT_EQ(Count(image, labelBox(3.0), IsRed), 0);
    // Lightness below 60 picks out the dark text pixels of a black label.
    EXPECT_GT(Count(image, labelBox(3.0), [](QColor c) { return c.lightness() < 60; }), 10);
    // Positions in blue (not a system file), depth lines in grey, the stop
    // line in red just right of the origin.
    EXPECT_GT(Count(image, image.rect(), IsBlue), 0);
    EXPECT_GT(Count(image, image.rect(), IsGrey), 0);
    // Two pixels right of the origin falls on the red stop line.
    EXPECT_TRUE(IsRed(image.pixelColor(origin.x() + 2, origin.y())));
}

TEST(KeyDrawing, DimensionsOffLeavesFrameCaptionBladeAndStopMarks)
{
    auto key = LoadedKey();
    ASSERT_TRUE(key);
    QImage image = White(400, 300);
    {
        QPainter painter(&image);
        CInterfaceDC dc(&painter);
        dc.m_dScale = 11.0;
        dc.m_bDrawDimensions = false;
        key->Draw(dc, 0, 0, 400, 300);
    }
    // With dimensions off there are no blue positions and no grey depth lines at all.
    EXPECT_EQ(Count(image, image.rect(), IsBlue), 0);
    EXPECT_EQ(Count(image, image.rect(), IsGrey), 0);
    EXPECT_GT(Count(image, QRect(0, 0, 400, 40), IsRed), 0);  // the caption
    // (12, 150) is origin + 2 for the origin found in the screen test.
    EXPECT_TRUE(IsRed(image.pixelColor(12, 150)));            // the stop line

    // A recording context confirms that the caption, the key's name, is then the only text drawn.
    RecordingDC rec;
    rec.m_bDrawDimensions = false;
    key->Draw(rec, 0, 0, 400, 300);
    EXPECT_EQ(rec.Texts(), std::vector<QString>{key->m_strName});
}

TEST(KeyDrawing, OriginFollowsTheAlignment)
{
    struct Case {
        int alignment;
        QPoint origin;
    } const cases[] = {{0, {10, 200}}, {1, {390, 200}}, {-1, {200, 200}}, {7, {200, 200}}};
    for (const Case& c : cases) {
        CKeyBitDouble key;
        key.m_nAlignment = c.alignment;
        RecordingDC dc;
        key.Draw(dc, 0, 100, 400, 300);
        EXPECT_EQ(dc.m_ptOrigin, c.origin) << c.alignment;
    }
}

TEST(KeyDrawing, MachineGetsTheCutPathOnly)
{
    auto key = TwoCutDoubleKey();
    CCAMDC drawn;
    SetUpFlatJob(drawn, 2.0, 0.5);
    key->Draw(drawn, 0, 0, 400, 300);

    CCAMDC path;
    SetUpFlatJob(path, 2.0, 0.5);
    // The path context gets the drawn origin so that both outputs use the same coordinates.
    path.m_ptOrigin = drawn.m_ptOrigin;
    key->DrawCutPath(path);
    // A non-empty output keeps the equality below from passing trivially with two empty strings.
    EXPECT_FALSE(path.m_strOutput.isEmpty());
    // Equal output shows that a full Draw sends the machine context nothing beyond the cut path.
    EXPECT_EQ(drawn.m_strOutput, path.m_strOutput);
}

TEST(KeyDrawing, CutPathOnTheScreenOnlyWhenAsked)
{
    auto key = TwoCutDoubleKey();
    for (bool show : {false, true}) {
        RecordingDC dc;
        dc.m_bShowCutPath = show;
        key->Draw(dc, 0, 0, 400, 300);
        int red = 0;
        for (const DrawOp& op : dc.ops)
            red += op.kind == DrawOp::Line && op.colour == QColor(255, 0, 0) && op.pt.y < -3.5;
        // Only the path runs red outside the blade's edge on side A.
        EXPECT_EQ(red > 0, show);
    }
}

TEST(KeyDrawing, CutTextsNumbersAndPositions)
{
    struct Case {
        const char* what;
        int type, sideMode, systemFile;
        double posA0, posB0;
        int index, side;
        double n;
        std::vector<QString> texts;
    } const cases[] = {
        {"label, position, number", 0, 2, 0, 3.0, 3.0, 2, 'A', 2.5, {"2.5", "800", "3"}},
        {"a system file hides the position", 0, 2, 1, 3.0, 3.0, 2, 'B', 3, {"3", "3"}},
        {"depth 0 is an X", 0, 2, 1, 3.0, 3.0, 0, 'A', 0, {"X", "1"}},
        {"position 0 draws no texts", 0, 2, 0, 0.0, 0.0, 0, 'A', 1, {}},
        {"other side letters draw nothing", 0, 2, 0, 3.0, 3.0, 1, 'C', 1, {}},
        {"type 5, side B first: B odd", 5, 3, 1, 3.0, 2.0, 1, 'B', 1, {"1", "3"}},
        {"type 5, side B first: A even", 5, 3, 1, 3.0, 2.0, 1, 'A', 1, {"1", "4"}},
        {"type 5, side A first: A odd", 5, 3, 1, 2.0, 3.0, 1, 'A', 1, {"1", "3"}},
        {"type 5 in side mode 2 counts plainly", 5, 2, 1, 3.0, 2.0, 1, 'A', 1, {"1", "2"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(c.type);
        key->m_nSideMode = c.sideMode;
        key->m_bSystemFile = c.systemFile;
        key->m_dBladeWidth = 8.0;
        // Four depths on each side, from 7.5 down to 6.0.
        key->m_dDepthA = key->m_dDepthB = {7.5, 7.0, 6.5, 6.0};
        for (int i = 0; i < 8; ++i) {
            // A first position of 0 leaves every position 0, the case that draws no texts.
            key->m_dPositionA[i] = c.posA0 == 0 ? 0 : c.posA0 + 2.5 * i;
            key->m_dPositionB[i] = c.posB0 == 0 ? 0 : c.posB0 + 2.5 * i;
        }
        RecordingDC dc;
        key->DrawDimensions(dc, c.index, c.n, 5.0, c.side);
        EXPECT_EQ(dc.Texts(), c.texts) << c.what;
    }
}

TEST(KeyDrawing, ZeroDepthLabelIsRedOthersBlack)
{
    CKeyBitDouble key;
    key.m_dBladeWidth = 8.0;
    key.m_dPositionA[0] = 3.0;
    for (double n : {0.0, 2.0}) {
        RecordingDC dc;
        key.DrawDimensions(dc, 0, n, 3.0, 'A');
        ASSERT_FALSE(dc.ops.empty());
        const auto label = std::find_if(dc.ops.begin(), dc.ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::Text; });
        ASSERT_NE(label, dc.ops.end());
        // Only a depth of 0 gets a red label.
        EXPECT_EQ(label->colour, n == 0 ? QColor(255, 0, 0) : QColor(Qt::black)) << n;
    }
}

TEST(KeyDrawing, RulersAndScalesPutThePenBack)
{
    auto key = EightCutDoubleKey();
    RecordingDC dc(11.0);
    dc.MoveTo(5, 7);
    key->DrawDimensions(dc, 0, 1, 3.0, 'A');
    // Both methods must restore the current position, because the caller's own MoveTo/LineTo
    // drawing continues from it.
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(5, 7));
    key->DrawCutLabel(dc, 0, 1, 33, 'B');
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(5, 7));
    // The scale runs from the shallower end of the depths out to 7 mm.
    const auto line = std::find_if(dc.ops.rbegin(), dc.ops.rend(), [](const DrawOp& op) { return op.kind == DrawOp::Line; });
    ASSERT_NE(line, dc.ops.rend());
    EXPECT_NEAR(line->pt.y, 7.0, 0.05);
    EXPECT_EQ(line->colour, QColor(208, 208, 208));
}

TEST(KeyDrawing, DepthLinesForEveryNonZeroDepth)
{
    struct Case {
        const char* what;
        int sideMode;
        bool dimensions;
        int cuts;
        int lines;
    } const cases[] = {
        {"side A only", 0, true, 8, 3},
        {"side B only", 1, true, 8, 3},
        {"both sides", 3, true, 8, 6},
        {"dimensions off", 3, false, 8, 0},
        {"no cuts", 3, true, 0, 0},
    };
    for (const Case& c : cases) {
        auto key = EightCutDoubleKey();
        key->m_nSideMode = c.sideMode;
        // A cut count of 0 must give no lines even with depths set.
        key->m_nCutCount = c.cuts;
        // With one of the four depths zeroed, each side draws 3 lines, so mode 3 gives 6.
        key->m_dDepthA[2] = key->m_dDepthB[2] = 0.0;  // an unused depth
        RecordingDC dc;
        dc.m_bDrawDimensions = c.dimensions;
        // The qualified call runs CKey's own version and skips any override in the key's class.
        key->CKey::DrawDepthLines(dc);
        EXPECT_EQ(dc.CountOf(DrawOp::Line), c.lines) << c.what;
    }
    // From 2 mm before the first cut to the last, at each depth's y.
    auto key = EightCutDoubleKey();
    key->m_nSideMode = 0;
    RecordingDC dc;
    key->CKey::DrawDepthLines(dc);
    // Each line records a move and a line op, so 4 depths give 8 ops. The first line runs from x =
    // 1.0, 2 mm before the first cut at 3.0, to the last cut at 3.0 + 2.5 * 7 = 20.5.
    ASSERT_EQ(dc.ops.size(), 8u);
    EXPECT_NEAR(dc.ops[0].pt.x, 1.0, 1e-3);
    EXPECT_NEAR(dc.ops[0].pt.y, -3.5, 1.5e-3);
    EXPECT_NEAR(dc.ops[1].pt.x, 20.5, 1e-3);
}

TEST(KeyDrawing, SingleKeyDepthLinesIncludeZeroDepthsAndShift)
{
    auto key = SingleKey();  // second width 8: shift 1
    key->m_dDepthA[2] = 0.0;
    RecordingDC dc;
    key->DrawDepthLines(dc);
    // Unlike CKey's version, the zero depth still gets a line, so all 4 are counted.
    ASSERT_EQ(dc.CountOf(DrawOp::Line), 4);
    // Depth 3 is 0: its line lies at 3 - 0 - 1.
    EXPECT_NEAR(dc.ops[5].pt.y, 2.0, 1.5e-3);
}

TEST(KeyDrawing, InfoBoxInTheCLocale)
{
    // Under a comma-decimal locale a locale-aware format would give "2,5", so "2.5" shows the info
    // text is formatted independently of the locale.
    CommaLocaleScope locale;
    auto key = EightCutDoubleKey();
    key->m_dThickness = 2.5;
    key->m_nTrunkCodeFrom = 100;
    key->m_nTrunkCodeTo = 250;
    RecordingDC dc;
    key->DrawInfo(dc, 0, 0, 200, 400);
    ASSERT_EQ(dc.Texts().size(), 1u);
    const QString text = dc.Texts()[0];
    // Each value sits on its own line, indented by four spaces, with a blank line after it.
    EXPECT_TRUE(text.contains("\r\n    8\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("    2.5mm\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("트렁크 핀:\r\n    100 ~ 250\r\n\r\n"))) << text.toStdString();
    // Nine blank-line separators, one after each entry of the info box.
    EXPECT_EQ(text.count("\r\n\r\n"), 9);
}

TEST(KeyDrawing, ThumbnailHasNoPathAndResetsTheOrigin)
{
    auto key = TwoCutDoubleKey();
    RecordingDC dc;
    dc.m_bShowCutPath = true;
    key->DrawThumbnail(dc, 0, 0, 300, 100);
    // The thumbnail leaves the origin at (0, 0), and draws no cut path even when m_bShowCutPath is
    // set.
    EXPECT_EQ(dc.m_ptOrigin, QPoint(0, 0));
    EXPECT_EQ(dc.Texts().back(), key->m_strName);
    for (const DrawOp& op : dc.ops)
        EXPECT_FALSE(op.kind == DrawOp::Line && op.colour == QColor(255, 0, 0) && op.pt.y < -3.5);
}

TEST(KeyDrawing, MissingFontFamiliesFallBackToTheGeneralFont)
{
    // An unknown family yields two families: the requested one, then the general font's family as
    // the fallback.
    const QFont font = vm::KeyFont("No Such Family 7f3a", 20, 700);
    EXPECT_EQ(font.families().size(), 2);
    EXPECT_EQ(font.families().back(), vm::DefaultGuiFont(20, 400).family());
    EXPECT_EQ(font.pixelSize(), 20);
    // Weight 700 maps to QFont::Bold.
    EXPECT_EQ(font.weight(), QFont::Bold);
    // A height that truncates to 0 still makes a usable font.
    EXPECT_EQ(vm::DefaultGuiFont(0, 400).pixelSize(), 1);

    QImage image = White(60, 40);
    {
        QPainter painter(&image);
        CInterfaceDC dc(&painter);
        dc.SelectFont(font);
        dc.SelectPen(QPen(Qt::black));
        dc.DrawText("X", QRect(0, 0, 60, 40), Qt::AlignCenter);
    }
    // Dark pixels prove the fallback font actually renders a glyph.
    EXPECT_GT(Count(image, image.rect(), [](QColor c) { return c.lightness() < 60; }), 10);
}
