/*
 * Tests dialogs built from templates. Controls are placed by converting dialog units to pixels and
 * are found by number. Members move between the dialog and its controls through DoDataExchange:
 * into the controls at the first initialisation, back out on OK. Bad input is refused through the
 * Prompter seam. Keyboard handling, radio groups, timers, replacing a control with a subclass, the
 * handheld edition's wider units and soft keys, and label drawing are also covered. Most tests use
 * TestDlg, whose fields record what the framework did to it.
 */
#include "framework/dataexchange.h"
#include "framework/dialog.h"
#include "framework/messagebox.h"
#include "platform/edition.h"
#include "tests/framework/testtemplates.h"
#include "tests/support/fakes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;
using vm::test::kTestDialog;

namespace {

// A dialog of the kind the programs write: members exchanged with controls,
// handlers bound by number.
class TestDlg : public Dialog {
public:
    // Built from the first test template. Handlers are bound in the constructor, so they exist
    // before the dialog is shown.
    explicit TestDlg(QWidget* parent = nullptr) : Dialog(test::kTestDialogs[0], parent)
    {
        OnCommand(1020, [this] { ++goClicks; });
        // Records the edit's text on every change, including changes made by the program.
        OnNotify(1001, Notify::Change, [this] { changes.push_back(ItemText(1001)); });
    }
    QString name = QStringLiteral("first");
    int count = 7;
    // Zero-based index within the group that starts at 1010: 1 checks 1011, and a click on 1012
    // makes it 2.
    int radio = 1;
    // Starts at 1, so the auto check box 1003 shows checked, and a single click clears it to 0.
    int autoCheck = 1;
    int goClicks = 0;
    // Counts OnInitDialog calls, which the tests expect to happen once at most.
    int initCalls = 0;
    std::vector<int> ticks;
    std::vector<QString> changes;

protected:
    // Runs in both directions. At initialisation it fills the controls from these members; on OK
    // it reads them back. DDX_Radio takes the id of the group's first button.
    void DoDataExchange(DataExchange& dx) override
    {
        DDX_Text(dx, 1001, name);
        DDX_Text(dx, 1002, count);
        DDX_Check(dx, 1003, autoCheck);
        DDX_Radio(dx, 1010, radio);
    }
    bool OnInitDialog() override
    {
        ++initCalls;
        // Calls the base so the exchange and the first focus still happen.
        return Dialog::OnInitDialog();
    }
    // Records each timer id in the order the timers fire.
    void OnTimer(int id) override { ticks.push_back(id); }
};

} // namespace

TEST(Dialog, ControlsAreFoundByNumberAtTheirDialogUnitPositions)
{
    TestDlg dlg;
    // 9-point templates: 6 x 14 pixels per 4 x 8 dialog units, rounded half away from zero.
    EXPECT_EQ(DialogBaseUnits(9), QSize(6, 14));
    // At 8 points the height rounds to 13 pixels, not 14.
    EXPECT_EQ(DialogBaseUnits(8), QSize(6, 13));
    EXPECT_EQ(dlg.size(), QSize(300, 210));
    struct Case {
        int id;
        QRect pixels;
    };
    const Case cases[] = {
        {1000, QRect(11, 16, 60, 14)},  // 7,9 40x8: 10.5 -> 11, 15.75 -> 16
        {1001, QRect(75, 12, 150, 25)}, // 50,7 100x14: 12.25 -> 12, 24.5 -> 25
        {1, QRect(215, 175, 75, 25)},   // 143,100 50x14: 214.5 -> 215
    };
    // Streaming the id makes a failure name the control.
    for (const Case& c : cases) {
        QWidget* w = dlg.item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), c.pixels) << c.id;
    }
    EXPECT_NE(dlg.itemAs<QLabel>(1000), nullptr);
    EXPECT_NE(dlg.itemAs<QLineEdit>(1001), nullptr);
    EXPECT_NE(dlg.itemAs<QPlainTextEdit>(1030), nullptr);
    // Asking for the wrong widget class gives null, not a bad cast.
    EXPECT_EQ(dlg.itemAs<QLineEdit>(1000), nullptr);
    EXPECT_EQ(dlg.item(4242), nullptr);
    EXPECT_EQ(dlg.ItemId(dlg.item(1020)), 1020);
    EXPECT_EQ(dlg.ItemText(1000), "Name:");
    // 1021 starts hidden and 1022 starts disabled, as their template entries say.
    EXPECT_FALSE(dlg.IsItemShown(1021));
    EXPECT_FALSE(dlg.IsItemEnabled(1022));
    // The OK button is the default, which the Enter tests rely on.
    EXPECT_TRUE(dlg.itemAs<QPushButton>(1)->isDefault());
    EXPECT_EQ(dlg.windowTitle(), "Test dialog");
}

TEST(Dialog, MultiLineEditsUseCrLfLineEnds)
{
    TestDlg dlg;
    // The widget holds plain "\n" line ends. ItemText converts them to "\r\n" and SetItemText
    // converts back.
    EXPECT_EQ(dlg.itemAs<QPlainTextEdit>(1030)->toPlainText(), "line 1\nline 2");
    EXPECT_EQ(dlg.ItemText(1030), "line 1\r\nline 2");
    dlg.SetItemText(1030, "a\r\nb");
    EXPECT_EQ(dlg.ItemText(1030), "a\r\nb");
}

TEST(Dialog, ACommandByNumberReachesItsHandler)
{
    TestDlg dlg;
    dlg.show();
    QTest::mouseClick(dlg.item(1020), Qt::LeftButton);
    EXPECT_EQ(dlg.goClicks, 1);
    EXPECT_TRUE(dlg.SendCommand(1020));
    EXPECT_EQ(dlg.goClicks, 2);
    // A disabled button sends nothing.
    QTest::mouseClick(dlg.item(1022), Qt::LeftButton);
    // The disabled button still refuses a command sent directly.
    EXPECT_FALSE(dlg.SendCommand(1022));
}

TEST(Dialog, InitialisationShowsTheMembersOnce)
{
    TestDlg dlg;
    // Construction alone does not initialise. The first show does, and a second show does not
    // repeat it.
    EXPECT_EQ(dlg.initCalls, 0);
    dlg.show();
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_EQ(dlg.ItemText(1001), "first");
    EXPECT_EQ(dlg.ItemText(1002), "7");
    EXPECT_EQ(dlg.IsChecked(1003), 1);
    // With radio set to 1, the middle button 1011 is the checked one.
    EXPECT_EQ(dlg.IsChecked(1011), 1);
    EXPECT_EQ(dlg.IsChecked(1010) + dlg.IsChecked(1012), 0);
    // The first control that takes the focus has it.
    EXPECT_EQ(dlg.focusWidget(), dlg.item(1001));
}

TEST(Dialog, NotificationsByNumber)
{
    TestDlg dlg;
    dlg.EnsureInitialized();
    // Clears whatever initialisation reported, so only the two keystrokes count.
    dlg.changes.clear();
    QTest::keyClicks(dlg.item(1001), "ab");
    ASSERT_EQ(dlg.changes.size(), 2u);
    EXPECT_EQ(dlg.changes.back(), "firstab");
    dlg.SetItemText(1001, "x"); // set by the program: reported too
    EXPECT_EQ(dlg.changes.back(), "x");
}

TEST(Dialog, OkReadsTheControlsAndEndsWithIdok)
{
    TestDlg dlg;
    dlg.EnsureInitialized();
    dlg.SetItemText(1001, "second");
    // Spaces around the number are allowed and trimmed when OK reads it.
    dlg.SetItemText(1002, " -12 ");
    QTest::mouseClick(dlg.item(1012), Qt::LeftButton);
    // The auto check box toggles from 1 to 0, which OK then stores in autoCheck.
    QTest::mouseClick(dlg.item(1003), Qt::LeftButton);
    QTest::mouseClick(dlg.item(1), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.name, "second");
    EXPECT_EQ(dlg.count, -12);
    EXPECT_EQ(dlg.radio, 2);
    EXPECT_EQ(dlg.autoCheck, 0);
}

// A failed number check shows one warning, leaves the dialog open, leaves the member at 7 and puts
// the focus on the bad field. setResult(0) makes "still open" visible in result().
TEST(Dialog, ANonNumberIsRefusedThroughTheScriptedPrompter)
{
    test::ScriptedPrompter prompter;
    SeamScope<Prompter> scope(&prompter);
    TestDlg dlg;
    dlg.show();
    dlg.setResult(0);
    dlg.SetItemText(1002, "12a");
    QTest::mouseClick(dlg.item(1), Qt::LeftButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
    EXPECT_EQ(prompter.shown[0].type, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(dlg.result(), 0); // still open
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.count, 7);
    EXPECT_EQ(dlg.focusWidget(), dlg.item(1002));
}

TEST(Dialog, WholeNumberRule)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // A sign before zero is refused, while leading zeros are accepted. Values past int's range
    // clamp to its limits. Any character that is not a digit, including an inner space, a point or
    // a hex prefix, is refused.
    const Case cases[] = {
        {"42", true, 42},       {" \t-7 ", true, -7}, {"+5", true, 5},    {"0", true, 0},
        {"007", true, 7},       {"", false, 0},       {"-", false, 0},    {"+0", false, 0},
        {"-0", false, 0},       {"1.5", false, 0},    {"12a", false, 0},  {"a12", false, 0},
        {"0x10", false, 0},     {"99999999999", true, 2147483647},        {"-99999999999", true, -2147483647 - 1},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_EQ(ParseDialogInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    double d = 0;
    EXPECT_TRUE(ParseDialogDouble(" 2.5 ", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_TRUE(ParseDialogDouble("0.0", d));
    // A double needs a digit before the point, and takes no unit or comma.
    EXPECT_FALSE(ParseDialogDouble(".0", d));
    EXPECT_FALSE(ParseDialogDouble("2.0mm", d));
    EXPECT_FALSE(ParseDialogDouble("2,5", d));
}

TEST(Dialog, EnterAndEscapeBecomeOkAndCancel)
{
    {
        TestDlg dlg;
        dlg.show();
        dlg.FocusItem(1001);
        QTest::keyClick(dlg.item(1001), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), IDOK);
    }
    {
        TestDlg dlg;
        dlg.show();
        QTest::keyClick(dlg.item(1001), Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), IDCANCEL);
    }
    {
        // Enter on a focused push button presses that button.
        TestDlg dlg;
        dlg.show();
        dlg.FocusItem(1020);
        QTest::keyClick(dlg.item(1020), Qt::Key_Return);
        EXPECT_EQ(dlg.goClicks, 1);
        EXPECT_TRUE(dlg.isVisible());
    }
    {
        // With the default button disabled Enter does nothing.
        TestDlg dlg;
        dlg.show();
        dlg.EnableItem(IDOK, false);
        dlg.FocusItem(1001);
        dlg.setResult(0);
        QTest::keyClick(dlg.item(1001), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
    }
}

// DoModal hands the dialog to the installed runner instead of an event loop. The handler acts as
// the user, and pressing OK runs the exchange that fills name.
TEST(Dialog, ModalRunGoesThroughTheDialogRunner)
{
    test::ScriptedDialogRunner runner;
    runner.handler = [](QDialog& d) {
        auto& dlg = static_cast<TestDlg&>(d);
        dlg.EnsureInitialized();
        dlg.SetItemText(1001, "typed");
        dlg.SendCommand(IDOK);
        return dlg.result();
    };
    SeamScope<DialogRunner> scope(&runner);
    TestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, "typed");
}

TEST(Dialog, CheckBoxesAndRadioGroupsFollowTheirTemplate)
{
    TestDlg dlg;
    dlg.show();
    // An auto check box toggles itself; a plain one waits for the program.
    QTest::mouseClick(dlg.item(1003), Qt::LeftButton);
    // 1003 started checked, so the click unchecks it. The plain box 1004 ignores the click until
    // SetChecked.
    EXPECT_EQ(dlg.IsChecked(1003), 0);
    QTest::mouseClick(dlg.item(1004), Qt::LeftButton);
    EXPECT_EQ(dlg.IsChecked(1004), 0);
    dlg.SetChecked(1004, 1);
    EXPECT_EQ(dlg.IsChecked(1004), 1);
    // Auto radio buttons of one group exclude each other; a click on the
    // checked one keeps it checked.
    QTest::mouseClick(dlg.item(1010), Qt::LeftButton);
    EXPECT_EQ(dlg.IsChecked(1010), 1);
    EXPECT_EQ(dlg.IsChecked(1011), 0);
    QTest::mouseClick(dlg.item(1010), Qt::LeftButton);
    EXPECT_EQ(dlg.IsChecked(1010), 1);
    dlg.CheckRadioButton(1010, 1012, 1012);
    EXPECT_EQ(dlg.IsChecked(1010), 0);
    EXPECT_EQ(dlg.IsChecked(1012), 1);
    // The group ends at the next control that starts one.
    EXPECT_EQ(dlg.GroupOf(1010), dlg.GroupOf(1012));
    EXPECT_NE(dlg.GroupOf(1012), dlg.GroupOf(1020));
}

TEST(Dialog, TimersByNumber)
{
    TestDlg dlg;
    dlg.SetTimer(5, 0);
    // A one-minute interval never fires during the test. DeliverTimer calls OnTimer directly.
    dlg.SetTimer(6, 60000);
    EXPECT_TRUE(dlg.HasTimer(5));
    // A zero-interval timer fires on the next pass of the event loop.
    for (int i = 0; i < 100 && dlg.ticks.empty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(dlg.ticks.empty());
    EXPECT_EQ(dlg.ticks.front(), 5);
    dlg.KillTimer(5);
    EXPECT_FALSE(dlg.HasTimer(5));
    dlg.ticks.clear();
    dlg.DeliverTimer(6);
    EXPECT_EQ(dlg.ticks, std::vector<int>{6});
}

namespace {
// Remembers, when it replaces a template control, which template entry it took over and whether
// the replaced button was the default.
class RecordingButton : public QPushButton, public SubclassHook {
public:
    using QPushButton::QPushButton;
    bool wasDefault = false;
    int templateId = 0;
    void PreSubclass(const ControlTemplate* t, QWidget* old) override
    {
        templateId = t ? t->id : 0;
        // Assumes the replaced widget is a push button, as both bound ids are.
        wasDefault = static_cast<QPushButton*>(old)->isDefault();
    }
};

class SubclassDlg : public TestDlg {
public:
    RecordingButton* go = nullptr;
    RecordingButton* ok = nullptr;

protected:
    void DoDataExchange(DataExchange& dx) override
    {
        // Binds the replacements before the base exchange, so the member exchange sees the final
        // controls.
        DDX_Control(dx, 1020, go);
        DDX_Control(dx, IDOK, ok);
        TestDlg::DoDataExchange(dx);
    }
};
} // namespace

TEST(Dialog, ASubclassedControlKeepsNumberPlaceTextAndTabOrder)
{
    SubclassDlg dlg;
    // Place and focus neighbour are captured before show, because binding happens at
    // initialisation.
    QWidget* before = dlg.item(1020)->previousInFocusChain();
    const QRect place = dlg.item(1020)->geometry();
    dlg.show();
    ASSERT_NE(dlg.go, nullptr);
    EXPECT_EQ(dlg.item(1020), dlg.go);
    EXPECT_EQ(dlg.go->geometry(), place);
    EXPECT_EQ(dlg.go->text(), "Go");
    EXPECT_EQ(dlg.go->templateId, 1020);
    EXPECT_FALSE(dlg.go->wasDefault);
    EXPECT_TRUE(dlg.ok->wasDefault);
    EXPECT_EQ(before->nextInFocusChain(), dlg.go);
    // Bound once: later exchanges keep the same control.
    dlg.UpdateData(false);
    EXPECT_EQ(dlg.item(1020), dlg.go);
    QTest::mouseClick(dlg.go, Qt::LeftButton);
    EXPECT_EQ(dlg.goClicks, 1);
}

TEST(Dialog, AHandlerAsksTheScriptedPrompter)
{
    test::ScriptedPrompter prompter;
    // Answers are used in order: No on the first click keeps the dialog open, Yes on the second
    // ends it with IDOK.
    prompter.answers = {IDNO, IDYES};
    SeamScope<Prompter> scope(&prompter);
    TestDlg dlg;
    dlg.OnCommand(1020, [&dlg] {
        if (AppMessageBox(QStringLiteral("Close it?"), MB_YESNO, &dlg) == IDYES)
            dlg.EndDialog(IDOK);
    });
    dlg.show();
    QTest::mouseClick(dlg.item(1020), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.item(1020), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "Close it?");
    EXPECT_EQ(prompter.shown[0].caption, "Velmor 5");
    // AppMessageBox adds the question icon to MB_YESNO and uses the application's name as the
    // caption.
    EXPECT_EQ(prompter.shown[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
}

namespace {

// The edit ends at unit 55, exactly where the static control beside it begins.
constexpr ControlTemplate kSmallScreenControls[] = {
    {1001, ControlKind::Edit, "", 29, 14, 26, 14},
    {1002, ControlKind::Static, "", 55, 14, 9, 14},
};
// Full screen with soft keys taken from the test menu.
constexpr DialogTemplate kSmallScreen = {903, "Small", 137, 40, kSmallScreenControls,
                                         DF_FULLSCREEN | DF_SOFTKEYS, test::kTestMenu};
// No flags and no menu, so it gets no soft keys.
constexpr DialogTemplate kNoSoftKeys = {904, "Plain", 137, 40, kSmallScreenControls};

} // namespace

TEST(Dialog, TheHandheldsUnitsAreWiderAndRectanglesMapEdgeByEdge)
{
    EditionScope handheld(Edition::Handheld);
    // 137 units across its 240-pixel screen.
    EXPECT_EQ(DialogBaseUnits(9), QSize(7, 14));
    // 137 × 7 / 4 = 239.75 rounds to 240 pixels; 155 × 14 / 8 = 271.25 rounds to 271.
    EXPECT_EQ(MapDialogRect(QRect(0, 0, 137, 155), 9).size(), QSize(240, 271));
    // An edit and the spin beside it meet in pixels as they do in units:
    // 29 + 26 = 55 units, though 29 and 26 units each round up.
    const QRect edit = MapDialogRect(QRect(29, 14, 26, 14), 9);
    const QRect spin = MapDialogRect(QRect(55, 14, 9, 14), 9);
    // Edges map separately: 29 × 7 / 4 = 50.75 gives 51, and 55 × 7 / 4 = 96.25 gives 96, a width
    // of 45. Mapping the width on its own, 26 × 7 / 4 = 45.5 would give 46 and overlap the spin by
    // one pixel.
    EXPECT_EQ(edit, QRect(51, 25, 45, 24));
    EXPECT_EQ(edit.right() + 1, spin.left());
}

TEST(Dialog, SoftKeysLieAlongTheBottomOfAFullScreenDialog)
{
    test::TestResourceScope resources;
    EditionScope handheld(Edition::Handheld);
    const ResourceSet set{"soft keys", {}, {}, test::kTestMenus, nullptr, &test::TestResources()};
    // Installs handheld resources holding the test menus; the old set is restored at the end.
    const ResourceSet* old = InstallResources(Edition::Handheld, &set);
    {
        Dialog dlg(kSmallScreen);
        EXPECT_EQ(dlg.size(), HandheldScreenSize());
        QMenuBar* bar = dlg.MenuBar();
        ASSERT_NE(bar, nullptr);
        QWidget* client = dlg.Client();
        // The client fills the 240 × 320 screen above the soft-key bar.
        EXPECT_EQ(client->geometry(), QRect(0, 0, 240, 320 - bar->height()));
        EXPECT_EQ(bar->geometry(), QRect(0, client->height(), 240, bar->height()));
        EXPECT_EQ(dlg.item(1001)->parentWidget(), client);

        // A mode of its own replaces the keys; the client stays above them.
        QMenuBar* other = dlg.SetSoftKeys(test::kTestMenu);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(dlg.MenuBar(), other);
        EXPECT_EQ(dlg.findChildren<QMenuBar*>().size(), 1);
        dlg.show();
        // Resizing keeps the bar on the bottom edge and the client above it.
        dlg.resize(240, 200);
        EXPECT_EQ(other->geometry().bottom(), 199);
        EXPECT_EQ(client->height(), 200 - other->height());
        EXPECT_EQ(dlg.SetSoftKeys(99999), nullptr) << "no such menu";
    }
    Dialog plain(kNoSoftKeys);
    EXPECT_EQ(plain.SetSoftKeys(test::kTestMenu), nullptr) << "a dialog without soft keys gets none";
    // 137 units give 240 pixels across, and 40 × 14 / 8 = 70 down.
    EXPECT_EQ(plain.size(), QSize(240, 70));
    InstallResources(Edition::Handheld, old);
}

namespace {

// Pixels darker than mid-grey.
int Ink(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

// Draws the label's text again in a label of the same width, font and wrapping but three times as
// tall. Equal dark-pixel counts mean the dialog's label clips nothing, and more than 100 dark
// pixels shows that text was drawn at all.
TEST(Dialog, ALabelOfTwoLinesShowsTheMarksOfItsCapitals)
{
    test::TestResourceScope resources;
    Dialog dialog(test::kLabelDialog);
    auto* label = dialog.itemAs<QLabel>(1001);
    ASSERT_TRUE(label);
    // The same lines in a label with room all round.
    QLabel roomy(label->text());
    roomy.setFont(label->font());
    roomy.setWordWrap(label->wordWrap());
    roomy.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    roomy.resize(label->width(), label->height() * 3);
    const QImage free = roomy.grab().toImage();
    const int expected = Ink(free);
    const int shown = Ink(label->grab().toImage());
    EXPECT_GT(expected, 100);
    EXPECT_EQ(shown, expected) << "the label cuts its text";
}
