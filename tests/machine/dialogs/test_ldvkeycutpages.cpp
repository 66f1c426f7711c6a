/*
 * Drives the two-page LDV cut wizard (side A with side cuts, side B with top cuts) through the
 * cut-flow fixture's dialog runner and checks what reaches the machine. The fixture's Run installs
 * a runner handler that checks page 1 as the flow hands it over, lets a test script act on the
 * live sheet, and then presses Finish. Transmit sends the shared transmit command to whichever
 * page is active and pumps idle before the next step. Expected job texts are rebuilt with
 * LdvJobText from the same settings the wizard used, so whole texts are compared. Further tests
 * cover the options dialog ahead of the wizard, the preview's painting and the handheld edition's
 * own step buttons.
 */
#include "framework/propertysheet.h"
#include "keymodel/keyldv.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/ldvcut.h"
#include "machine/jobs/ldvjob.h"
#include "machine/dialogs/ldvkeycutpages.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/machine/jobs/tibbeldvkeys.h"
#include "tests/support/paintedtexts.h"
#include "tests/support/screenfit.h"
#include "platform/edition.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPainter>

namespace {

class LdvWizard : public vm::test::CutFlowTest {
protected:
    // Runs the wizard with page 1 set up as the cut flow hands it over; the
    // script acts on the running sheet.
    void Run(CKeyLDV& key, int sensed, const std::function<void(vm::PropertySheet&)>& script)
    {
        // The handler writes this by reference. It stays 0 if the handler never runs, and the
        // check after RunLdvWizard then fails.
        int end = 0;
        // The handler runs in place of the sheet's modal run, and its return value stands for the
        // sheet's result.
        runner.handler = [&](QDialog& d) {
            auto& sheet = static_cast<vm::PropertySheet&>(d);
            sheet.EnsureInitialized();
            EXPECT_TRUE(sheet.IsWizard());
            EXPECT_EQ(sheet.PageCount(), 2);
            // qobject_cast gives null if page 0 is not a CLDVKeyCutPage1, and the && check guards
            // the member reads against that.
            auto* side = qobject_cast<CLDVKeyCutPage1*>(sheet.Page(0));
            EXPECT_TRUE(side && side->m_nSpeed == 0 && side->m_strCutter == "2.0mm");
            script(sheet);
            // Every script ends through Finish, whichever page it left active, so each test closes
            // the wizard the same way.
            sheet.PressButton(vm::PSBTN_FINISH);
            end = sheet.result();
            return end;
        };
        // Speed 0 and cutter "2.0mm" are the values the handler expects on page 1 and the values
        // Settings() reads back for the expected texts.
        vm::RunLdvWizard(key, 0, QStringLiteral("2.0mm"), sensed != 0, nullptr);
        EXPECT_EQ(end, vm::ID_WIZFINISH);
    }
    static void Transmit(vm::PropertySheet& sheet)
    {
        // Idle() lets each send finish before the script goes on, so two presses in a row come out
        // as two separate transmissions in order.
        sheet.ActivePage()->SendCommand(CLDVKeyCutPage1::IDC_TRANSMIT); // the same number on both pages
        Idle();
    }
    // This reads the job settings for speed 0 and "2.0mm", the same pair that Run hands to the
    // wizard.
    static vm::LdvJobSettings Settings() { return vm::ReadLdvJobSettings(0, "2.0mm"); }
};

// With the key sensed, the first side A send carries the sensing flag and the second does not,
// because the flag is spent on first use. Page 1 offers only Next.
TEST_F(LdvWizard, SideATwiceSensesOnlyOnce)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    Run(key, 1, [](vm::PropertySheet& sheet) {
        EXPECT_EQ(sheet.WizardButtons(), unsigned(vm::PSWIZB_NEXT));
        Transmit(sheet);
        Transmit(sheet);
    });
    const QStringList texts = Received(2);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], vm::LdvJobText(key, true, Settings()));
    // The prefix is checked apart from LdvJobText, so a change to LdvJobText alone cannot make
    // both sides of the first check agree.
    EXPECT_TRUE(texts[0].startsWith("IN;!BP1;!SB9,")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], vm::LdvJobText(key, false, Settings()));
    // The default clamp height 12.2 mm as the depth reference.
    EXPECT_TRUE(texts[1].startsWith("IN;!BP1;!XY0;!ZR2440;")) << texts[1].toStdString();
}

// Bitting {1, 3, 5} over five depths goes out for side B reversed as {5, 3, 1}. The key passed in
// has its own order again afterwards.
TEST_F(LdvWizard, SideBMirrorsTheBittingAndRestoresIt)
{
    CKeyLDV key;
    vm::test::SetLdv(key, {1, 3, 5}, 5);
    Run(key, 0, [](vm::PropertySheet& sheet) {
        sheet.PressButton(vm::PSBTN_NEXT);
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        // On page 2 Back and Finish are offered, and Next is not.
        EXPECT_EQ(sheet.WizardButtons(), unsigned(vm::PSWIZB_BACK | vm::PSWIZB_FINISH));
        // "Sense key again" comes checked from its default.
        EXPECT_EQ(sheet.ActivePage()->IsChecked(CLDVKeyCutPage2::IDC_SENSE_AGAIN), 1);
        sheet.ActivePage()->SetChecked(CLDVKeyCutPage2::IDC_SENSE_AGAIN, 0);
        Transmit(sheet);
    });
    EXPECT_EQ(key.m_dBittingA[0], 1);
    EXPECT_EQ(key.m_dBittingA[1], 3);
    EXPECT_EQ(key.m_dBittingA[2], 5);

    // A key built with the reversed bitting gives the expected side B text. The EXPECT_NE makes
    // sure that mirroring really changes the text.
    CKeyLDV mirrored;
    vm::test::SetLdv(mirrored, {5, 3, 1}, 5);
    const QStringList texts = Received(1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], vm::LdvJobText(mirrored, false, Settings()));
    EXPECT_NE(texts[0], vm::LdvJobText(key, false, Settings()));
    EXPECT_EQ(profile().GetInt("LDVKeyCutPage2", "SenseKeyAgain", -1), 0);
}

// The stored setting 0 makes page 2 open unchecked. Checking the box makes every side B press
// sense again. Side A afterwards sends unsensed, and the profile keeps 1.
TEST_F(LdvWizard, SenseKeyAgainSensesSideBAndIsRemembered)
{
    CKeyLDV key;
    vm::test::SetLdv(key, {1, 2}, 2);
    profile().WriteInt("LDVKeyCutPage2", "SenseKeyAgain", 0);
    Run(key, 1, [](vm::PropertySheet& sheet) {
        Transmit(sheet); // sensed: uses the flag up
        sheet.PressButton(vm::PSBTN_NEXT);
        EXPECT_EQ(sheet.ActivePage()->IsChecked(CLDVKeyCutPage2::IDC_SENSE_AGAIN), 0);
        sheet.ActivePage()->SetChecked(CLDVKeyCutPage2::IDC_SENSE_AGAIN, 1);
        Transmit(sheet); // sensed again
        Transmit(sheet); // and again: the box is read at every press
        sheet.PressButton(vm::PSBTN_BACK);
        Transmit(sheet); // side A: the flag was used up by side B
    });
    const QStringList texts = Received(4);
    ASSERT_EQ(texts.size(), 4);
    // Side B's expected text comes from {1, 2} reversed to {2, 1}.
    CKeyLDV mirrored;
    vm::test::SetLdv(mirrored, {2, 1}, 2);
    EXPECT_EQ(texts[0], vm::LdvJobText(key, true, Settings()));
    EXPECT_EQ(texts[1], vm::LdvJobText(mirrored, true, Settings()));
    EXPECT_EQ(texts[2], vm::LdvJobText(mirrored, true, Settings()));
    EXPECT_EQ(texts[3], vm::LdvJobText(key, false, Settings()));
    EXPECT_EQ(profile().GetInt("LDVKeyCutPage2", "SenseKeyAgain", -1), 1);
}

TEST_F(LdvWizard, PagesShowTheKeyOverTheirSidesBand)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    key.m_strName = QStringLiteral("LDV-1");
    CLDVKeyCutPage1 side;
    CLDVKeyCutPage2 top;
    side.m_pKey = top.m_pKey = &key;
    // Both pages go through the vm::Dialog base so that one loop checks them alike.
    for (vm::Dialog* page : {static_cast<vm::Dialog*>(&side), static_cast<vm::Dialog*>(&top)}) {
        page->EnsureInitialized();
        EXPECT_FALSE(page->IsItemShown(CLDVKeyCutPage1::IDC_PREVIEW)); // the same numbers on both pages
        EXPECT_TRUE(page->item(CLDVKeyCutPage1::IDC_SIDE_LABEL)->font().bold());
    }
    // Only side A's geometry is taken. The pixel checks on page 2 rely on both pages placing
    // IDC_PREVIEW at the same spot.
    const QRect r = side.item(CLDVKeyCutPage1::IDC_PREVIEW)->geometry();
    auto paint = [&](auto& page) {
        QImage image(page.Client()->size(), QImage::Format_RGB32);
        // The black fill means any green or white found was put there by Paint.
        image.fill(Qt::black);
        QPainter painter(&image);
        page.Paint(painter);
        return image;
    };
    const QImage a = paint(side);
    const QImage b = paint(top);
    // One column 3 px inside the preview's left edge is sampled: at row 61 side A shows its green
    // band and page 2 white, and near the bottom the other way round.
    const int x = r.left() + 3;
    const QColor green(0, 255, 0);
    EXPECT_EQ(a.pixelColor(x, r.top() + 61), green);
    EXPECT_EQ(a.pixelColor(x, r.top() + r.height() - 20), QColor(Qt::white));
    EXPECT_EQ(b.pixelColor(x, r.top() + 61), QColor(Qt::white));
    EXPECT_EQ(b.pixelColor(x, r.top() + r.height() - 40), green);
    // The key is drawn inside the preview.
    int drawn = 0;
    // Counts the pixels strictly inside the preview's frame whose colour is neither the band's
    // green nor white. More than 50 are required.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int px = r.left() + 1; px < r.right(); ++px) {
            const QColor c = a.pixelColor(px, y);
            drawn += c != green && c != QColor(Qt::white);
        }
    EXPECT_GT(drawn, 50);
}

// On the handheld's screen both pages show the key with every text clear:
// the name apart from the cuts' figures, the figures apart from each other
// and from the key's lines, all large enough to read, all inside the
// preview. A key of six cuts from the tip as LDV keys are, every depth used
// on one side or the other.
TEST_F(LdvWizard, TheHandheldsPagesShowEveryTextOfTheKeyClear)
{
    // For this test the edition is the handheld one, and that sets the sheet's width and the page
    // layout checked below.
    vm::EditionScope handheld(vm::Edition::Handheld);
    CKeyLDV key;
    key.m_strName = QStringLiteral("DV9");
    key.m_nAlignment = 1;
    key.m_nSideMode = 2;
    key.m_dBladeWidth = 8.0;
    key.m_dThickness = 4.4;
    key.m_nDepthCount = 5;
    const double depths[] = {2.0, 1.7, 1.4, 1.1, 0.8};
    const double bitting[] = {1, 2, 3, 4, 5, 1};
    key.m_nCutCount = 6;
    for (size_t i = 0; i < 6; ++i) {
        // Position 3 + 3 * (5 - i) puts cut 0 at 18 mm and cut 5 at 3 mm, so the cuts are listed
        // from far away toward the tip.
        key.m_dPositionA[i] = 3.0 + 3.0 * static_cast<double>(5 - i);
        key.m_dWidthA[i] = 2.4;
        key.m_dBittingA[i] = bitting[i];
        // Only five depths exist, so m_dDepthA[5] is left as it was. Cut 6 reuses depth 1, and
        // bittings 1 to 5 use every depth.
        if (i < 5)
            key.m_dDepthA[i] = depths[i];
    }
    Run(key, 0, [](vm::PropertySheet& sheet) {
        sheet.show();
        EXPECT_EQ(sheet.width(), vm::HandheldScreenSize().width());
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            sheet.SetActivePage(page);
            vm::Dialog& shown = *sheet.Page(page);
            const QRect preview = shown.item(CLDVKeyCutPage1::IDC_PREVIEW)->geometry();
            std::vector<vm::PaintedItem> painted;
            int texts = 0;
            // PaintedBy records what the client painted. Only items that touch the preview are
            // checked and counted.
            for (const vm::PaintedItem& p : vm::test::PaintedBy(*shown.Client()))
                if (preview.intersects(p.rect.toAlignedRect())) {
                    painted.push_back(p);
                    texts += !p.text.isEmpty();
                    // Texts are judged by their ink box rather than their layout rect, and shapes
                    // by their rect. The one-pixel margin leaves room for edges that are drawn
                    // half a pixel out.
                    const QRectF covers = p.text.isEmpty() ? p.rect : p.ink;
                    const QRectF room = QRectF(preview).adjusted(-1, -1, 1, 1);
                    EXPECT_TRUE(room.contains(covers.topLeft()) && room.contains(covers.bottomRight()))
                        << p.text.toStdString() << " at " << p.rect.x() << "," << p.rect.y() << " " << p.rect.width()
                        << "x" << p.rect.height() << " reaches out of the preview";
                }
            // 1 + 6 * 2 * 2 = 25: the name, plus a label and a number for each of six cuts, in
            // both places.
            EXPECT_GE(texts, 1 + 6 * 2 * 2) << "the name, and each cut's label and number above and below";
            // Joining the faults into one string makes a failure print every fault. An empty
            // string means none was found.
            EXPECT_EQ(vm::test::TextFaults(painted).join(u'\n').toStdString(), "");
            vm::test::SaveScreenshot(sheet, QStringLiteral("ldv-handheld-step-%1").arg(page + 1));
        }
    });
}

// Headless templates show the page titles, the side labels and the page defaults: speed 1 and
// cutter "2.0mm". Run checks that the flow replaces the speed with 0.
TEST(LdvTemplates, OpenHeadless)
{
    CLDVKeyCutPage1 side;
    CLDVKeyCutPage2 top;
    EXPECT_EQ(side.Title(), "LDV Key Cut - Step 1/2");
    EXPECT_EQ(top.Title(), "LDV Key Cut - Step 2/2");
    EXPECT_EQ(side.ItemText(CLDVKeyCutPage1::IDC_SIDE_LABEL), "Side A\n(Side Cuts)");
    EXPECT_EQ(top.ItemText(CLDVKeyCutPage2::IDC_SIDE_LABEL), "Side B\n(Top Cuts)");
    EXPECT_EQ(top.ItemText(CLDVKeyCutPage2::IDC_SENSE_AGAIN), "Sense key again");
    EXPECT_NE(side.item(CLDVKeyCutPage1::IDC_TRANSMIT), nullptr);
    EXPECT_NE(top.item(CLDVKeyCutPage2::IDC_TRANSMIT), nullptr);
    EXPECT_EQ(side.m_nSpeed, 1);
    EXPECT_EQ(side.m_strCutter, "2.0mm");
}

} // namespace

namespace {

TEST_F(LdvWizard, FlowOptionsCancelledSendsNothing)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    // Every sub-dialog the runner meets answers IDCANCEL. The options dialog is the only one
    // reached, CutLdvKey returns false, and nothing is sent.
    AnswerSubDialogs(vm::IDCANCEL);
    EXPECT_FALSE(vm::CutLdvKey(nullptr, key));
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitLDVDlg"}));
    EXPECT_EQ(Received(0).size(), 0);
}

// A cutter no key can be cut with draws no path: side A says so and sends
// nothing.
TEST_F(LdvWizard, ACutterTheKeyCannotTakeSendsNothingAndSaysSo)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    // One handler serves both dialogs. The sheet is recognised with qobject_cast, and anything
    // else is taken as the options dialog.
    runner.handler = [&](QDialog& d) {
        if (auto* sheet = qobject_cast<vm::PropertySheet*>(&d)) {
            sheet->EnsureInitialized();
            Transmit(*sheet);
            sheet->PressButton(vm::PSBTN_CANCEL);
            return sheet->result();
        }
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        // With a "2000mm" cutter no cutter path can be drawn, so side A's transmit shows
        // NoCutterPathText once, and cancelling ends the flow with nothing sent.
        dlg.itemAs<QComboBox>(CTransmitLDVDlg::IDC_CUTTER)->setCurrentText("2000mm");
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    };
    vm::CutLdvKey(nullptr, key);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitLDVDlg", "vm::PropertySheet"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, vm::NoCutterPathText());
    EXPECT_EQ(Received(0).size(), 0);
}

TEST_F(LdvWizard, FlowHandsSpeedCutterAndSensingToSideA)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    runner.handler = [&](QDialog& d) {
        if (auto* sheet = qobject_cast<vm::PropertySheet*>(&d)) {
            sheet->EnsureInitialized();
            auto* side = qobject_cast<CLDVKeyCutPage1*>(sheet->Page(0));
            EXPECT_EQ(side->m_nSpeed, 2);
            EXPECT_EQ(side->m_strCutter, "1.6mm");
            EXPECT_EQ(side->m_bSensed, 1);
            Transmit(*sheet);
            sheet->PressButton(vm::PSBTN_CANCEL);
            return sheet->result();
        }
        auto& dlg = static_cast<vm::Dialog&>(d);
        dlg.EnsureInitialized();
        // The material is set to the entry second from the end, and SelChange is then sent so that
        // the dialog handles the choice before speed and cutter are set.
        dlg.itemAs<QComboBox>(CTransmitLDVDlg::IDC_MATERIAL)
            ->setCurrentIndex(dlg.itemAs<QComboBox>(CTransmitLDVDlg::IDC_MATERIAL)->count() - 2); // "Input detail"
        dlg.SendNotify(CTransmitLDVDlg::IDC_MATERIAL, vm::Notify::SelChange);
        dlg.itemAs<QComboBox>(CTransmitLDVDlg::IDC_SPEED)->setCurrentIndex(2);
        dlg.itemAs<QComboBox>(CTransmitLDVDlg::IDC_CUTTER)->setCurrentText("1.6mm");
        dlg.SetChecked(CTransmitLDVDlg::IDC_AUTO_SENSE, 1);
        dlg.SendCommand(vm::IDOK);
        return dlg.result();
    };
    EXPECT_TRUE(vm::CutLdvKey(nullptr, key));
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitLDVDlg", "vm::PropertySheet"}));
    const QStringList texts = Received(1);
    ASSERT_EQ(texts.size(), 1);
    // The expected text is built from speed 2 and "1.6mm", the values chosen in the options
    // dialog, with sensing on.
    EXPECT_EQ(texts[0], vm::LdvJobText(key, true, vm::ReadLdvJobSettings(2, "1.6mm")));
}

} // namespace

namespace {

// The handheld's pages step by their own buttons; after side A was sent the
// wizard waits a moment, says so and turns to side B by itself.
TEST_F(LdvWizard, TheHandheldsPagesStepThemselvesAndTurnToSideBAfterSideA)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    CKeyLDV key;
    vm::test::SetLdv(key);
    Run(key, 0, [this](vm::PropertySheet& sheet) {
        // The handheld sheet has no standard wizard buttons. Its pages step with their own
        // IDC_NEXT and IDC_BACK buttons.
        EXPECT_EQ(sheet.Button(vm::PSBTN_NEXT), nullptr) << "no wizard buttons";
        EXPECT_EQ(sheet.Button(vm::PSBTN_BACK), nullptr);
        EXPECT_EQ(sheet.Button(vm::PSBTN_CANCEL), nullptr);
        sheet.Page(0)->itemAs<QAbstractButton>(CLDVKeyCutPage1::IDC_NEXT)->click();
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        sheet.Page(1)->itemAs<QAbstractButton>(CLDVKeyCutPage2::IDC_BACK)->click();
        EXPECT_EQ(sheet.ActiveIndex(), 0);

        // The pause count is recorded first, so only pauses caused by this transmit are looked at
        // below.
        const size_t pauses = sleeper.Pauses().size();
        sheet.Page(0)->itemAs<QAbstractButton>(CLDVKeyCutPage1::IDC_TRANSMIT)->click();
        EXPECT_EQ(sheet.ActiveIndex(), 1) << "side B follows by itself";
        const std::vector<int> waited = sleeper.Pauses();
        // Exactly one 1500 ms pause comes after the send. The cast gives the offset the iterator
        // arithmetic needs.
        EXPECT_TRUE(std::count(waited.begin() + static_cast<long>(pauses), waited.end(), 1500) == 1);
        // The wait before turning to side B never sleeps the interface thread.
        EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown.back().text,
                  "Data for \"Side A (side cuts)\" was transmitted.\n\nMoving to next step.");
    });
    // Only side A was sent, so exactly one transmission arrives.
    EXPECT_EQ(Received(1).size(), 1);
}

} // namespace
