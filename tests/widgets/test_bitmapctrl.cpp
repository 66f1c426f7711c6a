/*
 * The tests cover CBitmapCtrl's placement and painting. TargetRect is checked as a pure function
 * of the client rectangle, bitmap size and own-size flag. Paint is checked by rendering into an
 * image and sampling pixels: the white background, the picture, an AND-combined highlight, XOR
 * inversion and a centred caption. Scaled pictures fit a frame inset 4 pixels on every side.
 */
#include "widgets/bitmapctrl.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage Render(const CBitmapCtrl& ctrl, QSize size, QColor underneath = Qt::black)
{
    // The image is prefilled with another colour, so white pixels show what Paint itself drew.
    QImage out(size, QImage::Format_RGB32);
    out.fill(underneath);
    QPainter p(&out);
    ctrl.Paint(p, QRect(QPoint(0, 0), size));
    return out;
}

QImage Solid(QSize size, QColor c)
{
    QImage i(size, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

} // namespace

TEST(BitmapCtrl, FitsAndCentresTheBitmapInTheInsetRectangle)
{
    struct Case {
        QSize client, bitmap;
        bool ownSize;
        QRect target;
    };
    // In own-size mode the expected rectangle is centred in the whole client and then moved back
    // 4: (208-50)/2-4 = 75 and (108-20)/2-4 = 40.
    const Case cases[] = {
        {{208, 108}, {100, 50}, false, QRect(4, 4, 200, 100)}, // frame 200x100, scale 2
        {{208, 208}, {100, 50}, false, QRect(4, 54, 200, 100)}, // centred vertically
        {{108, 108}, {3, 3}, false, QRect(4, 4, 100, 100)},
        {{107, 108}, {2, 1}, false, QRect(4, 29, 99, 50)},      // 49.5 rounds half up
        {{208, 108}, {50, 20}, true, QRect(75, 40, 50, 20)},    // own size, moved from the origin
        {{20, 20}, {50, 20}, true, QRect(-19, -4, 50, 20)},     // larger than the control: integer halves
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBitmapCtrl::TargetRect(QRect(QPoint(0, 0), c.client), c.bitmap, c.ownSize), c.target)
            << c.bitmap.width() << "x" << c.bitmap.height();
}

TEST(BitmapCtrl, ABitmapWithoutWidthOrHeightDrawsNothing)
{
    EXPECT_TRUE(CBitmapCtrl::TargetRect(QRect(0, 0, 100, 100), QSize(0, 10), false).isEmpty());
    EXPECT_TRUE(CBitmapCtrl::TargetRect(QRect(0, 0, 100, 100), QSize(10, 0), false).isEmpty());
    EXPECT_TRUE(CBitmapCtrl::TargetRect(QRect(0, 0, 100, 100), QSize(0, 0), true).isEmpty());
    CBitmapCtrl ctrl;
    ctrl.SetBitmap(QImage());
    const QImage out = Render(ctrl, {50, 50});
    // Even with a null bitmap, Paint fills the area white over the black prefill.
    EXPECT_EQ(out.pixel(25, 25), qRgb(255, 255, 255));
}

TEST(BitmapCtrl, PaintsWhiteThenThePictureThenHighlightAndCaption)
{
    CBitmapCtrl ctrl;
    ctrl.SetBitmap(Solid({100, 50}, QColor(200, 100, 50)));
    QImage out = Render(ctrl, {208, 108});
    // The picture spans 4..203 by 4..103, so the pixels just outside each corner stay white.
    EXPECT_EQ(out.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(4, 4), qRgb(200, 100, 50));
    EXPECT_EQ(out.pixel(203, 103), qRgb(200, 100, 50));
    EXPECT_EQ(out.pixel(204, 104), qRgb(255, 255, 255));

    // The highlight ANDs its colours with the picture.
    ctrl.SetHighlight(QRect(10, 10, 20, 20));
    // The highlight covers 10..29, so (30,30) lies just outside it and keeps the plain picture
    // colour. The two sampled points inside meet different highlight colours.
    out = Render(ctrl, {208, 108});
    EXPECT_EQ(out.pixel(10, 10), qRgb(200 & 47, 100 & 128, 50 & 32));
    EXPECT_EQ(out.pixel(20, 20), qRgb(200 & 0, 100 & 224, 50 & 255));
    EXPECT_EQ(out.pixel(30, 30), qRgb(200, 100, 50));

    // Inverted: XOR with what is under it (white).
    ctrl.SetHighlight(QRect());
    ctrl.SetInvert(true);
    out = Render(ctrl, {208, 108});
    EXPECT_EQ(out.pixel(50, 50), qRgb(255 ^ 200, 255 ^ 100, 255 ^ 50));
}

TEST(BitmapCtrl, ACaptionAloneIsCentredOnWhite)
{
    CBitmapCtrl ctrl;
    ctrl.SetCaption(QStringLiteral("No picture"));
    const QImage out = Render(ctrl, {200, 100});
    QRect ink;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) != qRgb(255, 255, 255))
                ink = ink.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(ink.isEmpty());
    // The tolerance of 3 pixels allows for glyph ink not sitting exactly on the text's centre.
    EXPECT_NEAR(ink.center().x(), 100, 3);
    EXPECT_NEAR(ink.center().y(), 50, 3);
    // Bluish ink.
    const QRgb sample = out.pixel(ink.center().x(), ink.center().y());
    EXPECT_GE(qBlue(sample), qRed(sample));
}
