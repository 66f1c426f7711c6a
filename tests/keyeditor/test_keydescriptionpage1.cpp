/*
 * Tests the first page of the key description sheet, which picks the key type with ten radio
 * buttons and, off the handheld edition, opens side dialogs for laser single, stopper depth and
 * extra-cut values from some of them. Pages are built on a CKey, initialized, and driven by item
 * ids; the fixture's scripted runner answers modal dialogs in order and records their class names,
 * and its prompter records messages. The last test checks that only a finished sheet writes the
 * chosen type back to the key.
 */
#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keyeditor/sidedialogs.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "tests/keyeditor/editorfixture.h"

using vm::test::Answer;
using vm::test::EditorTest;

namespace {

using Page1 = CKeyDescriptionPage1;

// The ten type radios in group order; the page maps the checked index to the key type, and the
// first and last ids bound the group for CheckRadioButton.
constexpr int kRadios[] = {Page1::IDC_FLAT_DOUBLE,    Page1::IDC_FLAT_SINGLE,     Page1::IDC_INSIDE_DOUBLE,
                           Page1::IDC_INSIDE_SINGLE,  Page1::IDC_OUTSIDE_DOUBLE,  Page1::IDC_INSIDE_SINGLE_2,
                           Page1::IDC_DIMPLE,         Page1::IDC_TIBBE,           Page1::IDC_TUBULAR,
                           Page1::IDC_LDV};

// Each test gets a fresh default CKey that the page edits in place.
class Page1Test : public EditorTest {
protected:
    CKey key;
};

TEST_F(Page1Test, OpensOnTheKeysTypeAndKeepsDimpleAndTubularOutOfView)
{
    key.m_nType = CKey::TypeLaserRoute;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    // For a laser-route key only the radio at index 5 may be checked.
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ(page.IsChecked(kRadios[t]), t == 5 ? 1 : 0) << t;
    // The dimple and tubular choices are expected at x 1000 with an empty size, out of the page's
    // view.
    for (int id : {Page1::IDC_DIMPLE_PICTURE, Page1::IDC_DIMPLE, Page1::IDC_TUBULAR_PICTURE, Page1::IDC_TUBULAR}) {
        const QRect g = page.item(id)->geometry();
        EXPECT_EQ(g.x(), 1000) << id;
        EXPECT_TRUE(g.isEmpty()) << id;
    }
    EXPECT_FALSE(page.IsItemShown(vm::IDCANCEL));
    EXPECT_TRUE(page.IsItemShown(Page1::IDC_TIBBE));
}

TEST_F(Page1Test, OkWritesTheSelectedIndexAsType)
{
    key.m_nType = CKey::TypeBitDouble;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    // The selection only reaches the key through OnKillActive followed by OnOK.
    page.CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV, Page1::IDC_LDV);
    ASSERT_TRUE(page.OnKillActive());
    page.OnOK();
    EXPECT_EQ(key.m_nType, CKey::TypeLDV);
}

TEST_F(Page1Test, LaserSingleDialogOpensOnEveryClickAndCancelKeepsTheValue)
{
    key.m_dLaserSingleValue = 1.25;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    // Two answers for two clicks: the first dialog shows the stored 1.25 as 125 and takes 310; the
    // second, cancelled, must show 310, proving the first OK was stored, and its 999 must not be.
    script.push_back(Answer<CLaserSingleDlg>(vm::IDOK, [](CLaserSingleDlg& d) {
        EXPECT_EQ(d.ItemText(CLaserSingleDlg::IDC_VALUE), "125");
        d.SetItemText(CLaserSingleDlg::IDC_VALUE, "310");
    }));
    script.push_back(Answer<CLaserSingleDlg>(vm::IDCANCEL, [](CLaserSingleDlg& d) {
        EXPECT_EQ(d.ItemText(CLaserSingleDlg::IDC_VALUE), "310");
        d.SetItemText(CLaserSingleDlg::IDC_VALUE, "999");
    }));
    page.SendCommand(Page1::IDC_INSIDE_SINGLE);
    EXPECT_DOUBLE_EQ(key.m_dLaserSingleValue, 3.10);
    page.SendCommand(Page1::IDC_INSIDE_SINGLE);
    EXPECT_DOUBLE_EQ(key.m_dLaserSingleValue, 3.10);
    // Each click opened its own dialog, one per click.
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CLaserSingleDlg", "CLaserSingleDlg"}));
}

TEST_F(Page1Test, StopperDepthRefusesTextThatIsNotAWholeNumber)
{
    key.m_dStopperDepth = 0.5;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    // The step drives the dialog itself: 12.5 is refused with a prompt and the dialog stays open,
    // then 75 is taken as 0.75 mm.
    script.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CStopperDepthDlg&>(d);
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.TemplateId(), 252);
        dlg.SetItemText(CStopperDepthDlg::IDC_VALUE, "12.5");
        // The result is reset to 0 so a close caused by the refused OK would show.
        dlg.setResult(0);
        dlg.SendCommand(vm::IDOK);
        EXPECT_EQ(dlg.result(), 0); // still open
        dlg.SetItemText(CStopperDepthDlg::IDC_VALUE, "75");
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    });
    page.SendCommand(Page1::IDC_OUTSIDE_DOUBLE);
    // Exactly one prompt, the refusal of 12.5; the accepted 75 raises none.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
    EXPECT_DOUBLE_EQ(key.m_dStopperDepth, 0.75);
}

TEST_F(Page1Test, ExtraCutDialogStoresAllSixValuesAndFollowsItsCheck)
{
    // With the extra cut off, the dialog opens with length, depth and hint disabled while the
    // groove stays editable.
    key.m_bExtraCut = 0;
    key.m_dExtraCutLength = 4.0;
    key.m_dExtraCutDepth = 1.0;
    key.m_dGrooveWidth = 2.5;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    script.push_back(Answer<CExtraCutDlg>(vm::IDOK, [](CExtraCutDlg& d) {
        EXPECT_EQ(vm::ShownPicture(d, CExtraCutDlg::IDC_PICTURE), 129);
        for (int id : {CExtraCutDlg::IDC_LENGTH, CExtraCutDlg::IDC_DEPTH, CExtraCutDlg::IDC_HINT})
            EXPECT_FALSE(d.IsItemEnabled(id)) << id;
        EXPECT_TRUE(d.IsItemEnabled(CExtraCutDlg::IDC_GROOVE));
        EXPECT_EQ(d.ItemText(CExtraCutDlg::IDC_LENGTH), "400");
        EXPECT_EQ(d.ItemText(CExtraCutDlg::IDC_GROOVE), "250");
        d.SetChecked(CExtraCutDlg::IDC_EXTRA_CUT, 1);
        // Checking the box alone does not update the dialog; the command is sent so it switches
        // the picture and enables the fields.
        d.SendCommand(CExtraCutDlg::IDC_EXTRA_CUT);
        EXPECT_EQ(vm::ShownPicture(d, CExtraCutDlg::IDC_PICTURE), 128);
        EXPECT_TRUE(d.IsItemEnabled(CExtraCutDlg::IDC_LENGTH));
        d.SetItemText(CExtraCutDlg::IDC_LENGTH, "350");
        d.SetItemText(CExtraCutDlg::IDC_DEPTH, "80");
        d.SetItemText(CExtraCutDlg::IDC_GROOVE, "275");
        d.SetItemText(CExtraCutDlg::IDC_THICKNESS2, "190");
        // 120.5 hundredths is stored as 1.205 mm, so this field keeps fractions of a hundredth.
        d.SetItemText(CExtraCutDlg::IDC_THICKNESS3, "120.5");
    }));
    page.SendCommand(Page1::IDC_INSIDE_SINGLE_2);
    EXPECT_EQ(key.m_bExtraCut, 1);
    EXPECT_DOUBLE_EQ(key.m_dExtraCutLength, 3.5);
    EXPECT_DOUBLE_EQ(key.m_dExtraCutDepth, 0.8);
    EXPECT_DOUBLE_EQ(key.m_dGrooveWidth, 2.75);
    EXPECT_DOUBLE_EQ(key.m_dThickness2, 1.9);
    EXPECT_DOUBLE_EQ(key.m_dThickness3, 1.205);
}

TEST_F(Page1Test, HandheldOpensNoSideDialogs)
{
    // Under the handheld edition these buttons only select a type, so the runner records no
    // dialog.
    vm::EditionScope handheld(vm::Edition::Handheld);
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    for (int id : {Page1::IDC_INSIDE_SINGLE, Page1::IDC_OUTSIDE_DOUBLE, Page1::IDC_INSIDE_SINGLE_2})
        page.SendCommand(id);
    EXPECT_TRUE(runner.classNames.empty());
}

TEST_F(Page1Test, WizardFinishWritesShownPagesAndCancelWritesNothing)
{
    key.m_nType = CKey::TypeBitDouble;
    {
        CKeyDescriptionSheet sheet("t", &key);
        sheet.EnsureInitialized();
        sheet.Page1().CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV, Page1::IDC_INSIDE_DOUBLE);
        // The type chosen on page 1 is dropped by Cancel, and the key keeps TypeBitDouble.
        sheet.PressButton(vm::PSBTN_CANCEL);
        EXPECT_EQ(sheet.result(), vm::IDCANCEL);
    }
    EXPECT_EQ(key.m_nType, CKey::TypeBitDouble);

    // WalkSheet steps through every page; page 3, at index 2, gets a width of 100 because a zero
    // width is refused on leaving it.
    script.push_back(vm::test::WalkSheet([](vm::PropertyPage& page, int index) {
        if (index == 0)
            page.CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV, Page1::IDC_INSIDE_DOUBLE);
        if (index == 2)
            page.SetItemText(CKeyDescriptionPage3::IDC_WIDTH, "100");
    }));
    CKeyDescriptionSheet sheet("t", &key);
    // Run shows the sheet modally, answered by the scripted walk.
    EXPECT_EQ(sheet.Run(), vm::IDOK);
    EXPECT_EQ(key.m_nType, CKey::TypeLaserInside);
}

} // namespace
