#include "framework/dataexchange.h"
#include "framework/propertysheet.h"
#include "tests/framework/testtemplates.h"
#include "tests/support/fakes.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

namespace {

std::vector<QString>* g_log = nullptr;

class Page : public PropertyPage {
public:
    Page(int templateId, QString name) : PropertyPage(templateId), m_name(std::move(name)) {}
    QString value;
    bool allowLeave = true;
    int nextResult = 0;
    bool finishResult = true;
    int oks = 0;
    int cancels = 0;
    unsigned buttons = PSWIZB_BACK | PSWIZB_NEXT;

    bool OnSetActive() override
    {
        g_log->push_back(m_name + " active");
        if (Sheet()->IsWizard())
            Sheet()->SetWizardButtons(buttons);
        return PropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        g_log->push_back(m_name + " leave");
        return allowLeave && PropertyPage::OnKillActive();
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int OnWizardNext() override { return nextResult; }
    bool OnWizardFinish() override { return finishResult; }

protected:
    void DoDataExchange(DataExchange& dx) override { DDX_Text(dx, 1101, value); }

private:
    QString m_name;
};

} // namespace

class Sheets : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<QString> log;
    test::TestResourceScope resources;
    Page a{test::kPageA, "A"};
    Page b{test::kPageB, "B"};
    Page c{test::kPageC, "C"};
};

TEST_F(Sheets, OkReachesOnlyThePagesThatWereShown)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    sheet.EnsureInitialized();
    EXPECT_TRUE(a.WasShown());
    EXPECT_FALSE(b.WasShown());
    EXPECT_TRUE(sheet.SetActivePage(2));
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(a.oks, 1);
    EXPECT_EQ(b.oks, 0);
    EXPECT_EQ(c.oks, 1);
    EXPECT_EQ(log, (std::vector<QString>{"A active", "A leave", "C active", "C leave"}));
}

TEST_F(Sheets, APageRefusingToBeLeftKeepsTheSheetOnIt)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.EnsureInitialized();
    a.allowLeave = false;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_FALSE(b.WasShown());
    sheet.PressButton(PSBTN_OK);
    EXPECT_NE(sheet.result(), IDOK);
    EXPECT_EQ(a.oks, 0);
    // Cancel is never refused and reaches the shown pages.
    sheet.PressButton(PSBTN_CANCEL);
    EXPECT_EQ(sheet.result(), IDCANCEL);
    EXPECT_EQ(a.cancels, 1);
    EXPECT_EQ(b.cancels, 0);
}

TEST_F(Sheets, LeavingAPageReadsItsControlsAndComingBackShowsThem)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.EnsureInitialized();
    a.SetItemText(1101, "typed");
    sheet.SetActivePage(1);
    EXPECT_EQ(a.value, "typed");
    a.value = "changed";
    sheet.SetActivePage(0);
    EXPECT_EQ(a.ItemText(1101), "changed");
}

TEST_F(Sheets, WizardStepsWithItsButtonsAndFinishes)
{
    PropertySheet sheet(QString{});
    sheet.SetWizardMode();
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    a.buttons = PSWIZB_NEXT;
    c.buttons = PSWIZB_BACK | PSWIZB_FINISH;
    b.nextResult = -1; // B keeps the wizard on itself once
    sheet.show();
    EXPECT_FALSE(sheet.Button(PSBTN_BACK)->isEnabled());
    EXPECT_TRUE(sheet.Button(PSBTN_NEXT)->isEnabled());
    EXPECT_TRUE(sheet.Button(PSBTN_FINISH)->isHidden());

    QTest::mouseClick(sheet.Button(PSBTN_NEXT), Qt::LeftButton);
    EXPECT_EQ(sheet.ActivePage(), &b);
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.ActivePage(), &b);
    b.nextResult = test::kPageC; // jump by template number
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.ActivePage(), &c);
    EXPECT_TRUE(sheet.Button(PSBTN_NEXT)->isHidden());
    EXPECT_TRUE(sheet.Button(PSBTN_FINISH)->isEnabled());
    sheet.PressButton(PSBTN_BACK);
    EXPECT_EQ(sheet.ActivePage(), &b);
    sheet.PressButton(PSBTN_NEXT);
    c.finishResult = false;
    sheet.PressButton(PSBTN_FINISH);
    EXPECT_TRUE(sheet.isVisible());
    c.finishResult = true;
    QTest::mouseClick(sheet.Button(PSBTN_FINISH), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), ID_WIZFINISH);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Sheets, APageButtonsCancelEndsTheSheet)
{
    test::ScriptedDialogRunner runner;
    runner.handler = [this](QDialog& d) {
        d.show();
        a.SendCommand(IDCANCEL); // the page's own Cancel button
        return d.result();
    };
    SeamScope<DialogRunner> scope(&runner);
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&a);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(a.cancels, 1);
}

TEST_F(Sheets, PagesOutliveTheSheet)
{
    {
        PropertySheet sheet(QStringLiteral("Sheet"));
        sheet.AddPage(&a);
        sheet.EnsureInitialized();
        EXPECT_EQ(a.Sheet(), &sheet);
    }
    EXPECT_EQ(a.Sheet(), nullptr);
    EXPECT_EQ(a.parentWidget(), nullptr);
    a.SetItemText(1101, "still here");
    EXPECT_EQ(a.ItemText(1101), "still here");
}
