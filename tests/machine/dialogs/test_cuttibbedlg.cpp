/*
 * Tests the Tibbe cutting flow: the cutting dialog that steps between the levels a key uses, the
 * turn question asked before each cut, the texts sent to the machine, the level picture it paints,
 * and the clamp-height dialog with its stored setting. The CutTibbe fixture's Run starts
 * RunTibbeCutting and scripts every modal dialog through the runner's handler, which answers turn
 * questions from a queue and presses the steps in the cutting dialog. Flow tests start one step
 * earlier, at CutTibbeKey and its options dialog. After a run, Received reads what reached the
 * machine and Stored reads what was written to the profile.
 */
#include "keymodel/keytibbe.h"
#include "machine/dialogs/cuttibbedlg.h"
#include "framework/messagetexts.h"
#include "machine/dialogs/tibbeangleposchangedlg.h"
#include "machine/dialogs/tibbecut.h"
#include "keymodel/keyldv.h"
#include "machine/jobs/tibbejob.h"
#include "machine/dialogs/tibbevisedimensiondlg.h"
#include "machine/dialogs/transmittibbedlg.h"
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/machine/dialogs/typedlengths.h"
#include "tests/support/paintedtexts.h"
#include "tests/support/screenfit.h"
#include "tests/machine/jobs/tibbeldvkeys.h"
#include "machine/link/voiceprompts.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "widgets/progressdlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <future>

namespace {

using vm::IDCANCEL;
using vm::IDOK;

// One row of the script Run plays: the command pressed, the answer queued for the turn question
// when the command is IDOK, and the dialog state expected afterwards.
struct Step {
    int command;   // pressed in the cutting dialog
    int turn;      // the answer to the turn question, when one is asked
    int level;     // the level index afterwards
    bool previous; // IDC_PREV_STEP enabled
    bool next;     // IDC_NEXT_STEP enabled
    bool start;    // IDOK enabled
};

// Drives a whole cutting run through the runner and keeps the levels the turn questions were asked
// for in levelsAsked.
class CutTibbe : public vm::test::CutFlowTest {
protected:
    // Runs the cutting dialog: checks its opening state, then presses the
    // steps in order and closes it with "关闭".
    void Run(CKeyTibbe& key, int openLevel, bool openPrevious, const std::vector<Step>& steps, bool sensed = false)
    {
        // Each IDOK step queues its answer before the press, so the turn dialog that press opens
        // finds it at the front.
        std::deque<int> turns;
        // Collected locally and copied to levelsAsked once RunTibbeCutting returns.
        std::vector<int> turnLevels;
        // The handler sees every modal dialog of the run. Turn dialogs are told apart by
        // qobject_cast, and anything else is treated as the cutting dialog.
        runner.handler = [&](QDialog& d) {
            if (auto* turn = qobject_cast<CTibbeAnglePosChangeDlg*>(&d)) {
                turnLevels.push_back(turn->m_nLevel);
                const int answer = turns.front();
                turns.pop_front();
                return answer;
            }
            auto& dlg = static_cast<CCutTibbeDlg&>(d);
            // Initialized before the opening checks, so the level and the buttons are read as the
            // dialog set them up.
            dlg.EnsureInitialized();
            EXPECT_EQ(dlg.m_nLevel, openLevel);
            EXPECT_EQ(dlg.IsItemEnabled(CCutTibbeDlg::IDC_PREV_STEP), openPrevious);
            EXPECT_TRUE(dlg.IsItemEnabled(CCutTibbeDlg::IDC_NEXT_STEP));
            EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
            for (const Step& s : steps) {
                if (s.command == IDOK)
                    turns.push_back(s.turn);
                dlg.SendCommand(s.command);
                // Lets pending work finish, so the state checks below see the result of the
                // command.
                vm::test::CutFlowTest::Idle();
                EXPECT_EQ(dlg.m_nLevel, s.level) << "after " << s.command;
                EXPECT_EQ(dlg.IsItemEnabled(CCutTibbeDlg::IDC_PREV_STEP), s.previous) << "after " << s.command;
                EXPECT_EQ(dlg.IsItemEnabled(CCutTibbeDlg::IDC_NEXT_STEP), s.next) << "after " << s.command;
                EXPECT_EQ(dlg.IsItemEnabled(IDOK), s.start) << "after " << s.command;
            }
            // The cutting dialog's own result becomes the modal result the flow receives.
            dlg.SendCommand(IDCANCEL);
            return dlg.result();
        };
        vm::RunTibbeCutting(key, sensed, nullptr);
        levelsAsked = turnLevels;
    }
    // The levels, as numbers, that the turn questions were asked for, in order.
    std::vector<int> levelsAsked;
};

// The settings the tests expect when nothing is stored, which the run also writes back (see
// TIBBE_Cutter and TIBBE_Speed below).
vm::TibbeJobSettings Defaults() { return vm::ReadTibbeJobSettings("2.0mm", 0); }

TEST_F(CutTibbe, StepsBetweenUsedLevelsAndCutsEachOnce)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key, {2, 4, 2}, 5);
    // Notches as wide as the 2 mm cutter, which the cut refuses for narrower ones.
    key.m_dWidthA[0] = key.m_dWidthA[1] = 2.0;
    // m_nLevel holds an index one below the level number: opening at 1 is level 2. Previous starts
    // disabled because no level below 2 is used.
    Run(key, 1, false,
        {
            {IDOK, IDOK, 1, false, true, false},     // level 2 is cut; start waits for a step
            {CCutTibbeDlg::IDC_NEXT_STEP, 0, 3, true, true, true},          // on to level 4
            {IDOK, IDCANCEL, 3, true, true, true},   // not turned: nothing sent
            {IDOK, IDOK, 3, true, true, false},      // level 4 is cut
            {CCutTibbeDlg::IDC_NEXT_STEP, 0, 3, true, true, true},          // no level above 4 is used: stays
            {CCutTibbeDlg::IDC_PREV_STEP, 0, 1, false, true, true},         // back to level 2
        });
    // Level 4 is asked twice: the first turn is cancelled, and the next IDOK asks again.
    EXPECT_EQ(levelsAsked, (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(sleeper.Pauses().front(), 5000); // the wait after positioning
    EXPECT_EQ(sleeper.PaintingWaits().front(), 5000);
    // The waits go through the sleeper's pauses; the interface itself is never put to sleep.
    EXPECT_EQ(sleeper.InterfaceSleeps(), std::vector<int>{});

    // Four texts: the positioning, the two cuts and the closing text. The cancelled turn sends
    // nothing, so no fifth text arrives.
    const QStringList texts = Received(4);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], vm::TibbePositioningText(key, false, Defaults()));
    EXPECT_EQ(texts[1], vm::TibbeLevelText(key, 2, false, Defaults()));
    EXPECT_EQ(texts[2], vm::TibbeLevelText(key, 4, false, Defaults()));
    EXPECT_EQ(texts[3], "VS32;!VO;!BP1;\r\n");
    // The unsensed positioning carries the clamp height: (12.2 + 3) x 200.
    EXPECT_TRUE(texts[0].contains("!ZC3040;!PZ-3040;PD;")) << texts[0].toStdString();
    EXPECT_EQ(Stored("TIBBE_Cutter"), "2.0mm");
    EXPECT_EQ(Stored("TIBBE_Speed"), "0");
}

TEST_F(CutTibbe, OnlyLevelOneNeverSteps)
{
    CKeyTibbe key;
    // Only level 1 is used. Next leaves the index at 0 but enables Previous, and Previous changes
    // nothing.
    vm::test::SetTibbe(key, {1, 1}, 5);
    Run(key, 0, false,
        {
            {CCutTibbeDlg::IDC_NEXT_STEP, 0, 0, true, true, true},
            {CCutTibbeDlg::IDC_PREV_STEP, 0, 0, false, true, true},
        });
    EXPECT_EQ(Received(2).size(), 2u); // positioning and closing only
}

TEST_F(CutTibbe, SensedUsesTheProfileCutterAndMaterial)
{
    // The stored profile values are expected to override Defaults for a sensed run.
    Store("TIBBE_Cutter", QStringLiteral("1.5mm"));
    Store("TIBBE_Speed", 1);
    CKeyTibbe key;
    vm::test::SetTibbe(key, {3}, 5);
    Run(key, 2, true, {{IDOK, IDOK, 2, true, true, false}}, true);
    const QStringList texts = Received(3);
    ASSERT_EQ(texts.size(), 3);
    // Speed 1 read with the 1.5 mm cutter, as the positioning and level texts expect.
    const vm::TibbeJobSettings brass = vm::ReadTibbeJobSettings("1.5mm", 1);
    EXPECT_EQ(texts[0], vm::TibbePositioningText(key, true, brass));
    EXPECT_EQ(texts[1], vm::TibbeLevelText(key, 3, true, brass));
    EXPECT_TRUE(texts[1].contains("VS2;")) << texts[1].toStdString();
}

TEST_F(CutTibbe, ClosingDuringACutAsksAndNoDropsTheClosingText)
{
    CKeyTibbe key;
    // Enough notches on level 2 for a text of several blocks: the transmit
    // thread pauses after the first block until the test lets it go on.
    vm::test::SetTibbe(key, {2, 2, 2, 2, 2}, 5);
    // Twenty notches 5 mm wide, all at level 2, make the level text long.
    key.m_nCutCount = 20;
    for (int i = 0; i < 20; ++i) {
        key.m_dPositionA[i] = 3.0 + i;
        key.m_dWidthA[i] = 5.0;
        key.m_dBittingA[i] = 2;
    }
    std::promise<void> release;
    // Shared, so the copy held by the worker's sleep callback can wait on it; the transmit thread
    // stays blocked until set_value below.
    std::shared_future<void> released = release.get_future().share();
    onWorkerSleep = [released](int) { released.wait(); };

    runner.handler = [&](QDialog& d) {
        if (qobject_cast<CTibbeAnglePosChangeDlg*>(&d))
            return int(IDOK);
        auto& dlg = static_cast<CCutTibbeDlg&>(d);
        dlg.EnsureInitialized();
        dlg.SendCommand(IDOK);
        // A non-zero id shows the cut is still being sent when close is pressed.
        EXPECT_NE(TransmitThreadId.load(), 0u);
        // Queued before IDCANCEL so the busy question that closing asks is answered No.
        prompter.answers.push_back(vm::IDNO);
        dlg.SendCommand(IDCANCEL);
        return dlg.result();
    };
    {
        CCutTibbeDlg dlg;
        dlg.m_pKey = &key;
        // The dialog is destroyed at the end of this scope while the transmit thread is still
        // blocked.
        dlg.DoModal();
    }
    // Released only after the dialog is gone, so the level text finishes and the closing text
    // never follows it.
    release.set_value();
    const QStringList texts = Received(2);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], vm::TibbeLevelText(key, 2, false, Defaults()));
    // Guards the premise: the level text must be long enough to span several blocks for the pause
    // to fall inside it.
    ASSERT_GT(texts[1].size(), 1024);
    const auto boxes = prompter.Snapshot();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, vm::msg::Text(vm::msg::kBusyQuestion));
}

TEST_F(CutTibbe, DestroyedWithoutClosingStillSendsTheClosingText)
{
    CKeyTibbe key;
    // Destroying the dialog without EndDialog must still send the closing text as the second text.
    vm::test::SetTibbe(key);
    {
        CCutTibbeDlg dlg;
        dlg.m_pKey = &key;
        dlg.EnsureInitialized();
        Idle();
    }
    const QStringList texts = Received(2);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "VS32;!VO;!BP1;\r\n");
}

TEST_F(CutTibbe, PaintsTheCurrentLevelRedAtItsAngle)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key, {2, 4}, 5);
    // The profiles hold a level's angle as its depth value: 0.20 is 20 degrees.
    for (int i = 0; i < 5; ++i)
        key.m_dDepthA[i] = 0.2 * i; // 0, 20, 40, 60, 80 degrees
    CCutTibbeDlg dlg;
    dlg.m_pKey = &key;
    dlg.EnsureInitialized();
    Idle();
    // Index 3 holds depth 0.6, read as 60 degrees.
    EXPECT_EQ(dlg.LevelDegrees(3), 60);

    QImage image(dlg.Client()->size(), QImage::Format_RGB32);
    // Black background, so each checked pixel shows only what Paint drew.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        dlg.Paint(painter);
    }
    // Where the levels stood in that picture: the key below them is laid
    // out by its width.
    const QPoint current = dlg.LevelPoint(1);
    const QPoint other = dlg.LevelPoint(3);
    // A key without a blade width is shown 5 mm wide but keeps its own.
    key.m_dBladeWidth = 0.0;
    {
        QImage again(image.size(), QImage::Format_RGB32);
        QPainter painter(&again);
        dlg.Paint(painter);
    }
    // Painting must not write the display width back into the key.
    EXPECT_EQ(key.m_dBladeWidth, 0.0);
    // Index 1 (level 2) is current and red; index 3 (level 4) is used and green.
    EXPECT_EQ(image.pixelColor(current), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(other), QColor(0, 255, 0)); // another used level
    // 20 degrees below the horizontal, 60 further round.
    EXPECT_GT(other.y(), current.y());
    EXPECT_LT(other.x(), current.x());
    dlg.EndDialog(IDCANCEL);
    const QStringList texts = Received(2);
    // The thread count and port state are printed only to diagnose a missing closing text.
    EXPECT_EQ(texts.size(), 2) << texts.join("|").toStdString() << " threads " << vm::RunningTransmitThreads()
                               << " held " << machine.PortHeld();
}

TEST_F(CutTibbe, PictureClicksRevealTheClampHeightSetting)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    CCutTibbeDlg dlg;
    dlg.m_pKey = &key;
    dlg.EnsureInitialized();
    // The clamp-height button stays hidden until the picture has been clicked kServiceClicks
    // times.
    EXPECT_FALSE(dlg.IsItemShown(CCutTibbeDlg::IDC_VISE_DIMENSION));
    for (int i = 0; i < CCutTibbeDlg::kServiceClicks; ++i)
        QTest::mouseClick(dlg.item(CCutTibbeDlg::IDC_PICTURE), Qt::LeftButton);
    EXPECT_TRUE(dlg.IsItemShown(CCutTibbeDlg::IDC_VISE_DIMENSION));

    // The clamp-height dialog the button opens is cancelled at once; the runner records its class.
    AnswerSubDialogs(IDCANCEL);
    dlg.SendCommand(CCutTibbeDlg::IDC_VISE_DIMENSION);
    EXPECT_EQ(runner.classNames.back(), "CTibbeViseDimensionDlg");
    dlg.EndDialog(IDCANCEL);
    // Waits for the positioning and closing texts this dialog sends.
    Received(2);
}

class ViseDimension : public vm::test::MachineDialogTest {};

TEST_F(ViseDimension, SpinRestoreAndSave)
{
    CTibbeViseDimensionDlg dlg;
    dlg.EnsureInitialized();
    // 12.2 mm is the default clamp height, restored below by IDC_RESTORE.
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.2mm");
    // A delta of -1 or 0 raises by 0.1 mm and +1 lowers: 12.2 → 12.3 → 12.4, and three lowerings
    // give 12.1.
    dlg.OnDeltaPosSpin(-1);
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.3mm");
    dlg.OnDeltaPosSpin(0);
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.4mm");
    dlg.OnDeltaPosSpin(1);
    dlg.OnDeltaPosSpin(1);
    dlg.OnDeltaPosSpin(1);
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.1mm");
    // Only the leading number is parsed: 11.9 raised by 0.1 gives 12.0mm.
    dlg.SetItemText(CTibbeViseDimensionDlg::IDC_HEIGHT, "11.9 mm?");
    dlg.OnDeltaPosSpin(-1);
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.0mm"); // the leading number only
    dlg.SendCommand(CTibbeViseDimensionDlg::IDC_RESTORE);
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.2mm");

    dlg.SetItemText(CTibbeViseDimensionDlg::IDC_HEIGHT, "13.0mm");
    // Cancel stores nothing, even with a changed height in the field.
    dlg.SendCommand(IDCANCEL);
    EXPECT_EQ(Stored("TIBBE_ClampHeight"), "<none>");

    CTibbeViseDimensionDlg again;
    again.EnsureInitialized();
    again.SetItemText(CTibbeViseDimensionDlg::IDC_HEIGHT, "13.0mm");
    again.SendCommand(IDOK);
    EXPECT_EQ(again.result(), IDOK);
    // OK stores the text as shown, unit included.
    EXPECT_EQ(Stored("TIBBE_ClampHeight"), "13.0mm");
}

TEST_F(ViseDimension, TheUpArrowRaises)
{
    CTibbeViseDimensionDlg dlg;
    dlg.EnsureInitialized();
    auto* spin = dlg.item(CTibbeViseDimensionDlg::IDC_HEIGHT_SPIN);
    ASSERT_NE(spin, nullptr);
    // The spin's stepped(1), its up arrow, raises by 0.1 mm, the opposite sign to OnDeltaPosSpin
    // where 1 lowers.
    QMetaObject::invokeMethod(spin, "stepped", Q_ARG(int, 1));
    EXPECT_EQ(dlg.ItemText(CTibbeViseDimensionDlg::IDC_HEIGHT), "12.3mm");
}

TEST(TibbeTemplates, OpenHeadless)
{
    struct Case {
        int id;
        const char* caption;
        std::vector<int> items;
    };
    // Each template opened by id alone must carry its caption and every control the code looks up.
    const Case cases[] = {
        {CCutTibbeDlg::IDD,
         "生产福特钥匙",
         {IDOK, IDCANCEL, CCutTibbeDlg::IDC_DRAWING, CCutTibbeDlg::IDC_NEXT_STEP, CCutTibbeDlg::IDC_PREV_STEP,
          CCutTibbeDlg::IDC_PICTURE, CCutTibbeDlg::IDC_CUTTER, CCutTibbeDlg::IDC_MATERIAL,
          CCutTibbeDlg::IDC_VISE_DIMENSION}},
        {CTibbeAnglePosChangeDlg::IDD, "改变角度(齿号)", {IDOK, IDCANCEL, CTibbeAnglePosChangeDlg::IDC_LEVEL_AREA}},
        {CTibbeViseDimensionDlg::IDD,
         "福特夹具设定",
         {IDOK, IDCANCEL, CTibbeViseDimensionDlg::IDC_HEIGHT, CTibbeViseDimensionDlg::IDC_HEIGHT_SPIN,
          CTibbeViseDimensionDlg::IDC_RESTORE}},
    };
    for (const Case& c : cases) {
        vm::Dialog dlg(c.id);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        for (int id : c.items)
            EXPECT_NE(dlg.item(id), nullptr) << c.id << "/" << id;
    }
    CTibbeAnglePosChangeDlg turn;
    turn.m_nLevel = 4;
    turn.EnsureInitialized();
    // At level 4 the level area of the turn dialog stays hidden.
    EXPECT_FALSE(turn.IsItemShown(CTibbeAnglePosChangeDlg::IDC_LEVEL_AREA));
    EXPECT_EQ(turn.ItemText(1), "开始");
    CCutTibbeDlg cut;
    EXPECT_FALSE(cut.IsItemShown(CCutTibbeDlg::IDC_VISE_DIMENSION));
    // Two materials, and the fourth cutter in the list is 2.4 mm.
    EXPECT_EQ(cut.itemAs<QComboBox>(CCutTibbeDlg::IDC_MATERIAL)->count(), 2);
    EXPECT_EQ(cut.itemAs<QComboBox>(CCutTibbeDlg::IDC_CUTTER)->itemText(3), "2.4mm");
}

} // namespace

namespace {

TEST_F(CutTibbe, FlowOptionsCancelledSendsNothing)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    AnswerSubDialogs(IDCANCEL);
    // Cancelling the options dialog returns false before the cutting dialog opens, so no text is
    // sent.
    EXPECT_FALSE(vm::CutTibbeKey(nullptr, key));
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitTibbeDlg"}));
    EXPECT_EQ(Received(0).size(), 0);
}

TEST_F(CutTibbe, FlowHandsTheSensingChoiceToTheCuttingDialog)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    // Checked first, then unchecked: each run sends a positioning and a closing text, so the two
    // positioning texts land at 0 and 2.
    for (const int sense : {1, 0}) {
        // One handler serves both dialogs: the cutting dialog is recognized by cast, and any other
        // dialog is the options dialog, whose sense check is set before OK.
        runner.handler = [&](QDialog& d) {
            auto& dlg = static_cast<vm::Dialog&>(d);
            dlg.EnsureInitialized();
            if (qobject_cast<CCutTibbeDlg*>(&d)) {
                EXPECT_EQ(static_cast<CCutTibbeDlg&>(d).m_bSensed, sense);
                EXPECT_EQ(static_cast<CCutTibbeDlg&>(d).m_nLevel, 1);
                dlg.SendCommand(IDCANCEL);
                return dlg.result();
            }
            dlg.SetChecked(CTransmitTibbeDlg::IDC_AUTO_SENSE, sense);
            dlg.SendCommand(IDOK);
            return dlg.result();
        };
        EXPECT_TRUE(vm::CutTibbeKey(nullptr, key));
        Idle();
    }
    const QStringList texts = Received(4);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], vm::TibbePositioningText(key, true, Defaults()));
    EXPECT_EQ(texts[2], vm::TibbePositioningText(key, false, Defaults()));
}

TEST_F(CutTibbe, FlowRefusesAnotherKeyType)
{
    CKeyLDV key;
    // A non-Tibbe key is refused before any dialog opens.
    EXPECT_FALSE(vm::CutTibbeKey(nullptr, key));
    EXPECT_TRUE(runner.classNames.empty());
}

} // namespace

// A height is refused in millimetres a locksmith reads: no clamp seat lies
// below the machine's Z zero or more than 50 mm above it.
TEST_F(ViseDimension, TypedHeightsAreReadInFullOrRefused)
{
    constexpr char kClampHeightRange[] = "Enter a number from 0 to 50 mm.";
    // Each row types its text into the field and expects either the stored value or the refusal
    // message; a comma reads as a decimal point, an exponent is not a number, and 1220 is read as
    // millimetres and so is out of range.
    vm::test::RunLengthTable(
        prompter,
        {
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "12,5mm", "12.5mm"},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "1.25e1", vm::test::kNotANumber},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "-12.2mm", kClampHeightRange},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "99999999999mm", kClampHeightRange},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "1220", kClampHeightRange}, // typed in machine hundredths
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "50.01", kClampHeightRange},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "50mm", "50mm"},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "0", "0"},
            {CTibbeViseDimensionDlg::IDC_HEIGHT, "high", vm::test::kNotANumber},
        },
        [](const vm::test::LengthRow&) {
            // A fresh, shown dialog for every row.
            auto dlg = std::make_unique<CTibbeViseDimensionDlg>();
            dlg->show();
            return dlg;
        },
        [this](vm::Dialog&, const vm::test::LengthRow&) { return Stored("TIBBE_ClampHeight"); });
}

TEST_F(CutTibbe, TypedCuttersAreReadInFullOrRefused)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    // Cancelling the turn question means pressing OK for a row stores the cutter without cutting.
    AnswerSubDialogs(vm::IDCANCEL); // the turn to the level is not confirmed: nothing is cut
    vm::test::RunLengthTable(
        prompter,
        {
            {CCutTibbeDlg::IDC_CUTTER, "1,5mm", "1.5mm"},
            {CCutTibbeDlg::IDC_CUTTER, "15e-1", vm::test::kNotANumber},
            {CCutTibbeDlg::IDC_CUTTER, "-1.5mm", vm::test::kSizeRange},
            {CCutTibbeDlg::IDC_CUTTER, "99999999999", vm::test::kSizeRange},
            {CCutTibbeDlg::IDC_CUTTER, "thin", vm::test::kNotANumber},
        },
        [&](const vm::test::LengthRow&) {
            // Runs work left over from the previous row's dialog before the next one opens.
            Idle();
            auto dlg = std::make_unique<CCutTibbeDlg>();
            dlg->m_pKey = &key;
            dlg->show();
            return dlg;
        },
        [this](vm::Dialog&, const vm::test::LengthRow&) { return Stored("TIBBE_Cutter"); }, vm::IDOK,
        vm::test::OkEnds::No);
    Idle();
}

namespace {

// Keeps only the file names, so the checks do not depend on the temporary folder's path.
class RecordingVoice : public vm::VoicePlayer {
public:
    std::vector<QString> played;
    void Play(const QString& path) override { played.push_back(QFileInfo(path).fileName()); }
};

// The handheld speaks each level it steps to, reaches the clamp setting by
// taps on its text, and says what it prepares in its own words.
TEST_F(CutTibbe, TheHandheldSpeaksEachStepAndRevealsTheSettingByTapsOnItsText)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    RecordingVoice voice;
    vm::VoicePlayer::Install(&voice);
    // The prompts of levels 2 and 4 lie in the program's "sound" folder.
    vm::ProgramFolderScope folder(dir.path() + "/");
    ASSERT_TRUE(QDir(dir.path()).mkpath("sound"));
    // Files exist only for levels 2 and 4, the levels the key uses.
    for (const char* name : {"sound/2.wav", "sound/4.wav"}) {
        QFile wave(dir.filePath(name));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write("RIFF");
    }
    CKeyTibbe key;
    vm::test::SetTibbe(key, {2, 4, 2}, 5);
    QString waitText;
    const auto idle = sleeper.onSleep;
    // Records the progress dialog's message while the cutting dialog prepares, then sleeps through
    // the earlier handler as before.
    sleeper.onSleep = [&](int ms) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<CProgressDlg*>(w))
                waitText = wait->m_strMessage;
        idle(ms);
    };
    CCutTibbeDlg dlg;
    dlg.m_pKey = &key;
    dlg.EnsureInitialized();
    EXPECT_EQ(waitText, "Preparing TIBBE key cutting.\nPlease wait...");
    EXPECT_TRUE(voice.played.empty()) << "the level shown at opening is not spoken";

    dlg.itemAs<QAbstractButton>(CCutTibbeDlg::IDC_NEXT_STEP)->click();
    dlg.itemAs<QAbstractButton>(CCutTibbeDlg::IDC_PREV_STEP)->click();
    // Next and then Previous speak level 4 and then level 2.
    EXPECT_EQ(voice.played, (std::vector<QString>{"4.wav", "2.wav"}));
    // With SOUND_ON at 0 in GENERAL, a further step plays nothing.
    vm::Profile::App().WriteInt("GENERAL", "SOUND_ON", 0);
    dlg.itemAs<QAbstractButton>(CCutTibbeDlg::IDC_NEXT_STEP)->click();
    EXPECT_EQ(voice.played.size(), 2u) << "the sound switched off";

    EXPECT_FALSE(dlg.IsItemShown(CCutTibbeDlg::IDC_VISE_DIMENSION));
    for (int i = 0; i < CCutTibbeDlg::kServiceClicks; ++i) {
        // On the handheld the turn hint takes the taps, and it stays shown until the last one.
        EXPECT_TRUE(dlg.IsItemShown(CCutTibbeDlg::IDC_TURN_HINT)) << i;
        QTest::mouseClick(dlg.item(CCutTibbeDlg::IDC_TURN_HINT), Qt::LeftButton);
    }
    EXPECT_TRUE(dlg.IsItemShown(CCutTibbeDlg::IDC_VISE_DIMENSION));
    EXPECT_FALSE(dlg.IsItemShown(CCutTibbeDlg::IDC_TURN_HINT)) << "the text makes room";
    AnswerSubDialogs(IDCANCEL);
    dlg.itemAs<QAbstractButton>(CCutTibbeDlg::IDC_VISE_DIMENSION)->click();
    EXPECT_EQ(runner.classNames.back(), "CTibbeViseDimensionDlg");
    dlg.EndDialog(IDCANCEL);
    // The local recorder is uninstalled before it goes out of scope.
    vm::VoicePlayer::Install(nullptr);
    Received(2);
}

} // namespace

// Whichever level is current, its big number covers no level's label and
// not the key's side view: the levels of the sample key run from 0 to 75
// degrees, the last ones close to where the number stands. On the desktop
// and in the handheld's smaller area alike, everything the drawing paints
// (circle, markers, labels, number, the whole key) lies inside its area.
TEST_F(CutTibbe, TheLevelNumberCoversNoLabelAndNotTheKey)
{
    // A running count across both editions, since each dialog adds its positioning and closing
    // text to those already received.
    size_t sent = 0;
    for (vm::Edition edition : {vm::Edition::Desktop, vm::Edition::Handheld}) {
        vm::EditionScope scope(edition);
        const QString name = edition == vm::Edition::Desktop ? "desktop" : "handheld";
        SCOPED_TRACE(name.toStdString());
        CKeyTibbe key;
        vm::test::SetTibbe(key, {2, 3, 4, 5, 6}, 6);
        for (int i = 0; i < 6; ++i)
            key.m_dDepthA[i] = 0.15 * i; // 0, 15, ... 75 degrees
        CCutTibbeDlg dlg;
        dlg.m_pKey = &key;
        dlg.show();
        dlg.EnsureInitialized();
        Idle();
        const QRect area = dlg.item(CCutTibbeDlg::IDC_DRAWING)->geometry();
        const QString shots = qEnvironmentVariable("VM_SCREENSHOTS");
        // Each Next click moves to the next used level, so m_nLevel + 1 follows the loop's level.
        for (int level = 2; level <= 6; ++level) {
            SCOPED_TRACE(level);
            ASSERT_EQ(dlg.m_nLevel + 1, level);
            const QRect number = dlg.LevelNumberRect();
            EXPECT_TRUE(area.contains(number));
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(number.intersects(dlg.LevelLabelRect(i))) << "label of level " << i + 1;
            // A line is a rectangle without height or width.
            const QRectF inside = QRectF(area).adjusted(-1, -1, 1, 1);
            int texts = 0;
            for (const vm::PaintedItem& p : vm::test::PaintedBy(*dlg.Client())) {
                texts += !p.text.isEmpty();
                EXPECT_TRUE(p.rect.left() >= inside.left() && p.rect.right() <= inside.right() &&
                            p.rect.top() >= inside.top() && p.rect.bottom() <= inside.bottom())
                    << p.text.toStdString() << " at " << p.rect.x() << "," << p.rect.y() << " " << p.rect.width()
                    << "x" << p.rect.height();
            }
            EXPECT_GE(texts, 6 + 1 + 5) << "the levels' labels, the number, the cuts' figures";
            // Every text readable and clear of the lines, the markers and the key.
            std::vector<vm::PaintedItem> drawing;
            // Only items centred in the drawing area are checked for readability.
            for (const vm::PaintedItem& p : vm::test::PaintedBy(*dlg.Client()))
                if (area.contains(p.rect.center().toPoint()))
                    drawing.push_back(p);
            EXPECT_EQ(vm::test::TextFaults(drawing).join(u'\n').toStdString(), "");
            EXPECT_FALSE(dlg.LevelNumberRect().adjusted(-4, -4, 4, 4).intersects(dlg.LevelLabelRect(5)))
                << "the number stands apart from the last level's label";
            // No level's line reaches the key: what is painted after the
            // level's number is the key's side view, the lines before it.
            const auto numberText = std::find_if(drawing.begin(), drawing.end(),
                                             [&](const vm::PaintedItem& p) { return p.text == QString::number(level); });
            ASSERT_NE(numberText, drawing.end());
            QRectF keyView;
            for (auto p = std::next(numberText); p != drawing.end(); ++p)
                keyView = keyView.united(p->text.isEmpty() ? p->rect : p->ink);
            ASSERT_FALSE(keyView.isEmpty());
            for (auto p = drawing.begin(); p != numberText; ++p)
                for (const QPolygonF& part : p->outlines)
                    for (qsizetype k = 0; k + 1 < part.size() && !p->area; ++k) {
                        const QLineF line(part[k], part[k + 1]);
                        // About one sample per pixel of length, so no stretch of a segment skips
                        // the key view. The break stops after the first hit on a segment.
                        const int steps = static_cast<int>(line.length()) + 1;
                        for (int t = 0; t <= steps; ++t)
                            if (keyView.contains(line.pointAt(double(t) / steps))) {
                                ADD_FAILURE() << "a line from " << line.x1() << "," << line.y1() << " to " << line.x2()
                                              << "," << line.y2() << " crosses the key";
                                break;
                            }
                    }
            // Setting VM_SCREENSHOTS saves one picture per edition and level.
            if (!shots.isEmpty())
                dlg.grab().save(QStringLiteral("%1/tibbe-%2-level-%3.png").arg(shots, name).arg(level));
            QTest::mouseClick(dlg.item(CCutTibbeDlg::IDC_NEXT_STEP), Qt::LeftButton);
        }
        dlg.EndDialog(IDCANCEL);
        sent += 2; // the positioning and the closing text
        EXPECT_EQ(Received(sent).size(), sent);
    }
}
