// The caption checker itself: it finds a caption that does not fit in each
// kind of control and passes one that does.
#include "tests/support/captionfit.h"

#include <gtest/gtest.h>

using vm::ControlKind;
using vm::ControlTemplate;
using vm::DialogTemplate;

TEST(CaptionFit, FindsTheCaptionsThatDoNotFitTheirControls)
{
    // Room for a few characters against a caption many times as long; a
    // three-line text in one line's height; a line break that gives a
    // caption the room it lacked on one line.
    static constexpr ControlTemplate controls[] = {
        {101, ControlKind::Static, "Fits", 4, 4, 60, 10},
        {102, ControlKind::Static, "Not on one line at all, nor on two", 4, 16, 30, 10},
        {103, ControlKind::Static, "Three\nshort\nlines", 4, 28, 60, 9, vm::CF_NOWRAP},
        {104, ControlKind::PushButton, "OK", 4, 40, 50, 14},
        {105, ControlKind::PushButton, "A caption far too long", 4, 56, 30, 14},
        {106, ControlKind::PushButton, "Two\nlines", 4, 72, 30, 24},
        {107, ControlKind::PushButton, "Two\nlines", 4, 98, 30, 10},
        {108, ControlKind::CheckBox, "Check", 70, 4, 60, 10},
        {109, ControlKind::CheckBox, "Matching Keys", 70, 16, 30, 10},
        {110, ControlKind::RadioButton, "Radio", 70, 28, 60, 10},
        {111, ControlKind::RadioButton, "Counter-Clockwise", 70, 40, 30, 10},
        {112, ControlKind::GroupBox, "Group", 70, 52, 60, 30},
        {113, ControlKind::GroupBox, "A title wider than its box", 70, 84, 30, 30},
        {114, ControlKind::Edit, "Data, not a caption, of any length at all", 140, 4, 10, 10},
    };
    static constexpr DialogTemplate dialog{900, "checks", 200, 130, controls};
    std::vector<int> found;
    for (const vm::test::CaptionMisfit& m : vm::test::CheckCaptions(dialog)) {
        EXPECT_EQ(m.dialog, 900);
        EXPECT_FALSE(m.room.isEmpty()) << m.control;
        found.push_back(m.control);
    }
    EXPECT_EQ(found, (std::vector<int>{102, 103, 105, 107, 109, 111, 113}));
}
