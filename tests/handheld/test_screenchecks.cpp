// The checks the handheld's screens are held to find what they are for: a
// window larger than the screen, a control beyond it or over another, a
// caption cut off, a soft key pushed behind the bar's overflow arrow.
#include "framework/dialog.h"
#include "platform/edition.h"
#include "tests/support/captionfaults.h"
#include "tests/support/screenfit.h"
#include "widgets/cebuttonst.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// A bare window of a given size on which each test places controls at exact rectangles. Screen
// checks it against HandheldScreenSize(), and Captions looks for cut-off text.
struct Window {
    QWidget widget;
    explicit Window(QSize size) { widget.resize(size); }
    template <class T, class... Args>
    T* Add(QRect place, Args&&... args)
    {
        // The window is passed last as the parent, so it owns and deletes every control added. The
        // forwarded arguments must therefore match a constructor that takes the parent after them.
        auto* w = new T(std::forward<Args>(args)..., &widget);
        w->setGeometry(place);
        return w;
    }
    QStringList Screen() { return test::ScreenFaults(widget, HandheldScreenSize()); }
    QStringList Captions() { return test::CaptionFaults(widget); }
};

} // namespace

TEST(ScreenChecks, FindAWindowTooLargeAndControlsOutsideOrOverEachOther)
{
    Window fits(QSize(240, 320));
    fits.Add<QPushButton>(QRect(10, 10, 80, 24), QStringLiteral("OK"));
    // OK covers x 10 to 89 and Cancel starts at 90, so edges that touch are not counted as an
    // overlap.
    fits.Add<QPushButton>(QRect(90, 10, 80, 24), QStringLiteral("Cancel")); // meets OK, not over it
    auto* group = fits.Add<QGroupBox>(QRect(0, 40, 240, 100), QStringLiteral("Clamp"));
    // The checkbox is a sibling of the group box, not its child, yet lying wholly inside it is no
    // fault.
    fits.Add<QCheckBox>(QRect(10, 60, 100, 20), QStringLiteral("Top")); // inside its group
    // Controls added after this point stay hidden until they are shown one by one.
    fits.widget.show();
    EXPECT_EQ(fits.Screen(), QStringList());

    // Note spans x 60 to 99 and y 20 to 33, so it crosses both OK and Cancel, which gives two
    // faults.
    auto* over = fits.Add<QLabel>(QRect(60, 20, 40, 14), QStringLiteral("Note"));
    over->show();
    ASSERT_EQ(fits.Screen().size(), 2);
    EXPECT_TRUE(fits.Screen().first().contains("lie over each other"));
    over->hide();
    EXPECT_EQ(fits.Screen(), QStringList()) << "a hidden control is no fault";
    // The label spans y 130 to 149 and the group box ends at y 139, so the label is half in and
    // half out.
    auto* astride = fits.Add<QLabel>(QRect(200, 130, 30, 20), QStringLiteral("A"));
    astride->show();
    EXPECT_EQ(fits.Screen().size(), 1) << "half in a group box";
    // Each control is hidden again after its check, so the next count sees only the new control.
    astride->hide();
    // The button reaches x 269 and y 323, past the 240 by 320 window.
    auto* beyond = fits.Add<QPushButton>(QRect(230, 300, 40, 24), QStringLiteral("Far"));
    beyond->show();
    ASSERT_EQ(fits.Screen().size(), 1);
    EXPECT_TRUE(fits.Screen().first().contains("outside the screen"));
    Q_UNUSED(group);

    // This window is the same height as the one that fits but 10 px wider.
    Window large(QSize(250, 320));
    large.widget.show();
    ASSERT_EQ(large.Screen().size(), 1);
    EXPECT_TRUE(large.Screen().first().contains("larger than the screen"));
}

TEST(ScreenChecks, FindCaptionsCutOff)
{
    EditionScope handheld(Edition::Handheld);
    Window w(QSize(240, 320));
    // The two-line caption fits at 74 by 40. The controls below are each too narrow or too short
    // for their caption, and each should add one fault.
    w.Add<QPushButton>(QRect(0, 0, 74, 40), QStringLiteral("Start Key\nCutting"));
    w.Add<QLabel>(QRect(0, 50, 200, 17), QStringLiteral("Sound On"));
    w.widget.show();
    EXPECT_EQ(w.Captions(), QStringList());

    auto* narrow = w.Add<QPushButton>(QRect(0, 100, 50, 40), QStringLiteral("Start Key\nCutting"));
    auto* low = w.Add<QPushButton>(QRect(80, 100, 120, 20), QStringLiteral("Start Key\nCutting"));
    auto* box = w.Add<QCheckBox>(QRect(0, 150, 60, 17), QStringLiteral("Sound On"));
    auto* text = w.Add<QLabel>(QRect(0, 170, 50, 17), QStringLiteral("QUINTAR-K3"));
    // The single word cannot wrap, so it overflows the label's 50 px.
    text->setWordWrap(true);
    for (QWidget* c : std::initializer_list<QWidget*>{narrow, low, box, text})
        c->show();
    const QStringList faults = w.Captions();
    ASSERT_EQ(faults.size(), 4) << faults.join('\n').toStdString();

    // An owner-drawn button has less room beside its icon: its caption wraps
    // to three lines, too many for its height.
    Window icon(QSize(240, 320));
    auto* big = icon.Add<CCeButtonST>(QRect(0, 0, 120, 36));
    big->setText(QStringLiteral("Pocket Velmor 5.5\n(Tolvik5)"));
    icon.widget.show();
    EXPECT_EQ(icon.Captions(), QStringList());
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    big->SetIcon(picture, 32, 32);
    // The same button and caption give one fault once a 32 px icon takes part of the width.
    EXPECT_EQ(icon.Captions().size(), 1);
}

TEST(ScreenChecks, FindASoftKeyBehindTheBarsOverflow)
{
    Window w(QSize(240, 320));
    auto* bar = w.Add<QMenuBar>(QRect(0, 300, 240, 20));
    bar->addAction(QStringLiteral("[MENU]"));
    bar->addAction(QStringLiteral("   [Filter]   "));
    bar->addAction(QStringLiteral("[Input Bitting]"));
    w.widget.show();
    EXPECT_EQ(w.Captions(), QStringList());
    // At 240 px all three keys fit. At 205 px the last one moves behind the overflow arrow, and
    // its fault names it.
    bar->setGeometry(0, 300, 205, 20); // the old key screen's width
    ASSERT_EQ(w.Captions().size(), 1);
    EXPECT_TRUE(w.Captions().first().contains("[Input Bitting]"));
}
