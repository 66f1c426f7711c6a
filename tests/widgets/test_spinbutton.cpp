/*
 * Checks that SpinButton sets its orientation from the control template's size: 10x14 gives up and
 * down arrows, 16x12 gives left and right. Its plus arrow emits stepped(+1), its minus arrow
 * stepped(-1), and Press emits nothing while the spin is disabled.
 */
#include "widgets/spinbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vm;

namespace {

QToolButton* Arrow(SpinButton& spin, Qt::ArrowType type)
{
    // The first child tool button with that arrow type, or null if there is none.
    for (QToolButton* b : spin.findChildren<QToolButton*>())
        if (b->arrowType() == type)
            return b;
    return nullptr;
}

} // namespace

TEST(SpinButton, EachArrowReportsItsOwnDirection)
{
    struct Case {
        int cx, cy;
        bool horizontal;
        Qt::ArrowType plus, minus;
    };
    const Case cases[] = {
        {10, 14, false, Qt::UpArrow, Qt::DownArrow},
        {16, 12, true, Qt::RightArrow, Qt::LeftArrow},
    };
    for (const Case& c : cases) {
        SpinButton spin;
        const ControlTemplate tmpl{1, ControlKind::Static, "", 0, 0, c.cx, c.cy};
        spin.PreSubclass(&tmpl, nullptr);
        spin.resize(c.cx * 2, c.cy * 2);
        EXPECT_EQ(spin.IsHorizontal(), c.horizontal);
        QSignalSpy stepped(&spin, &SpinButton::stepped);
        ASSERT_NE(Arrow(spin, c.plus), nullptr);
        ASSERT_NE(Arrow(spin, c.minus), nullptr);
        QTest::mouseClick(Arrow(spin, c.plus), Qt::LeftButton);
        QTest::mouseClick(Arrow(spin, c.minus), Qt::LeftButton);
        // One signal per click, in click order: plus first, then minus.
        ASSERT_EQ(stepped.size(), 2);
        EXPECT_EQ(stepped[0][0].toInt(), +1);
        EXPECT_EQ(stepped[1][0].toInt(), -1);
        // A disabled spin does nothing.
        spin.setEnabled(false);
        spin.Press(+1);
        EXPECT_EQ(stepped.size(), 2);
    }
}
