/*
 * Tests of CInterfaceDC, which turns millimetre coordinates into device units through m_dScale and
 * m_ptOrigin and draws through the QPainter it is given, if any. Each test paints onto a white 200
 * by 200 image and samples single pixels with IsInk to see where ink landed. A context built
 * without a painter reports itself null and draws nothing, but it still tracks positions.
 * GetCurrentPos gives the position relative to the origin, while m_ptCurrent keeps the absolute
 * device point.
 */
#include "keymodel/interfacedc.h"
#include "platform/edition.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool IsInk(const QImage& img, int x, int y)
{
    // A pixel counts as ink when its grey level is below the midpoint 128, so faint antialiased
    // fringes at the edge of a stroke do not count.
    return qGray(img.pixel(x, y)) < 128;
}

QImage WhiteImage()
{
    // The image has no alpha and every pixel starts white (grey 255), so any pixel that is never
    // painted reads as not ink.
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace

TEST(CInterfaceDC, WithoutPainterIsNullAndDrawsNothing)
{
    CInterfaceDC dc;
    EXPECT_TRUE(dc.IsNullDC());
    dc.MoveToMm(1, 1);
    // LineToMm still reports success when there is no painter, so a caller sees no failure from a
    // null context.
    EXPECT_TRUE(dc.LineToMm(2, 2));
    dc.DrawEllipse(CRectD(0, 1, 0, 1));
    // Positions still follow, in device units at the default 12 per mm.
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(24, 24));
}

TEST(CInterfaceDC, LinePixelsFollowScaleAndOrigin)
{
    QImage img = WhiteImage();
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        CInterfaceDC dc(&p);
        EXPECT_FALSE(dc.IsNullDC());
        dc.m_dScale = 10.0;
        dc.m_ptOrigin = QPoint(20, 30);
        dc.MoveToMm(1.0, 2.0);   // device (30, 50)
        dc.LineToMm(11.0, 2.0);  // device (130, 50)
        // The position is reported relative to the origin: (130 - 20, 50 - 30) = (110, 20).
        EXPECT_EQ(dc.GetCurrentPos(), QPoint(110, 20));
        EXPECT_EQ(dc.m_ptCurrent, QPoint(130, 50));
    }
    EXPECT_TRUE(IsInk(img, 30, 50));
    EXPECT_TRUE(IsInk(img, 80, 50));
    // The line ends at x 130; sampling 129 avoids depending on whether the end pixel itself is
    // painted.
    EXPECT_TRUE(IsInk(img, 129, 50));
    EXPECT_FALSE(IsInk(img, 80, 40));
    EXPECT_FALSE(IsInk(img, 10, 20));
    EXPECT_FALSE(IsInk(img, 150, 50));
}

TEST(CInterfaceDC, FillShiftsByOrigin)
{
    QImage img = WhiteImage();
    {
        QPainter p(&img);
        CInterfaceDC dc(&p);
        dc.m_dScale = 10.0;
        dc.m_ptOrigin = QPoint(100, 100);
        // -10 units round half up to -9, so the left and top edges are 91.
        dc.FillRectMm(CRectD(-1, 1, -1, 1), Qt::black);
    }
    // -1..1 mm is -10..10 units, so the device span is 91..109 after the origin shift of 100.
    EXPECT_TRUE(IsInk(img, 91, 91));
    EXPECT_TRUE(IsInk(img, 109, 109));
    // The right and bottom edges at 110 stay white.
    EXPECT_FALSE(IsInk(img, 110, 110));
    // Column 90 lies just outside the left edge, which the rounding moved to 91.
    EXPECT_FALSE(IsInk(img, 90, 100));
}

TEST(CInterfaceDC, ArcDrawsOnDesktopNotOnHandheld)
{
    for (vm::Edition e : {vm::Edition::Desktop, vm::Edition::Handheld}) {
        vm::EditionScope edition(e);
        QImage img = WhiteImage();
        {
            QPainter p(&img);
            p.setPen(QPen(Qt::black, 2));
            CInterfaceDC dc(&p);
            dc.m_dScale = 10.0;
            dc.m_ptOrigin = QPoint(100, 100);
            // Quarter from the right (east) to the top (north) as seen on screen.
            dc.DrawArc(CRectD(-5, 5, -5, 5), 5, 0, 0, -5);
        }
        // At 45 degrees the 50-unit radius gives 100 + 35.4 and 100 - 35.4, so three neighbouring
        // pixels are tried to allow for rounding and the 2-pixel pen.
        const bool drawn = IsInk(img, 135, 65) || IsInk(img, 136, 64) || IsInk(img, 134, 64);
        EXPECT_EQ(drawn, e == vm::Edition::Desktop);
        // The other three quarters stay empty.
        EXPECT_FALSE(IsInk(img, 65, 135));
        EXPECT_FALSE(IsInk(img, 135, 135));
        EXPECT_FALSE(IsInk(img, 65, 65));
    }
}

TEST(CInterfaceDC, SelectReturnsPrevious)
{
    QImage img = WhiteImage();
    QPainter p(&img);
    CInterfaceDC dc(&p);
    dc.SelectPen(QPen(Qt::red));
    const QPen old = dc.SelectPen(QPen(Qt::blue));
    EXPECT_EQ(old.color(), QColor(Qt::red));
    dc.SelectBrush(QBrush(Qt::green));
    EXPECT_EQ(dc.SelectBrush(QBrush()).color(), QColor(Qt::green));
    // Detach returns the painter passed to the constructor and leaves the context null.
    EXPECT_EQ(dc.Detach(), &p);
    EXPECT_TRUE(dc.IsNullDC());
}
