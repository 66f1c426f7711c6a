/*
 * Tests CXPButton's painting through the image Render returns. FaceBand gives the colour of a
 * shade band from 0, white, to 63, the darkest, with separate focused and unfocused shades;
 * BandOfRow picks the band for a row from the face height. Renders check the black rounded frame,
 * the corners filled with SetCornerColor, and the light blue left edge that appears only when
 * focused. They also check a caption centred on one or two lines, dark blue when enabled and grey
 * when disabled, that tiny sizes still give an image, and that on-screen painting equals Render.
 */
#include "widgets/xpbutton.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Light blue found near the left edge of a focused frame only.
const QColor kLeftFocus(153, 198, 252);
// Colour of an enabled caption.
const QColor kCaption(0, 64, 128);

// True when any pixel of row y, from fromX to toX inclusive, equals the colour exactly.
bool HasColorInColumns(const QImage& image, int y, int fromX, int toX, const QColor& color)
{
    for (int x = fromX; x <= toX; ++x)
        if (image.pixelColor(x, y) == color)
            return true;
    return false;
}

// Rows whose pixels include the colour (closely), top and bottom.
std::pair<int, int> RowsWithColor(const QImage& image, const QColor& color, int tolerance)
{
    // Both stay -1 when no pixel matches; the break leaves a row at its first match, since only
    // whether the row has the colour counts.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    return {top, bottom};
}

} // namespace

TEST(XPButton, FaceShadesRunFromWhiteToTheLastBand)
{
    EXPECT_EQ(CXPButton::FaceBand(0, true), QColor(255, 255, 255));
    EXPECT_EQ(CXPButton::FaceBand(63, true), QColor(234, 234, 240));
    EXPECT_EQ(CXPButton::FaceBand(63, false), QColor(234, 234, 243));
    EXPECT_EQ(CXPButton::FaceBand(30, false), QColor(245, 245, 249));

    // With face height 16, row 2 is already band 7 and row 16 reaches 63; rows past the height
    // stay on 63. A face height of 0 returns 63 without dividing.
    struct Case {
        int y, faceHeight, band;
    } cases[] = {
        {2, 16, 7},    // the first face row is already past band 0
        {8, 16, 31},
        {16, 16, 63},
        {17, 16, 63},  // rows past the height stay on the last band
        {2, 40, 3},
        {41, 40, 63},
        {5, 0, 63},    // no face: no division
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXPButton::BandOfRow(c.y, c.faceHeight), c.band) << c.y << "/" << c.faceHeight;
}

TEST(XPButton, ShortButtonShadesEveryRowWithinTheBands)
{
    CXPButton button;
    button.resize(60, 20);
    const QImage image = button.Render(false);
    ASSERT_EQ(image.size(), QSize(60, 20));
    // The face leaves two rows at the top and two at the bottom: 20 - 4 = 16 rows, 2 to 17.
    const int faceHeight = 20 - 4;
    for (int y = 2; y < 18; ++y)
        EXPECT_EQ(image.pixelColor(30, y), CXPButton::FaceBand(CXPButton::BandOfRow(y, faceHeight), false))
            << "row " << y;
    // Row 17, the last face row, is on the last band.
    EXPECT_EQ(image.pixelColor(30, 17), CXPButton::FaceBand(63, false));
}

TEST(XPButton, FrameAndCornersFocusAndTheDialogsColour)
{
    CXPButton button;
    button.resize(80, 30);
    // Pixels outside the rounded frame take this colour in both focused and plain renders.
    button.SetCornerColor(QColor(0, 64, 128));

    const QImage plain = button.Render(false);
    const QImage focused = button.Render(true);
    for (const QImage* image : {&plain, &focused}) {
        // The black rounded frame is always there; the corner outside it is the dialog's.
        EXPECT_EQ(image->pixelColor(40, 0), QColor(Qt::black));
        EXPECT_EQ(image->pixelColor(40, 29), QColor(Qt::black));
        EXPECT_EQ(image->pixelColor(0, 0), QColor(0, 64, 128));
        EXPECT_EQ(image->pixelColor(79, 29), QColor(0, 64, 128));
    }
    EXPECT_TRUE(HasColorInColumns(focused, 15, 1, 3, kLeftFocus));
    EXPECT_FALSE(HasColorInColumns(plain, 15, 1, 3, kLeftFocus));
    // The focused face has its own shades.
    EXPECT_EQ(focused.pixelColor(40, 25), CXPButton::FaceBand(CXPButton::BandOfRow(25, 26), true));
}

TEST(XPButton, CaptionColourFollowsEnabledAndLineBreaksMakeTwoCentredLines)
{
    CXPButton button;
    button.resize(120, 60);
    button.setText(QStringLiteral("OK"));
    // A tolerance of 20 lets the smoothed edge pixels of the text count as caption colour.
    const auto [top, bottom] = RowsWithColor(button.Render(false), kCaption, 20);
    ASSERT_GE(top, 0) << "an enabled caption is dark blue";
    const int oneLine = bottom - top;
    // Centred vertically within a row or two.
    EXPECT_LE(std::abs((top + bottom) / 2 - 30), 3);

    button.setText(QStringLiteral("OK\nOK"));
    const auto [top2, bottom2] = RowsWithColor(button.Render(false), kCaption, 20);
    // Two lines must span more than twice the height of one.
    EXPECT_GT(bottom2 - top2, 2 * oneLine);
    EXPECT_LE(std::abs((top2 + bottom2) / 2 - 30), 3);

    button.setEnabled(false);
    EXPECT_EQ(RowsWithColor(button.Render(false), kCaption, 20).first, -1) << "a disabled caption is grey";
    // A disabled caption uses the palette's Disabled WindowText, matched within 10.
    EXPECT_GE(RowsWithColor(button.Render(false), button.palette().color(QPalette::Disabled, QPalette::WindowText), 10)
                  .first,
              0);
}

TEST(XPButton, TinyButtonsDrawWithoutAFace)
{
    // These sizes leave no room for a face, yet each render must still return a non-null image.
    for (const QSize size : {QSize(0, 0), QSize(10, 3), QSize(3, 10), QSize(5, 4)}) {
        CXPButton button;
        button.resize(size);
        button.setText(QStringLiteral("X"));
        const QImage image = button.Render(true);
        EXPECT_FALSE(image.isNull()) << size.width() << "x" << size.height();
    }
}

TEST(XPButton, PaintsWhatItRenders)
{
    CXPButton button;
    button.resize(70, 24);
    button.setText(QStringLiteral("Cut"));
    // The grab is converted to RGB32 so that it compares pixel for pixel with Render's image.
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, button.Render());
}
