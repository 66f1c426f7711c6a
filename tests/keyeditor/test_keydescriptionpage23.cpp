/*
 * Tests pages 2 and 3 of the key description sheet: page 2 edits cut positions or widths per side
 * in a list with an in-place cell edit, page 3 edits the depth count, labels, values and blade
 * width. Both pages read a DescriptionChoices built from the key, its type set as step 1 would set
 * it, and write to the key only through OnKillActive followed by OnOK. Values show in hundredths
 * of a millimetre; fill-in offers come as input dialogs or prompter questions answered by the
 * fixture's script, and refusals are read from the prompter's recorded messages.
 */
#include "widgets/inputdialog.h"
#include "keyeditor/keydescriptionpage2.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keymodel/key.h"
#include "tests/keyeditor/editorfixture.h"

#include "platform/ansicodec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <array>

using vm::test::Answer;
using vm::test::EditorTest;

namespace {

using Page2 = CKeyDescriptionPage2;
using Page3 = CKeyDescriptionPage3;

// Text of one column for every top-level row in order; column 0 holds the row label, column 1 the
// value.
QStringList Column(const QTreeWidget* list, int column)
{
    QStringList values;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        values << list->topLevelItem(i)->text(column);
    return values;
}

// A scripted answer that types text into the next input dialog and presses OK.
vm::test::Step TypeIntoInput(const QString& text)
{
    return Answer<CInputDialog>(vm::IDOK, [text](CInputDialog& d) { d.SetItemText(CInputDialog::IDC_VALUE, text); });
}

class Page2Test : public EditorTest {
protected:
    // Five cuts, alignment 0 and side mode 2 are the starting state unless a test changes the key
    // before Open.
    Page2Test()
    {
        key.m_nCutCount = 5;
        key.m_nAlignment = 0;
        key.m_nSideMode = 2;
    }
    // The page as the sheet shows it after step 1 chose `type`.
    std::unique_ptr<CKeyDescriptionPage2> Open(int type)
    {
        // Choices are rebuilt from the key on each Open, so a change made to the key between two
        // Opens reaches the second page.
        choices = vm::DescriptionChoices::Of(key);
        choices.type = type;
        auto page = std::make_unique<CKeyDescriptionPage2>(&key, &choices);
        page->EnsureInitialized();
        // OnSetActive is called as the sheet would call it, since the page fills its list and side
        // items there.
        page->OnSetActive();
        return page;
    }
    // Positions typed row by row into the list's cell edit, the rows
    // clicked as the operator clicks them; the offer to fill the rest from
    // the second row's spacing is declined.
    void TypePositions(CKeyDescriptionPage2& page, const QStringList& values)
    {
        page.show();
        QTreeWidget* list = page.List(Page2::IDC_LIST_A);
        for (int row = 0; row < values.size(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            // Clicking row 2 while its value is 0 and row 1's is not makes the page offer to fill
            // the rest; the cancel is queued just before that click so it meets that dialog.
            if (row == 1 && item->text(1) == "0" && list->topLevelItem(0)->text(1) != "0")
                script.push_back(Answer<CInputDialog>(vm::IDCANCEL));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            auto* edit = page.itemAs<QLineEdit>(Page2::IDC_EDIT);
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(page.IsItemShown(Page2::IDC_EDIT));
            // Ctrl+A selects the old text so the typed value replaces it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, values[row]);
            // The cell edit writes through to the clicked row as the keys are typed.
            EXPECT_EQ(item->text(1), values[row]);
        }
    }
    CKey key;
    vm::DescriptionChoices choices;
};

TEST_F(Page2Test, SideItemsFollowTheTypeChosenOnStep1)
{
    const struct {
        int type;
        QStringList items;
        bool sideShown;
        bool alignmentEnabled;
    } cases[] = {
        {0, {"A/B两边相同"}, true, true},
        {1, {"A 面", "B 面"}, true, true},
        {3, {"A 面", "B 面"}, true, true},
        {4, {"A/B两边相同", "A/B两边边不同"}, true, true},
        {5, {"A 面", "B 面", "A/B两边边不同"}, true, true},
        {7, {"A/B两边相同"}, false, false},
        {9, {"A/B两边相同"}, false, false},
    };
    // Each case opens a fresh page with that type; types 7 and 9 hide the side selector and its
    // label, disable alignment and force its index to 1.
    for (const auto& c : cases) {
        auto page = Open(c.type);
        auto* combo = page->itemAs<QComboBox>(Page2::IDC_SIDE);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, c.items) << c.type;
        EXPECT_EQ(page->IsItemShown(Page2::IDC_SIDE), c.sideShown) << c.type;
        EXPECT_EQ(page->IsItemShown(Page2::IDC_SIDE_LABEL), c.sideShown) << c.type;
        EXPECT_EQ(page->IsItemEnabled(Page2::IDC_ALIGNMENT), c.alignmentEnabled) << c.type;
        if (!c.alignmentEnabled) {
            EXPECT_EQ(page->itemAs<QComboBox>(Page2::IDC_ALIGNMENT)->currentIndex(), 1) << c.type;
        }
    }
}

TEST_F(Page2Test, AModeTheTypeDoesNotOfferBecomesItsFirstItem)
{
    // Side mode 2 is not among type 1's items, so the page falls back to mode 0, shows only list A
    // and stores 0 on OK.
    key.m_nSideMode = 2;
    auto page = Open(1);
    EXPECT_EQ(page->m_nSideMode, 0);
    EXPECT_TRUE(page->List(Page2::IDC_LIST_A)->isVisibleTo(page.get()));
    EXPECT_FALSE(page->List(Page2::IDC_LIST_B)->isVisibleTo(page.get()));
    page->OnKillActive();
    page->OnOK();
    EXPECT_EQ(key.m_nSideMode, 0);
}

TEST_F(Page2Test, ListsShowHundredthsAndZeroWidthsAsOneMillimetre)
{
    // 0.29 mm must show as 29; a truncating conversion of 0.29 times 100 would give 28.
    key.m_dPositionA = {2.5, 2.2, 1.9, 1.6, 0.29};
    key.m_dWidthA[0] = 0.0;
    key.m_dWidthA[1] = 0.85;
    auto page = Open(0);
    EXPECT_EQ(Column(page->List(Page2::IDC_LIST_A), 0), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(page->List(Page2::IDC_LIST_A), 1), QStringList({"250", "220", "190", "160", "29"}));
    // In width mode the zero first width shows as 100, one millimetre, and 0.85 as 85.
    page->SetChecked(Page2::IDC_WIDTH_MODE, 1);
    page->SendCommand(Page2::IDC_WIDTH_MODE);
    EXPECT_EQ(page->ItemText(Page2::IDC_HEADING), "齿寛");
    EXPECT_EQ(Column(page->List(Page2::IDC_LIST_A), 1).mid(0, 2), QStringList({"100", "85"}));
}

TEST_F(Page2Test, OkWithoutChangesStoresTheSameValuesAndAlikeSidesTakeSideA)
{
    // Positions 1.00, 1.37, 1.74 and so on and widths from 0.50 up are exact in hundredths, so a
    // round trip through the list must give equal doubles; side B starts at 9.99 so overwriting it
    // shows.
    for (int i = 0; i < 20; ++i) {
        key.m_dPositionA[static_cast<size_t>(i)] = (100 + 37 * i) / 100.0;
        key.m_dWidthA[static_cast<size_t>(i)] = (50 + i) / 100.0;
        key.m_dPositionB[static_cast<size_t>(i)] = 9.99;
    }
    const CKey::Cuts positions = key.m_dPositionA;
    const CKey::Cuts widths = key.m_dWidthA;
    auto page = Open(2);
    ASSERT_EQ(page->m_nSideMode, 2);
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_EQ(key.m_dPositionA, positions);
    EXPECT_EQ(key.m_dWidthA, widths);
    // With side mode 2 side B receives side A's positions and widths.
    EXPECT_EQ(key.m_dPositionB, positions);
    EXPECT_EQ(key.m_dWidthB, widths);
}

TEST_F(Page2Test, SideModeOneWritesOnlySideB)
{
    key.m_nSideMode = 1;
    key.m_dPositionA[0] = 7.77;
    key.m_dPositionB[0] = 3.0;
    auto page = Open(3);
    EXPECT_FALSE(page->List(Page2::IDC_LIST_A)->isVisibleTo(page.get()));
    EXPECT_TRUE(page->List(Page2::IDC_LIST_B)->isVisibleTo(page.get()));
    // Making row 0 current puts the cell edit over it, so text set on the edit goes to that row of
    // list B.
    page->List(Page2::IDC_LIST_B)->setCurrentItem(page->List(Page2::IDC_LIST_B)->topLevelItem(0));
    page->SetItemText(Page2::IDC_EDIT, "420");
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_DOUBLE_EQ(key.m_dPositionB[0], 4.2);
    EXPECT_DOUBLE_EQ(key.m_dPositionA[0], 7.77);
}

TEST_F(Page2Test, TipAlignedSpacingFillsDownwards)
{
    // Alignment 1 measures from the tip: from 25.00 mm with a typed spacing of 3.00 mm the rest
    // fall to 22.00, 19.00, 16.00 and 13.00.
    key.m_nAlignment = 1;
    key.m_dPositionA[0] = 25.0;
    auto page = Open(2);
    script.push_back(Answer<CInputDialog>(vm::IDOK, [](CInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), "自动输入");
        EXPECT_EQ(d.ItemText(CInputDialog::IDC_PROMPT), vm::LoadString(Page2::IDS_SPACING_PROMPT));
        d.SetItemText(CInputDialog::IDC_VALUE, "300");
    }));
    // Selecting row 2 while its position is 0 triggers the spacing offer; after the fill the cell
    // edit is not shown.
    page->List(Page2::IDC_LIST_A)->setCurrentItem(page->List(Page2::IDC_LIST_A)->topLevelItem(1));
    EXPECT_EQ(Column(page->List(Page2::IDC_LIST_A), 1), QStringList({"2500", "2200", "1900", "1600", "1300"}));
    EXPECT_FALSE(page->IsItemShown(Page2::IDC_EDIT));
}

TEST_F(Page2Test, NoOfferOnceTheSecondPositionIsSetOrForAnotherRow)
{
    // Row 2 already holds 2.50, so selecting it makes no offer; the second page, opened after
    // clearing it, is clicked on row 3, which makes none either.
    key.m_dPositionA[0] = 2.0;
    key.m_dPositionA[1] = 2.5;
    auto page = Open(2);
    page->List(Page2::IDC_LIST_A)->setCurrentItem(page->List(Page2::IDC_LIST_A)->topLevelItem(1));
    key.m_dPositionA[1] = 0.0;
    auto second = Open(2);
    second->List(Page2::IDC_LIST_A)->setCurrentItem(second->List(Page2::IDC_LIST_A)->topLevelItem(2));
    EXPECT_TRUE(runner.classNames.empty());
    EXPECT_TRUE(second->IsItemShown(Page2::IDC_EDIT));
}

TEST_F(Page2Test, WidthModeOffersToCopyTheFirstWidth)
{
    key.m_dWidthA[0] = 0.9;
    auto page = Open(0);
    page->SetChecked(Page2::IDC_WIDTH_MODE, 1);
    page->SendCommand(Page2::IDC_WIDTH_MODE);
    // The prompter answers yes to the copy question asked when row 2 is selected in width mode, so
    // the first width 0.90 spreads to every row.
    prompter.answers = {vm::IDYES};
    page->List(Page2::IDC_LIST_A)->setCurrentItem(page->List(Page2::IDC_LIST_A)->topLevelItem(1));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "你要改变其他的数据吗");
    EXPECT_EQ(prompter.shown[0].caption, "自动输入");
    EXPECT_EQ(Column(page->List(Page2::IDC_LIST_A), 1), QStringList({"90", "90", "90", "90", "90"}));
}

TEST_F(Page2Test, TypingInTheCellEditWritesEverySelectedRow)
{
    key.m_nSideMode = 3;
    key.m_dPositionA[1] = 1.0;
    key.m_dPositionB[1] = 1.0;
    auto page = Open(4);
    QTreeWidget* a = page->List(Page2::IDC_LIST_A);
    // Row 3 is made current, which shows the edit, and row 4 is added to the selection, so the
    // edit's text goes to both.
    a->setCurrentItem(a->topLevelItem(2));
    EXPECT_TRUE(page->IsItemShown(Page2::IDC_EDIT));
    a->topLevelItem(3)->setSelected(true);
    // The list keeps the raw text 777x, yet on OK side A gets 7.77 in both rows and side B keeps
    // 0.
    page->SetItemText(Page2::IDC_EDIT, "777x");
    EXPECT_EQ(Column(a, 1).mid(2, 2), QStringList({"777x", "777x"}));
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_DOUBLE_EQ(key.m_dPositionA[2], 7.77);
    EXPECT_DOUBLE_EQ(key.m_dPositionA[3], 7.77);
    EXPECT_DOUBLE_EQ(key.m_dPositionB[2], 0.0);
}

// The key model walks the cuts from the shoulder to the tip: from the tip
// the positions must run down (cut 1 lies farthest from it), from the
// shoulder up. The other order is refused with a message saying so, the
// page stays, and once put right the key takes the positions.
TEST_F(Page2Test, PositionsMustRunFromTheShoulderTowardsTheTip)
{
    const struct {
        int alignment;
        QStringList wrong, right;
        int message;
        std::array<double, 3> stored;
    } cases[] = {
        {1, {"300", "600", "900"}, {"900", "600", "300"}, Page2::IDS_TIP_ORDER, {9.0, 6.0, 3.0}},
        {0, {"900", "600", "300"}, {"300", "600", "900"}, Page2::IDS_SHOULDER_ORDER, {3.0, 6.0, 9.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        key.m_nCutCount = 3;
        key.m_nAlignment = c.alignment;
        // Positions are cleared so every row starts at 0 and the typed order alone decides.
        key.m_dPositionA = {};
        auto page = Open(2);
        TypePositions(*page, c.wrong);
        // Cleared so only the order refusal is counted.
        prompter.shown.clear();
        EXPECT_FALSE(page->OnKillActive());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, vm::LoadString(c.message));
        EXPECT_FALSE(prompter.shown[0].text.isEmpty());
        // Focus goes back to list A so the order can be put right there.
        EXPECT_EQ(page->focusWidget(), page->List(Page2::IDC_LIST_A));

        TypePositions(*page, c.right);
        EXPECT_TRUE(page->OnKillActive());
        page->OnOK();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(key.m_dPositionA[i], c.stored[i]) << i;
    }
    // A page left with positions still to be entered is not held up.
    key.m_nAlignment = 1;
    key.m_dPositionA = {};
    key.m_dPositionA[0] = 9.0;
    EXPECT_TRUE(Open(2)->OnKillActive());
}

TEST_F(Page2Test, CutCountRefusesTextThatIsNotAWholeNumberAndStaysWithin20)
{
    auto page = Open(0);
    // 7a is refused as not a whole number; 25 is capped to 20 rows as soon as it is typed.
    page->SetItemText(Page2::IDC_CUT_COUNT, "7a");
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
    page->SetItemText(Page2::IDC_CUT_COUNT, "25");
    EXPECT_EQ(page->List(Page2::IDC_LIST_A)->topLevelItemCount(), 20);
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_EQ(key.m_nCutCount, 20);
}

class Page3Test : public EditorTest {
protected:
    Page3Test()
    {
        // Four depths of 0.10 to 0.40 mm labelled 1 to 4 and a 1.00 mm blade; the other sixteen
        // depths hold 0.5 to 2.0 so added rows have values to show.
        key.m_nDepthCount = 4;
        key.m_dBladeWidth = 1.0;
        for (int i = 0; i < 20; ++i)
            key.m_dDepthA[static_cast<size_t>(i)] = 0.1 * (i + 1);
        key.m_szDepthLabels[0] = u'1';
        key.m_szDepthLabels[1] = u'2';
        key.m_szDepthLabels[2] = u'3';
        key.m_szDepthLabels[3] = u'4';
    }
    std::unique_ptr<CKeyDescriptionPage3> Open(int type)
    {
        choices = vm::DescriptionChoices::Of(key);
        choices.type = type;
        auto page = std::make_unique<CKeyDescriptionPage3>(&key, &choices);
        page->EnsureInitialized();
        page->OnSetActive();
        return page;
    }
    CKey key;
    vm::DescriptionChoices choices;
};

TEST_F(Page3Test, OpensWithLabelsAndHundredths)
{
    auto page = Open(0);
    EXPECT_EQ(Column(page->List(), 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(page->List(), 1), QStringList({"10", "20", "30", "40"}));
    EXPECT_EQ(page->ItemText(Page3::IDC_WIDTH), "100");
    EXPECT_EQ(page->ItemText(Page3::IDC_DEPTH_COUNT), "4");
}

TEST_F(Page3Test, DepthStepIsNegatedExceptForType2)
{
    const struct {
        int type;
        QStringList expected;
    } cases[] = {{0, {"20", "5", "-10", "-25"}}, {2, {"20", "35", "50", "65"}}};
    for (const auto& c : cases) {
        key.m_dDepthA[0] = 0.2;
        key.m_dDepthA[1] = 0.0;
        auto page = Open(c.type);
        script.push_back(TypeIntoInput("15"));
        page->List()->setCurrentItem(page->List()->topLevelItem(1));
        EXPECT_EQ(Column(page->List(), 1), c.expected) << c.type;
        EXPECT_FALSE(page->IsItemShown(Page3::IDC_VALUE));
        ASSERT_TRUE(page->OnKillActive());
        page->OnOK();
        EXPECT_DOUBLE_EQ(key.m_dDepthA[2], c.type == 2 ? 0.5 : -0.1);
        // Depth B takes the same value as depth A.
        EXPECT_DOUBLE_EQ(key.m_dDepthB[2], key.m_dDepthA[2]);
    }
    // The spacing offer comes through the input dialog, so the prompter shows nothing.
    EXPECT_EQ(prompter.shown.size(), 0u);
}

// Mended: one row per change of the text left a typed count of 10 with
// four rows shown and ten depths saved. The list follows the count; a row
// taken away and brought back keeps what was typed in it.
TEST_F(Page3Test, ATypedCountShowsAsManyRowsAsTheKeyTakes)
{
    auto page = Open(0);
    // Row 4 gets 0.44 so its kept value can be checked after the count drops to 1 and rises to 10.
    page->List()->setCurrentItem(page->List()->topLevelItem(3));
    page->SetItemText(Page3::IDC_VALUE, "44");
    page->SetItemText(Page3::IDC_DEPTH_COUNT, "1");
    EXPECT_EQ(page->List()->topLevelItemCount(), 1);
    // Rows 5 to 10 come back holding the key's own depths, 0.5 to 1.0 from the fixture.
    page->SetItemText(Page3::IDC_DEPTH_COUNT, "10");
    ASSERT_EQ(page->List()->topLevelItemCount(), 10);
    EXPECT_EQ(page->List()->topLevelItem(3)->text(1), "44");
    // The added rows are the depths their numbers name, and show them; the
    // tenth, which one character cannot write as a number, is labelled A.
    EXPECT_EQ(page->List()->topLevelItem(4)->text(0), "5");
    EXPECT_EQ(page->List()->topLevelItem(4)->text(1), "50");
    EXPECT_EQ(page->List()->topLevelItem(9)->text(0), "A");
    EXPECT_EQ(page->List()->topLevelItem(9)->text(1), "100");
    // A count over 20 is rewritten to 20 in the field itself.
    page->SetItemText(Page3::IDC_DEPTH_COUNT, "30");
    EXPECT_EQ(page->ItemText(Page3::IDC_DEPTH_COUNT), "20");
    EXPECT_EQ(page->List()->topLevelItemCount(), 20);
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_EQ(key.m_nDepthCount, 20);
    EXPECT_EQ(key.m_szDepthLabels[9], u'A');
    EXPECT_DOUBLE_EQ(key.m_dDepthA[3], 0.44);
}

TEST_F(Page3Test, EditedLabelKeepsItsFirstCharacter)
{
    // Type 1 shows the label edit for the current row.
    auto page = Open(1);
    page->List()->setCurrentItem(page->List()->topLevelItem(0));
    EXPECT_TRUE(page->IsItemShown(Page3::IDC_LABEL));
    page->SetItemText(Page3::IDC_LABEL, "10");
    page->SetItemText(Page3::IDC_VALUE, "15");
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    // Only the first character of the typed 10 is stored, which is the 1 the label already had.
    EXPECT_EQ(key.m_szDepthLabels[0], u'1');
    EXPECT_DOUBLE_EQ(key.m_dDepthA[0], 0.15);
    EXPECT_DOUBLE_EQ(key.m_dBladeWidth, 1.0);
    EXPECT_DOUBLE_EQ(key.m_dBladeWidth2, 1.0);
}

TEST_F(Page3Test, WidthZeroIsRefusedExceptForTibbeKeys)
{
    key.m_dBladeWidth = 0.0;
    auto page = Open(0);
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "钥匙宽度尚未输入");
    // The refusal comes with an empty caption.
    EXPECT_EQ(prompter.shown[0].caption, "");
    page->SetItemText(Page3::IDC_WIDTH, "250");
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    // For type 0 the second blade width comes out 1.00 mm above the typed 2.50 mm, while the type
    // 1 case above keeps both at 1.00.
    EXPECT_DOUBLE_EQ(key.m_dBladeWidth2, 3.5);

    key.m_dBladeWidth = 0.0;
    auto tibbe = Open(7);
    // Type 7 hides the width field, so a zero width does not hold the page.
    EXPECT_FALSE(tibbe->IsItemShown(Page3::IDC_WIDTH));
    EXPECT_TRUE(tibbe->OnKillActive());
}

// What the operator types as a depth label, and what the key gets: the first
// character, or a refusal that keeps the page when the machine's commands use
// the character or the code page cannot carry it.
TEST_F(Page3Test, TypedLabelsTheMachinesCommandsCannotCarryKeepThePage)
{
    // The label check depends on the code page; GBK is set so the Chinese character passes and a
    // character outside it is refused.
    vm::AnsiCodec::SetCodePage("GBK");
    const struct {
        QString typed;
        char16_t stored; // 0: refused, the key keeps its label
    } cases[] = {
        {"5", u'5'},  {"B", u'B'},  {"10", u'1'}, {"-", u'-'},  {QStringLiteral("中"), u'中'},
        {";", 0},     {",", 0},     {"!", 0},     {" 5", 0},    {QStringLiteral("İ"), 0},
    };
    for (const auto& c : cases) {
        prompter.shown.clear();
        key.m_szDepthLabels[1] = u'2';
        auto page = Open(1);
        QTreeWidget* list = page->List();
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(page->IsItemShown(Page3::IDC_LABEL)) << c.typed.toStdString();
        auto* edit = page->itemAs<QLineEdit>(Page3::IDC_LABEL);
        edit->selectAll();
        // ASCII characters go as key clicks; others go as a key event carrying the text, since no
        // key code names them.
        for (const QChar ch : c.typed) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(edit, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_EQ(list->topLevelItem(1)->text(0), c.typed);
        // A refused label keeps the page: OnKillActive returns false and exactly one message names
        // the character.
        const bool left = page->OnKillActive();
        EXPECT_EQ(left, c.stored != 0) << c.typed.toStdString();
        if (!left) {
            ASSERT_EQ(prompter.shown.size(), 1u);
            // The message names only the first typed character, the one the key would take.
            const QString named = vm::NameCharacters(QStringView(c.typed).first(1));
            EXPECT_EQ(prompter.shown[0].text,
                      QStringLiteral("The label %1 of depth 2 cannot be used: the machine's commands use it or cannot "
                                     "carry it.\r\nUse a letter or a digit.")
                          .arg(named))
                << c.typed.toStdString();
            continue;
        }
        EXPECT_TRUE(prompter.shown.empty());
        page->OnOK();
        EXPECT_EQ(key.m_szDepthLabels[1], c.stored) << c.typed.toStdString();
    }
}

} // namespace

