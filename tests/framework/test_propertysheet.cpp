/*
 * Drives PropertySheet with three test pages built from test templates, each recording its
 * activation and leave in a fixture-owned log. The tests cover which pages receive OK and Cancel,
 * a page vetoing a change of page, data exchange on leave and return, wizard stepping and
 * finishing, a page's own Cancel during a scripted modal run, pages outliving their sheet, and the
 * handheld edition's layout. g_sheetLog points at the log only between SetUp and TearDown.
 */
#include "framework/dataexchange.h"
#include "framework/propertysheet.h"
#include "tests/framework/testtemplates.h"
#include "platform/edition.h"
#include "tests/support/fakes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// Page writes through this pointer without a null check, so pages may be activated or left only
// while a Sheets test is running.
std::vector<QString>* g_sheetLog = nullptr;

class Page : public PropertyPage {
public:
    Page(int templateId, QString name) : PropertyPage(templateId), m_name(std::move(name)) {}
    QString value;
    // When false, OnKillActive refuses the leave, which must keep the sheet on this page.
    bool allowLeave = true;
    // Returned from OnWizardNext: 0 steps to the next page, -1 stays on this page, and a template
    // number jumps to that page, as the wizard test shows.
    int nextResult = 0;
    bool finishResult = true;
    int oks = 0;
    int cancels = 0;
    // Passed to SetWizardButtons each time the page becomes active in a wizard.
    unsigned buttons = PSWIZB_BACK | PSWIZB_NEXT;

    bool OnSetActive() override
    {
        g_sheetLog->push_back(m_name + " active");
        if (Sheet()->IsWizard())
            Sheet()->SetWizardButtons(buttons);
        return PropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        g_sheetLog->push_back(m_name + " leave");
        // The && short-circuits, so a refusing page never reaches the base OnKillActive.
        return allowLeave && PropertyPage::OnKillActive();
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int OnWizardNext() override { return nextResult; }
    bool OnWizardFinish() override { return finishResult; }

protected:
    // Ties control 1101 to value. Leaving the page copies the control's text into value, and
    // showing it again puts value back into the control.
    void DoDataExchange(DataExchange& dx) override { DDX_Text(dx, 1101, value); }

private:
    QString m_name;
};

} // namespace

class Sheets : public ::testing::Test {
protected:
    void SetUp() override { g_sheetLog = &log; }
    void TearDown() override { g_sheetLog = nullptr; }
    std::vector<QString> log;
    test::TestResourceScope resources;
    // The pages are fixture members, so they outlive the sheets that each test creates inside its
    // body.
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
    // Initializing shows only the first page; the others count as not shown until they are
    // activated.
    sheet.EnsureInitialized();
    EXPECT_TRUE(a.WasShown());
    EXPECT_FALSE(b.WasShown());
    EXPECT_TRUE(sheet.SetActivePage(2));
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(a.oks, 1);
    EXPECT_EQ(b.oks, 0);
    EXPECT_EQ(c.oks, 1);
    // OK leaves the active page C and then calls OnOK only on the pages that were shown, so B gets
    // none.
    EXPECT_EQ(log, (std::vector<QString>{"A active", "A leave", "C active", "C leave"}));
}

TEST_F(Sheets, APageRefusingToBeLeftKeepsTheSheetOnIt)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.EnsureInitialized();
    a.allowLeave = false;
    // A refused leave makes SetActivePage return false, keeps index 0 active and leaves B never
    // shown. OK then fails as well, and no page gets OnOK.
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_FALSE(b.WasShown());
    sheet.PressButton(PSBTN_OK);
    EXPECT_NE(sheet.result(), IDOK);
    EXPECT_EQ(a.oks, 0);
    // Cancel is never refused and reaches the shown pages.
    sheet.PressButton(PSBTN_CANCEL);
    // Cancel goes through despite the veto and reaches only page A, the one that was shown.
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
    // Text typed into control 1101 reaches value only when the page is left.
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
    // A offers only Next, so Back is disabled on the first step, and Finish stays hidden until a
    // page asks for it.
    a.buttons = PSWIZB_NEXT;
    c.buttons = PSWIZB_BACK | PSWIZB_FINISH;
    b.nextResult = -1; // B keeps the wizard on itself once
    sheet.show();
    EXPECT_FALSE(sheet.Button(PSBTN_BACK)->isEnabled());
    EXPECT_TRUE(sheet.Button(PSBTN_NEXT)->isEnabled());
    EXPECT_TRUE(sheet.Button(PSBTN_FINISH)->isHidden());

    // A real mouse click and PressButton must step the wizard the same way.
    QTest::mouseClick(sheet.Button(PSBTN_NEXT), Qt::LeftButton);
    EXPECT_EQ(sheet.ActivePage(), &b);
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.ActivePage(), &b);
    b.nextResult = test::kPageC; // jump by template number
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.ActivePage(), &c);
    // With PSWIZB_FINISH set, Next is hidden and Finish is shown in its place.
    EXPECT_TRUE(sheet.Button(PSBTN_NEXT)->isHidden());
    EXPECT_TRUE(sheet.Button(PSBTN_FINISH)->isEnabled());
    sheet.PressButton(PSBTN_BACK);
    EXPECT_EQ(sheet.ActivePage(), &b);
    sheet.PressButton(PSBTN_NEXT);
    c.finishResult = false;
    // OnWizardFinish returning false keeps the wizard open.
    sheet.PressButton(PSBTN_FINISH);
    EXPECT_TRUE(sheet.isVisible());
    c.finishResult = true;
    QTest::mouseClick(sheet.Button(PSBTN_FINISH), Qt::LeftButton);
    // A finish that succeeds closes the sheet with ID_WIZFINISH.
    EXPECT_EQ(sheet.result(), ID_WIZFINISH);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Sheets, APageButtonsCancelEndsTheSheet)
{
    test::ScriptedDialogRunner runner;
    // Stands in for the modal loop: it shows the dialog, presses the page's own Cancel, and
    // returns the dialog's result as DoModal's.
    runner.handler = [this](QDialog& d) {
        d.show();
        a.SendCommand(IDCANCEL); // the page's own Cancel button
        return d.result();
    };
    // While this scope lives, DoModal goes through the scripted DialogRunner.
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
    // Destroying the sheet detaches the page: its sheet pointer and parent are cleared, and its
    // controls still work.
    EXPECT_EQ(a.Sheet(), nullptr);
    EXPECT_EQ(a.parentWidget(), nullptr);
    a.SetItemText(1101, "still here");
    EXPECT_EQ(a.ItemText(1101), "still here");
}

// On the handheld a sheet shows its title with OK along the top and its
// tabs below the page; the pages carry their own Cancel. A wizard keeps its
// step buttons below, unless its pages step by buttons of their own.
TEST_F(Sheets, TheHandheldsSheetsHaveTheirTitleAndOkOnTopAndNoCancel)
{
    // Switches the process to the handheld edition with the test resources, and puts the previous
    // set back at the end.
    EditionScope handheld(Edition::Handheld);
    const ResourceSet* old = InstallResources(Edition::Handheld, &test::TestResources());
    {
        PropertySheet sheet(QStringLiteral("Edit AV21"));
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.show();
        // Lets pending layout events run, so the geometry checked below is the final layout.
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet.Button(PSBTN_CANCEL), nullptr);
        QPushButton* ok = sheet.Button(PSBTN_OK);
        ASSERT_NE(ok, nullptr);
        auto* tabs = sheet.findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        // Compares positions in sheet coordinates: OK's bottom lies above the page's top, and the
        // tab bar lies at or below the page's bottom.
        EXPECT_LT(ok->geometry().bottom(), a.mapTo(&sheet, QPoint(0, 0)).y()) << "OK above the page";
        EXPECT_GE(tabs->y(), a.mapTo(&sheet, QPoint(0, a.height())).y()) << "tabs below the page";
        EXPECT_EQ(tabs->shape(), QTabBar::RoundedSouth);
        bool titled = false;
        for (QLabel* label : sheet.findChildren<QLabel*>())
            titled = titled || label->text() == "Edit AV21";
        EXPECT_TRUE(titled);
        // Clicking the centre of the second tab must switch to page B.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(sheet.ActivePage(), &b);
        ok->click();
        EXPECT_EQ(sheet.result(), IDOK);
    }
    {
        PropertySheet wizard(QStringLiteral("Steps"));
        wizard.SetWizardMode();
        wizard.AddPage(&a);
        wizard.AddPage(&c);
        wizard.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(wizard.Button(PSBTN_CANCEL), nullptr);
        ASSERT_NE(wizard.Button(PSBTN_NEXT), nullptr);
        // Next must sit at or below the page's bottom edge.
        EXPECT_GT(wizard.Button(PSBTN_NEXT)->y(), a.mapTo(&wizard, QPoint(0, a.height())).y() - 1);
        wizard.Button(PSBTN_NEXT)->click();
        EXPECT_EQ(wizard.ActivePage(), &c);
    }
    {
        PropertySheet own{QString()};
        own.SetWizardMode();
        // With its own step buttons, the wizard shows only a Finish button labelled OK.
        own.SetOwnStepButtons();
        own.AddPage(&a);
        own.AddPage(&c);
        own.show();
        EXPECT_EQ(own.Button(PSBTN_NEXT), nullptr);
        EXPECT_EQ(own.Button(PSBTN_BACK), nullptr);
        ASSERT_NE(own.Button(PSBTN_FINISH), nullptr);
        EXPECT_EQ(own.Button(PSBTN_FINISH)->text(), "OK");
        own.Button(PSBTN_FINISH)->click();
        EXPECT_EQ(own.result(), ID_WIZFINISH);
    }
    InstallResources(Edition::Handheld, old);
}
