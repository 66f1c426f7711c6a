#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keyeditor/sidedialogs.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "tests/keyeditor/editorfixture.h"

using vm::test::Answer;
using vm::test::EditorTest;

namespace {

constexpr int kRadios[] = {1046, 1047, 1048, 1049, 1050, 1057, 1063, 1065, 1067, 1069};

class Page1Test : public EditorTest {
protected:
    CKey key;
};

TEST_F(Page1Test, OpensOnTheKeysTypeAndKeepsDimpleAndTubularOutOfView)
{
    key.m_nType = CKey::TypeLaserRoute;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ(page.IsChecked(kRadios[t]), t == 5 ? 1 : 0) << t;
    for (int id : {1062, 1063, 1066, 1067}) {
        const QRect g = page.item(id)->geometry();
        EXPECT_EQ(g.x(), 1000) << id;
        EXPECT_TRUE(g.isEmpty()) << id;
    }
    EXPECT_FALSE(page.IsItemShown(2));
    EXPECT_TRUE(page.IsItemShown(1065));
}

TEST_F(Page1Test, OkWritesTheSelectedIndexAsType)
{
    key.m_nType = CKey::TypeBitDouble;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    page.CheckRadioButton(1046, 1069, 1069);
    ASSERT_TRUE(page.OnKillActive());
    page.OnOK();
    EXPECT_EQ(key.m_nType, CKey::TypeLDV);
}

TEST_F(Page1Test, LaserSingleDialogOpensOnEveryClickAndCancelKeepsTheValue)
{
    key.m_dLaserSingleValue = 1.25;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    script.push_back(Answer<CLaserSingleDlg>(vm::IDOK, [](CLaserSingleDlg& d) {
        EXPECT_EQ(d.ItemText(1191), "125");
        d.SetItemText(1191, "310");
    }));
    script.push_back(Answer<CLaserSingleDlg>(vm::IDCANCEL, [](CLaserSingleDlg& d) {
        EXPECT_EQ(d.ItemText(1191), "310");
        d.SetItemText(1191, "999");
    }));
    page.SendCommand(1049);
    EXPECT_DOUBLE_EQ(key.m_dLaserSingleValue, 3.10);
    page.SendCommand(1049);
    EXPECT_DOUBLE_EQ(key.m_dLaserSingleValue, 3.10);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CLaserSingleDlg", "CLaserSingleDlg"}));
}

TEST_F(Page1Test, StopperDepthRefusesTextThatIsNotAWholeNumber)
{
    key.m_dStopperDepth = 0.5;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    script.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CStopperDepthDlg&>(d);
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.TemplateId(), 252);
        dlg.SetItemText(1191, "12.5");
        dlg.setResult(0);
        dlg.SendCommand(vm::IDOK);
        EXPECT_EQ(dlg.result(), 0); // still open
        dlg.SetItemText(1191, "75");
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    });
    page.SendCommand(1050);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
    EXPECT_DOUBLE_EQ(key.m_dStopperDepth, 0.75);
}

TEST_F(Page1Test, ExtraCutDialogStoresAllSixValuesAndFollowsItsCheck)
{
    key.m_bExtraCut = 0;
    key.m_dExtraCutLength = 4.0;
    key.m_dExtraCutDepth = 1.0;
    key.m_dGrooveWidth = 2.5;
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    script.push_back(Answer<CExtraCutDlg>(vm::IDOK, [](CExtraCutDlg& d) {
        EXPECT_EQ(vm::ShownPicture(d, 1136), 129);
        for (int id : {1137, 1191, 1140})
            EXPECT_FALSE(d.IsItemEnabled(id)) << id;
        EXPECT_TRUE(d.IsItemEnabled(1142));
        EXPECT_EQ(d.ItemText(1137), "400");
        EXPECT_EQ(d.ItemText(1142), "250");
        d.SetChecked(1135, 1);
        d.SendCommand(1135);
        EXPECT_EQ(vm::ShownPicture(d, 1136), 128);
        EXPECT_TRUE(d.IsItemEnabled(1137));
        d.SetItemText(1137, "350");
        d.SetItemText(1191, "80");
        d.SetItemText(1142, "275");
        d.SetItemText(1147, "190");
        d.SetItemText(255, "120.5");
    }));
    page.SendCommand(1057);
    EXPECT_EQ(key.m_bExtraCut, 1);
    EXPECT_DOUBLE_EQ(key.m_dExtraCutLength, 3.5);
    EXPECT_DOUBLE_EQ(key.m_dExtraCutDepth, 0.8);
    EXPECT_DOUBLE_EQ(key.m_dGrooveWidth, 2.75);
    EXPECT_DOUBLE_EQ(key.m_dThickness2, 1.9);
    EXPECT_DOUBLE_EQ(key.m_dThickness3, 1.205);
}

TEST_F(Page1Test, HandheldOpensNoSideDialogs)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    CKeyDescriptionPage1 page(&key);
    page.EnsureInitialized();
    for (int id : {1049, 1050, 1057})
        page.SendCommand(id);
    EXPECT_TRUE(runner.classNames.empty());
}

TEST_F(Page1Test, WizardFinishWritesShownPagesAndCancelWritesNothing)
{
    key.m_nType = CKey::TypeBitDouble;
    {
        CKeyDescriptionSheet sheet("t", &key);
        sheet.EnsureInitialized();
        sheet.Page1().CheckRadioButton(1046, 1069, 1048);
        sheet.PressButton(vm::PSBTN_CANCEL);
        EXPECT_EQ(sheet.result(), vm::IDCANCEL);
    }
    EXPECT_EQ(key.m_nType, CKey::TypeBitDouble);

    script.push_back(vm::test::WalkSheet([](vm::PropertyPage& page, int index) {
        if (index == 0)
            page.CheckRadioButton(1046, 1069, 1048);
        if (index == 2)
            page.SetItemText(1157, "100");
    }));
    CKeyDescriptionSheet sheet("t", &key);
    EXPECT_EQ(sheet.Run(), vm::IDOK);
    EXPECT_EQ(key.m_nType, CKey::TypeLaserInside);
}

} // namespace
