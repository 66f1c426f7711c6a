/*
 * Tests the CCeButtonST button as a member of a dialog. ButtonsDlg is built from a fixed template
 * and binds three of its controls to button pointers through DDX_Control. Each test then checks
 * how template style, checkbox clicks, colours, icons and painting show up on those buttons. The
 * dialog's command handler for 1107 records the check state at the moment the parent is told,
 * which shows the order of toggling and notifying. Icon() gives solid 32-by-32 images, so the
 * colour of a pixel shows which icon was drawn.
 */
#include "framework/dataexchange.h"
#include "widgets/cebuttonst.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// Each row gives id, kind, caption, then x, y, width and height. 1106 is the only DefPushButton
// and 1107 the only CheckBox, and the first test relies on both.
constexpr ControlTemplate kControls[] = {
    {1105, ControlKind::PushButton, "汽车钥匙", 7, 7, 80, 40},
    {1106, ControlKind::DefPushButton, "Default", 7, 50, 80, 20},
    {1107, ControlKind::CheckBox, "Toggle", 7, 75, 80, 20},
    {1, ControlKind::PushButton, "OK", 100, 7, 50, 14},
};
constexpr DialogTemplate kTemplate = {950, "Buttons", 160, 100, kControls};

class ButtonsDlg : public Dialog {
public:
    // GetCheck is read inside the command handler, so it captures the state the parent sees when
    // notified. The value -1 means no 1107 command has arrived yet.
    ButtonsDlg() : Dialog(kTemplate) { OnCommand(1107, [this] { checkSeenByParent = toggle->GetCheck(); }); }
    CCeButtonST* car = nullptr;
    CCeButtonST* def = nullptr;
    CCeButtonST* toggle = nullptr;
    int checkSeenByParent = -1;

protected:
    // Binding by id is the only thing that fills the three pointers, so they stay null until the
    // dialog has run its data exchange.
    void DoDataExchange(DataExchange& dx) override
    {
        DDX_Control(dx, 1105, car);
        DDX_Control(dx, 1106, def);
        DDX_Control(dx, 1107, toggle);
    }
};

QImage Icon(QColor c)
{
    QImage i(32, 32, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

} // namespace

TEST(CeButtonST, SubclassingReadsTheTemplateStyle)
{
    ButtonsDlg dlg;
    dlg.EnsureInitialized(); // before the focus makes a button the default
    ASSERT_NE(dlg.car, nullptr);
    EXPECT_EQ(dlg.car->text(), QStringLiteral("汽车钥匙"));
    EXPECT_FALSE(dlg.car->isDefault());
    EXPECT_TRUE(dlg.def->isDefault());
    EXPECT_FALSE(dlg.car->IsCheckBox());
    EXPECT_TRUE(dlg.toggle->IsCheckBox());
}

TEST(CeButtonST, CheckBoxModeTogglesBeforeTheParentHearsOfTheClick)
{
    ButtonsDlg dlg;
    dlg.show();
    // One click must flip the checkbox-mode button to 1 before the 1107 command runs, so the
    // handler also reads 1.
    QTest::mouseClick(dlg.toggle, Qt::LeftButton);
    EXPECT_EQ(dlg.toggle->GetCheck(), 1);
    EXPECT_EQ(dlg.checkSeenByParent, 1);
    // A checked button is drawn pressed: the active colour.
    dlg.toggle->SetActiveBgColor(QColor(87, 92, 254));
    dlg.toggle->SetInactiveBgColor(QColor(48, 48, 48));
    dlg.toggle->SetFocusBgColor(QColor(48, 48, 48));
    EXPECT_EQ(dlg.toggle->FaceColor(), QColor(87, 92, 254));
    QTest::mouseClick(dlg.toggle, Qt::LeftButton);
    EXPECT_EQ(dlg.toggle->GetCheck(), 0);
    // A double click is a second click.
    QTest::mouseDClick(dlg.toggle, Qt::LeftButton);
    // Whatever state the double click leaves, the parent must have seen that same state, because
    // each notification follows its toggle.
    EXPECT_EQ(dlg.checkSeenByParent, dlg.toggle->GetCheck());
}

TEST(CeButtonST, FaceColourAndIconFollowTheState)
{
    ButtonsDlg dlg;
    dlg.show();
    CCeButtonST* b = dlg.car;
    // Three distinct colours let each check below name which one the face uses: idle, active
    // (pressed or hovering) or focus.
    const QColor idle(48, 48, 48), active(87, 92, 254), focus(10, 20, 30);
    b->SetInactiveBgColor(idle);
    b->SetActiveBgColor(active);
    b->SetFocusBgColor(focus);
    // The three images are told apart only by size: the checks below expect 32 when pressed, 16
    // when idle and 8 when disabled.
    b->SetIcon(Icon(Qt::red), 32, 32, Icon(Qt::green), 16, 16, Icon(Qt::blue), 8, 8);
    QApplication::setActiveWindow(&dlg);
    // Focusing item 1, the OK button, keeps focus off the car button, so its face starts idle
    // rather than focused.
    dlg.FocusItem(1);
    EXPECT_EQ(b->FaceColor(), idle);
    EXPECT_EQ(b->CurrentIcon().size(), QSize(16, 16)); // idle icon while not hovered or pressed
    b->setFocus();
    EXPECT_EQ(b->FaceColor(), focus);
    b->setDown(true);
    EXPECT_EQ(b->FaceColor(), active);
    EXPECT_EQ(b->CurrentIcon().size(), QSize(32, 32));
    b->setDown(false);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), b->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A synthetic mouse move inside the button starts hovering, and hovering is painted with the
    // active colour, as a press is.
    QApplication::sendEvent(b, &move);
    EXPECT_TRUE(b->IsHovering());
    EXPECT_EQ(b->FaceColor(), active);
    b->setEnabled(false); // ends hovering
    EXPECT_FALSE(b->IsHovering());
    EXPECT_EQ(b->CurrentIcon().size(), QSize(8, 8));
}

TEST(CeButtonST, DrawsTheFaceTheIconAndAWhiteCaption)
{
    ButtonsDlg dlg;
    dlg.show();
    CCeButtonST* b = dlg.car;
    b->SetInactiveBgColor(QColor(48, 48, 48));
    b->SetFocusBgColor(QColor(48, 48, 48));
    b->SetIcon(Icon(Qt::red), 32, 32);
    dlg.FocusItem(1);
    // grab() renders the widget to a pixmap, so pixels can be read back without capturing the
    // screen.
    const QImage shot = b->grab().toImage();
    const int h = shot.height();
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(48, 48, 48));
    // Alignment 0: the icon 3 pixels from the left, centred vertically.
    EXPECT_EQ(QColor(shot.pixel(3, (h - 32) / 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(2, (h - 32) / 2)), QColor(48, 48, 48));
    // The search starts at x = 40, past the 32-pixel icon that begins at x = 3, so a white pixel
    // found there comes from the caption.
    bool white = false;
    for (int y = 0; y < h && !white; ++y)
        for (int x = 40; x < shot.width() && !white; ++x)
            white = shot.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);

    // Pressed: icon and caption move one pixel right and down.
    b->setDown(true);
    const QImage pressed = b->grab().toImage();
    // Shifted one pixel, the icon leaves its old corner showing the active face colour, and its
    // red now starts one pixel right and one down.
    EXPECT_EQ(QColor(pressed.pixel(3, (h - 32) / 2)), QColor(b->GetActiveBgColor()));
    EXPECT_EQ(QColor(pressed.pixel(4, (h - 32) / 2 + 1)), QColor(Qt::red));
}
