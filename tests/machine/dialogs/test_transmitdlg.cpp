/*
 * Tests for the general cut-option dialog CTransmitDlg and the older models' CTransmitForK2Dlg.
 * They use the same fixture helpers as the other dialog tests. MakeKey builds a two-cut key that
 * every cutter of the list can cut, so only the tests that mean to force a refusal meet one; those
 * use SmallCutterKey and the V45 key. Tests store MACHINING values with Store before opening, act
 * on combo boxes, radios, spin buttons and timers, and send OK or Cancel. They then check Stored,
 * the key's fields, the prompter's messages and the sub-dialogs in runner.classNames. Timer 1
 * delivers the stop message and timer 2 the end mill warning; tests fire them by hand with
 * DeliverTimer.
 */
#include "framework/messagebox.h"
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitfork2dlg.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/cnumber.h"
#include "platform/programfolder.h"
#include "tests/machine/dialogs/dialogfixture.h"
#include "tests/machine/dialogs/typedlengths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

using namespace vm;

namespace {

// A key that a cutter above 1.5 mm cannot cut.
class SmallCutterKey : public CKey {
public:
    // Cut positions entered, so that the refusal is the cutter's.
    SmallCutterKey()
    {
        // Loops over the cut count that the base constructor leaves, at positions 5, 7, 9 mm and
        // so on.
        for (int i = 0; i < m_nCutCount; ++i)
            m_dPositionA[static_cast<size_t>(i)] = m_dPositionB[static_cast<size_t>(i)] = 5.0 + 2.0 * i;
    }
    // Any cutter over 1.5 mm is refused; the default 2 mm one is, so OK fails until 1.5 mm is
    // chosen.
    bool CanCutWithCutter(double diameter) const override { return diameter <= 1.5; }
};

// Two cuts 3 mm wide, the first at 20 mm and the second 4 mm towards the
// tip, 1.5 mm into the blade, or 3 mm for the tracks: every cutter of the
// list cuts them within the walls.
std::unique_ptr<CKey> MakeKey(int type, int alignment)
{
    auto key = CKey::CreateKeyOfType(type);
    key->m_nAlignment = alignment;
    key->m_dCuttingDepth = 1.27;
    key->m_dTipOpening = 0.4;
    key->m_nCutCount = 2;
    key->m_dPositionA[0] = key->m_dPositionB[0] = 20.0;
    key->m_dPositionA[1] = key->m_dPositionB[1] = alignment == 0 ? 24.0 : 16.0;
    key->m_dWidthA.fill(3.0);
    key->m_dWidthB.fill(3.0);
    // 5 mm is below the 9.5 at which the stop test shows its message, so no timer 1 starts for
    // this key.
    key->m_dTipDistance = 5.0;
    key->m_dBladeWidth = 9.0;
    key->m_nDepthCount = 1;
    // Flat and outside-track depths are the width left.
    const bool widthLeft = type == CKey::TypeBitDouble || type == CKey::TypeBitSingle ||
                           type == CKey::TypeLaserOutside;
    // For the flat and outside-track types, 9.0 − 7.5 leaves 1.5 mm; the other types use 3.0.
    key->m_dDepthA[0] = key->m_dDepthB[0] = widthLeft ? 7.5 : 3.0;
    key->m_dBittingA.fill(1);
    key->m_dBittingB.fill(1);
    return key;
}

class TransmitDlgTest : public test::MachineDialogTest {
protected:
    // Every sub-dialog is answered IDOK unless a test installs another answer.
    TransmitDlgTest() { AnswerSubDialogs(IDOK); }

    // The program folder is the test's own.
    ProgramFolderScope program{dir.path()};

    void WriteMatIni(const QByteArray& text)
    {
        // Truncate drops earlier content, so the file holds exactly the new text.
        QFile f(MatIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString MatIni() const { return dir.filePath("mat.ini"); }

    // The dialog for a key, open.
    std::unique_ptr<CTransmitDlg> Open(CKey& key)
    {
        // The key is set before show(), which fills depth, clamps and stops from it.
        auto dlg = std::make_unique<CTransmitDlg>();
        dlg->m_pKey = &key;
        dlg->show();
        return dlg;
    }
    static void Choose(Dialog& dlg, int combo, int index)
    {
        // SendNotify delivers the change so the dialog's handler runs, as for a user's pick.
        dlg.itemAs<QComboBox>(combo)->setCurrentIndex(index);
        dlg.SendNotify(combo, Notify::SelChange);
    }
    static QString ComboText(Dialog& dlg, int combo) { return dlg.itemAs<QComboBox>(combo)->currentText(); }
    static QStringList Items(Dialog& dlg, int combo)
    {
        QStringList items;
        auto* c = dlg.itemAs<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    }
    // dynamic_cast gives null if the control is not a SpinButton, and the press then fails the
    // test.
    static SpinButton* Spin(Dialog& dlg, int id) { return dynamic_cast<SpinButton*>(dlg.item(id)); }
    // Numbers the per-row profile files of the length tables.
    int m_opened = 0;
};

} // namespace

TEST_F(TransmitDlgTest, OpensFromItsTemplateAndRoundTripsThroughTheProfile)
{
    // Stored before opening: the dialog must show these, not its defaults.
    Store("SPEED", 1);
    Store("KeyAutoSense", 0);
    Store("PITCH_MM", "1.0 mm");
    Store("EndMillDiameter", "1.5mm");
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    auto dlg = Open(*key);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("切削选项"));
    // Without mat.ini only the separator and the two command entries are listed.
    EXPECT_EQ(Items(*dlg, CTransmitDlg::IDC_MATERIAL), (QStringList{"----------", "Show Option", "Edit..."}));
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDlg::IDC_MATERIAL)->currentIndex(),
              1); // no "mat.ini": manual pitch and speed
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDlg::IDC_PITCH));
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDlg::IDC_SPEED));
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_SPEED), "2.Normal");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_PITCH), "1.0 mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_CUTTER), "1.5mm");
    EXPECT_FALSE(dlg->IsChecked(CTransmitDlg::IDC_AUTO_SENSE));
    EXPECT_TRUE(dlg->IsChecked(CTransmitDlg::IDC_BOTTOM_CLAMP)); // laser keys start on the bottom clamp
    // The key's 1.27 shown with two decimals and the unit.
    EXPECT_EQ(dlg->ItemText(CTransmitDlg::IDC_DEPTH), "1.27mm");
    EXPECT_EQ(dlg->ItemText(CTransmitDlg::IDC_TIP_OPENING), "0.4mm");
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_TIP_OPENING));
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_DEPTH_PASS)); // passes: type 5 only
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_AUX_CLAMP));
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_CHANGE_STOP)); // shoulder-aligned
    EXPECT_TRUE(dlg->IsChecked(CTransmitDlg::IDC_STOP1));
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_STOP1));
    for (int id : {CTransmitDlg::IDC_STOP2, CTransmitDlg::IDC_STOP3, CTransmitDlg::IDC_STOP4, CTransmitDlg::IDC_STOP5})
        EXPECT_FALSE(dlg->IsItemShown(id)) << id;
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_CLAMP_PICTURE), 205);
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_STOP_PICTURE), 275);
    // No stop message: the tip distance is 5 mm.
    EXPECT_FALSE(dlg->HasTimer(1));

    Choose(*dlg, CTransmitDlg::IDC_SPEED, 0);
    dlg->itemAs<QComboBox>(CTransmitDlg::IDC_PITCH)->setEditText("0.5 mm");
    dlg->itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->setEditText("2.5mm");
    // Toggles the stored 0 to 1.
    dlg->itemAs<QCheckBox>(CTransmitDlg::IDC_AUTO_SENSE)->click();
    int viseStop = -1, viseClamp = -1, visePicture = -1;
    AnswerSubDialogs(IDOK, [&](Dialog& d) {
        auto& vise = dynamic_cast<CViseChangeDlg&>(d);
        viseStop = vise.m_nStopPosition;
        viseClamp = vise.m_nClamp;
        visePicture = ShownPicture(vise, CViseChangeDlg::IDC_PICTURE);
    });
    EXPECT_EQ(Stored("SPEED"), "1"); // nothing before OK
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CViseChangeDlg"});
    EXPECT_EQ(viseStop, 0);
    EXPECT_EQ(viseClamp, 1);
    // The instruction's own picture for this clamp and stop.
    EXPECT_EQ(visePicture, 265);
    EXPECT_EQ(Stored("SPEED"), "0");
    EXPECT_EQ(Stored("KeyAutoSense"), "1");
    EXPECT_EQ(Stored("PITCH_MM"), "0.5 mm");
    EXPECT_EQ(Stored("EndMillDiameter"), "2.5mm");
    EXPECT_EQ(Stored("Preset"), "<none>"); // no material chosen
    // This type has no depth-pass list, so Z_PITCH is not written.
    EXPECT_EQ(Stored("Z_PITCH"), "<none>");
    // Two decimals: the key keeps its 1.27 mm.
    EXPECT_EQ(key->m_dCuttingDepth, 1.27);
    EXPECT_EQ(key->m_dTipOpening, 0.4);
    EXPECT_EQ(dlg->m_nSpeed, 0);
    EXPECT_EQ(dlg->m_strPitch, "0.5 mm");
    EXPECT_EQ(dlg->m_bAutoSense, 1);

    // Reopens on the values that OK just stored.
    auto again = Open(*key);
    EXPECT_EQ(ComboText(*again, CTransmitDlg::IDC_SPEED), "1.Low");
    EXPECT_EQ(ComboText(*again, CTransmitDlg::IDC_PITCH), "0.5 mm");
    EXPECT_EQ(ComboText(*again, CTransmitDlg::IDC_CUTTER), "2.5mm");
    EXPECT_TRUE(again->IsChecked(CTransmitDlg::IDC_AUTO_SENSE));
}

TEST_F(TransmitDlgTest, DepthAndTipOpeningGoBackIntoTheKey)
{
    auto key = MakeKey(CKey::TypeLaserSingle, 0);
    auto dlg = Open(*key);
    // Filling the edits at opening counts as a change of the key.
    EXPECT_EQ(dlg->m_bKeyChanged, 1);
    // Each press moves by 0.1 mm: 1.27 → 1.37, then two presses down give 1.17.
    Spin(*dlg, CTransmitDlg::IDC_DEPTH_SPIN)->Press(+1);
    EXPECT_EQ(dlg->ItemText(CTransmitDlg::IDC_DEPTH), "1.37mm");
    Spin(*dlg, CTransmitDlg::IDC_DEPTH_SPIN)->Press(-1);
    Spin(*dlg, CTransmitDlg::IDC_DEPTH_SPIN)->Press(-1);
    EXPECT_EQ(dlg->ItemText(CTransmitDlg::IDC_DEPTH), "1.17mm");
    // From 0.4 five presses would reach −0.1; the fifth stops at 0.0.
    for (int i = 0; i < 5; ++i)
        Spin(*dlg, CTransmitDlg::IDC_TIP_OPENING_SPIN)->Press(-1);
    EXPECT_EQ(dlg->ItemText(CTransmitDlg::IDC_TIP_OPENING), "0.0mm"); // never below 0
    // One press up from 0.0 gives 0.1, which OK writes into the key.
    Spin(*dlg, CTransmitDlg::IDC_TIP_OPENING_SPIN)->Press(+1);
    dlg->SendCommand(IDOK);
    // EXPECT_DOUBLE_EQ allows the rounding of sums of 0.1 steps.
    EXPECT_DOUBLE_EQ(key->m_dCuttingDepth, 1.17);
    EXPECT_DOUBLE_EQ(key->m_dTipOpening, 0.1);

    // Flat keys keep their depth; only types 2 and 3 show a tip opening.
    auto flat = MakeKey(CKey::TypeBitDouble, 0);
    auto flatDlg = Open(*flat);
    EXPECT_FALSE(flatDlg->IsItemShown(CTransmitDlg::IDC_DEPTH));
    EXPECT_FALSE(flatDlg->IsItemShown(CTransmitDlg::IDC_TIP_OPENING));
    EXPECT_FALSE(flatDlg->IsItemShown(CTransmitDlg::IDC_TOP_CLAMP));
    // The top clamp is checked even though hidden.
    EXPECT_TRUE(flatDlg->IsChecked(CTransmitDlg::IDC_TOP_CLAMP));
    // Text typed into the hidden depth edit must not reach the key.
    flatDlg->SetItemText(CTransmitDlg::IDC_DEPTH, "3mm");
    flatDlg->SendCommand(IDOK);
    EXPECT_EQ(flat->m_dCuttingDepth, 1.27);
}

TEST_F(TransmitDlgTest, TheStopRuleAt29Point4And29Point5)
{
    // Stored before each opening; the rule's boundary sits between the two tip distances below.
    Store("OrgX4", "29");
    struct Case {
        double tipDistance;
        int remembered;
        int stop;
        int radio;
        bool message;
    };
    // Stop index 3 is the STOP4 radio, 4 is STOP5; only stop 4 brings the message.
    const Case cases[] = {
        {9.4, -1, 3, CTransmitDlg::IDC_STOP4, false},
        {9.5, -1, 4, CTransmitDlg::IDC_STOP5, true},
        {9.5, 3, 3, CTransmitDlg::IDC_STOP4, false}, // a remembered stop wins, without the message
    };
    for (const Case& c : cases) {
        auto key = MakeKey(CKey::TypeLaserInside, 1);
        key->m_dTipDistance = c.tipDistance;
        // −1 leaves the choice to the rule; 3 is a stop remembered on the key.
        key->m_nStopperChoice = c.remembered;
        // Cleared per case so the message count is per dialog.
        prompter.shown.clear();
        auto dlg = Open(*key);
        EXPECT_EQ(dlg->m_nStop, c.stop) << c.tipDistance;
        EXPECT_EQ(dlg->m_nInitialStop, c.stop);
        EXPECT_TRUE(dlg->IsChecked(c.radio));
        for (int id : {CTransmitDlg::IDC_STOP1, CTransmitDlg::IDC_STOP2, CTransmitDlg::IDC_STOP3,
                       CTransmitDlg::IDC_STOP4, CTransmitDlg::IDC_STOP5})
            EXPECT_EQ(dlg->IsItemShown(id), id == c.radio) << id;
        // The stop picture follows the stop index, e.g. 275 + 4 = 279.
        EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_STOP_PICTURE), 275 + c.stop);
        EXPECT_EQ(dlg->HasTimer(1), c.message);
        if (c.message) {
            // Firing the timer shows the message and stops the timer.
            dlg->DeliverTimer(1);
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, LoadString(144));
            EXPECT_EQ(prompter.shown[0].caption, LoadString(145));
            EXPECT_FALSE(dlg->HasTimer(1)); // once
        }
    }
}

TEST_F(TransmitDlgTest, ClampsAndStopsOfATipAlignedLaserKey)
{
    auto key = MakeKey(CKey::TypeLaserOutside, 1);
    auto dlg = Open(*key);
    // Shown for this tip-aligned key and unchecked at first.
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_CHANGE_STOP));
    // Checking it shows the other stops.
    dlg->itemAs<QCheckBox>(CTransmitDlg::IDC_CHANGE_STOP)->click();
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_STOP1)); // the shoulder stop is not for tip-aligned keys
    for (int id : {CTransmitDlg::IDC_STOP2, CTransmitDlg::IDC_STOP3, CTransmitDlg::IDC_STOP4, CTransmitDlg::IDC_STOP5})
        EXPECT_TRUE(dlg->IsItemShown(id)) << id;
    // STOP2 is stop index 1: radios count from STOP1 as 0.
    dlg->itemAs<QRadioButton>(CTransmitDlg::IDC_STOP2)->click();
    EXPECT_EQ(dlg->m_nStop, 1);
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_STOP_PICTURE), 276);

    // The reverse clamp hides every stop control and clears the change-stop check.
    dlg->itemAs<QRadioButton>(CTransmitDlg::IDC_REVERSE_CLAMP)->click();
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_CLAMP_PICTURE), 282);
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_STOP_PICTURE), 307);
    for (int id : {CTransmitDlg::IDC_STOP1, CTransmitDlg::IDC_STOP2, CTransmitDlg::IDC_STOP3, CTransmitDlg::IDC_STOP4,
                   CTransmitDlg::IDC_STOP5, CTransmitDlg::IDC_STOP1_LABEL, CTransmitDlg::IDC_STOP5_LABEL,
                   CTransmitDlg::IDC_CHANGE_STOP})
        EXPECT_FALSE(dlg->IsItemShown(id)) << id;
    EXPECT_FALSE(dlg->IsChecked(CTransmitDlg::IDC_CHANGE_STOP));

    // Back to the top clamp: the change-stop check returns, still unchecked, so only the current
    // stop shows.
    dlg->itemAs<QRadioButton>(CTransmitDlg::IDC_TOP_CLAMP)->click();
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_CLAMP_PICTURE), 209);
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_STOP_PICTURE), 276);
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_CHANGE_STOP));
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_STOP2)); // the current stop
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_STOP3));

    // The stop moved away from the one it opened with: the key remembers it.
    int viseClamp = -1, viseStop = -1;
    AnswerSubDialogs(IDOK, [&](Dialog& d) {
        viseClamp = dynamic_cast<CViseChangeDlg&>(d).m_nClamp;
        viseStop = dynamic_cast<CViseChangeDlg&>(d).m_nStopPosition;
    });
    dlg->SendCommand(IDOK);
    // Top clamp is 0 and stop index 1 goes to the instruction.
    EXPECT_EQ(viseClamp, 0);
    EXPECT_EQ(viseStop, 1);
    EXPECT_EQ(dlg->m_bKeyChanged, 1);
}

TEST_F(TransmitDlgTest, AuxiliaryClampOfAFlatKey)
{
    auto key = MakeKey(CKey::TypeBitSingle, 0);
    // Clamp choice 1 turns the auxiliary clamp on at opening.
    key->m_nClampChoice = 1;
    auto dlg = Open(*key);
    EXPECT_EQ(dlg->m_bAuxClamp, 1);
    EXPECT_FALSE(dlg->IsItemShown(CTransmitDlg::IDC_AUX_CLAMP));
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDlg::IDC_CLAMP_PICTURE), 319);
    QWidget* picture = dlg->item(CTransmitDlg::IDC_CLAMP_PICTURE);
    // A click on the clamp picture opens the clamp's property dialog.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, picture->geometry().center());
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CSingleBitVisePropertyDlg"});
    // A click away from the picture opens nothing.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(runner.classNames.size(), 1u);

    auto plain = MakeKey(CKey::TypeBitSingle, 0);
    auto plainDlg = Open(*plain);
    EXPECT_EQ(plainDlg->m_bAuxClamp, 0);
    EXPECT_EQ(ShownPicture(*plainDlg, CTransmitDlg::IDC_CLAMP_PICTURE), 209);
    // Without the auxiliary clamp the picture opens nothing.
    QTest::mouseClick(plainDlg.get(), Qt::LeftButton, {},
                      plainDlg->item(CTransmitDlg::IDC_CLAMP_PICTURE)->geometry().center());
    EXPECT_EQ(runner.classNames.size(), 1u);
}

TEST_F(TransmitDlgTest, MaterialPresets)
{
    WriteMatIni("[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\n");
    // Preset 1 selects the second section, Steel.
    Store("Preset", 1);
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    auto dlg = Open(*key);
    EXPECT_EQ(Items(*dlg, CTransmitDlg::IDC_MATERIAL),
              (QStringList{"Brass", "Steel", "----------", "Show Option", "Edit..."}));
    // Counts only the sections, not the three fixed entries.
    EXPECT_EQ(dlg->m_nMaterialCount, 2);
    // Steel has no keys: the selection's defaults.
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_MATERIAL), "Steel");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_PITCH), "0.75 mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_SPEED), "3.High");
    for (int id : {CTransmitDlg::IDC_PITCH_LABEL, CTransmitDlg::IDC_PITCH, CTransmitDlg::IDC_SPEED_LABEL,
                   CTransmitDlg::IDC_SPEED})
        EXPECT_FALSE(dlg->IsItemEnabled(id)) << id;

    // Brass's Speed=2 shows as "2.Normal": preset speeds count from 1, entries from 0.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 0);
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_PITCH), "0.5 mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_SPEED), "2.Normal");
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 2); // the separator: back to the previous choice
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_MATERIAL), "Brass");
    // Index 3, "Show Option", makes pitch and speed editable.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 3);
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDlg::IDC_PITCH));
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDlg::IDC_SPEED));
    // Back to Steel: locked again.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 1);
    EXPECT_FALSE(dlg->IsItemEnabled(CTransmitDlg::IDC_PITCH));

    // OK cuts with the second entry's own defaults; the profile keeps what was shown.
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(dlg->m_strPitch, "0.5");
    EXPECT_EQ(dlg->m_nSpeed, 1);
    EXPECT_EQ(Stored("PITCH_MM"), "0.75 mm");
    EXPECT_EQ(Stored("SPEED"), "2");
    EXPECT_EQ(Stored("Preset"), "1");

    // A preset at the count or beyond selects the first entry.
    Store("Preset", 2);
    auto again = Open(*key);
    EXPECT_EQ(ComboText(*again, CTransmitDlg::IDC_MATERIAL), "Brass");
}

TEST_F(TransmitDlgTest, PresetsOutsideTheRangesAreMended)
{
    // Bad has a negative pitch and speed 0, Fast speed 5, and Worse a negative pitch with speed 3.
    WriteMatIni("[Bad]\nPitch=-0.5\nSpeed=0\n[Fast]\nPitch=0.75\nSpeed=5\n[Worse]\nPitch=-1\nSpeed=3\n");
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    auto dlg = Open(*key);
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_MATERIAL), "Bad");
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDlg::IDC_SPEED)->currentIndex(),
              -1); // speed 0 is no entry: nothing selected
    // Index 1 selects Fast.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 1);
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDlg::IDC_SPEED)->currentIndex(),
              -1); // nor is 5, which is not the highest
    // Speed 5 opens no end mill warning.
    EXPECT_TRUE(runner.classNames.empty());
    // Back to Bad before OK.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 0);
    dlg->SendCommand(IDOK);
    // Neither the shown nor the re-read negative pitch reaches the cut or the
    // profile; without a speed the cut goes at the normal one, not "VS0;".
    EXPECT_EQ(dlg->m_strPitch, "0.5");
    EXPECT_EQ(dlg->m_nSpeed, 1);
    EXPECT_EQ(Stored("PITCH_MM"), "0.5");
    EXPECT_EQ(Stored("SPEED"), "1");

    // Preset 2 opens on the third section, Worse.
    Store("Preset", 2);
    auto third = Open(*key);
    EXPECT_EQ(ComboText(*third, CTransmitDlg::IDC_MATERIAL), "Worse");
    third->SendCommand(IDOK);
    EXPECT_EQ(third->m_strPitch, "0.5");
    EXPECT_EQ(Stored("PITCH_MM"), "0.5");
    // Worse's Speed=3 is index 2.
    EXPECT_EQ(third->m_nSpeed, 2);
}

TEST_F(TransmitDlgTest, EditOpensMatIniAndSaysWhenTheFolderIsNotWritable)
{
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    auto dlg = Open(*key);
    // Index 2 is "Edit..." in the list without presets.
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 2);
    EXPECT_TRUE(QFile::exists(MatIni()));
    EXPECT_EQ(launcher.opened, std::vector<QString>{MatIni()});
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDlg::IDC_MATERIAL)->currentIndex(), 1); // the previous choice
    EXPECT_FALSE(dlg->IsItemEnabled(CTransmitDlg::IDC_PITCH));
    WriteMatIni("[Typed]\n");
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 2);
    EXPECT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(Items(*dlg, CTransmitDlg::IDC_MATERIAL).size(), 3); // read again only at the next opening
    QFile f(MatIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Typed]\n"); // created once
    EXPECT_TRUE(prompter.shown.empty());

    // A program folder nobody can write to, even the super-user: a file in its place.
    QFile blocker(dir.filePath("program"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The program folder now points at that file.
    ProgramFolderScope lockedFolder(dir.filePath("program"));
    CTransmitDlg locked;
    locked.m_pKey = key.get();
    locked.show();
    Choose(locked, CTransmitDlg::IDC_MATERIAL, 2);
    // One message, naming the full path that could not be written.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("not writable"));
    EXPECT_TRUE(prompter.shown[0].text.contains(dir.filePath("program/mat.ini")));
    // Nothing is opened when the file could not be made.
    EXPECT_EQ(launcher.opened.size(), 2u);
    // The selection returns to the previous entry here as well.
    EXPECT_EQ(locked.itemAs<QComboBox>(CTransmitDlg::IDC_MATERIAL)->currentIndex(), 1);
}

TEST_F(TransmitDlgTest, TheHighestSpeedAsksByEveryRoute)
{
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    // Every end mill warning is cancelled, which drops the speed to "3.High".
    AnswerSubDialogs(IDCANCEL);

    // Restored (no presets): the stored speed asks once the dialog shows.
    Store("SPEED", 3);
    auto restored = Open(*key);
    // No warning before the timer fires.
    EXPECT_TRUE(runner.classNames.empty());
    ASSERT_TRUE(restored->HasTimer(2));
    restored->DeliverTimer(2);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CWarnEndmillDlg"});
    EXPECT_EQ(ComboText(*restored, CTransmitDlg::IDC_SPEED), "3.High");
    EXPECT_FALSE(restored->HasTimer(2));

    // From a preset, chosen while open or restored with the dialog.
    WriteMatIni("[Soft]\nPitch=0.5\nSpeed=2\n[Fast]\nPitch=0.75\nSpeed=4\n");
    auto chosen = Open(*key);
    EXPECT_EQ(ComboText(*chosen, CTransmitDlg::IDC_MATERIAL), "Soft");
    EXPECT_FALSE(chosen->HasTimer(2));
    // Choosing Fast, speed 4, asks at once.
    Choose(*chosen, CTransmitDlg::IDC_MATERIAL, 1);
    EXPECT_EQ(runner.classNames.size(), 2u);
    EXPECT_EQ(ComboText(*chosen, CTransmitDlg::IDC_SPEED), "3.High");
    // Preset 1 restores Fast with the dialog; the stored speed 0 is not used.
    Store("Preset", 1);
    Store("SPEED", 0);
    auto preset = Open(*key);
    EXPECT_EQ(ComboText(*preset, CTransmitDlg::IDC_MATERIAL), "Fast");
    // The restored preset also asks only on timer 2.
    preset->DeliverTimer(2);
    EXPECT_EQ(runner.classNames.size(), 3u);
    EXPECT_EQ(ComboText(*preset, CTransmitDlg::IDC_SPEED), "3.High");

    // Typed: the list's keyboard search takes "4.Highest" on the key 4.
    Choose(*preset, CTransmitDlg::IDC_MATERIAL, 3); // "Show Option"
    auto* speed = preset->itemAs<QComboBox>(CTransmitDlg::IDC_SPEED);
    // The key presses go to the focused widget.
    speed->setFocus();
    // This warning is accepted, so "4.Highest" stays.
    AnswerSubDialogs(IDOK);
    QTest::keyClicks(speed, "4");
    EXPECT_EQ(runner.classNames.size(), 4u);
    EXPECT_EQ(ComboText(*preset, CTransmitDlg::IDC_SPEED), "4.Highest");
    // Clicks the OK button rather than sending the command.
    test::ClickButton(*preset, IDOK);
    // Index 3 is stored.
    EXPECT_EQ(Stored("SPEED"), "3");
}

TEST_F(TransmitDlgTest, HighestSpeedAsksFirst)
{
    auto key = MakeKey(CKey::TypeBitDouble, 0);
    auto dlg = Open(*key);
    QString caption;
    // Records the warning's window title.
    AnswerSubDialogs(IDCANCEL, [&](Dialog& d) { caption = d.windowTitle(); });
    // Index 3 is "4.Highest"; with Cancel, the speed drops to "3.High", index 2.
    Choose(*dlg, CTransmitDlg::IDC_SPEED, 3);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CWarnEndmillDlg"});
    EXPECT_EQ(caption, "Tool Warning");
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_SPEED), "3.High");
    EXPECT_EQ(dlg->m_nSpeed, 2);
    AnswerSubDialogs(IDOK);
    // With OK the highest speed stays.
    Choose(*dlg, CTransmitDlg::IDC_SPEED, 3);
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_SPEED), "4.Highest");
    // A lower speed asks nothing: the count stays 2.
    Choose(*dlg, CTransmitDlg::IDC_SPEED, 1);
    EXPECT_EQ(runner.classNames.size(), 2u);
}

TEST_F(TransmitDlgTest, OkCleansUpPitchAndPasses)
{
    Store("PITCH_MM", "0.75 mm");
    // The route type shows the depth-pass list.
    auto key = MakeKey(CKey::TypeLaserRoute, 1);
    auto dlg = Open(*key);
    EXPECT_TRUE(dlg->IsItemShown(CTransmitDlg::IDC_DEPTH_PASS));
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_DEPTH_PASS), "2"); // Z_PITCH reads 1 when missing
    // Index 0 sets m_nDepthPass 0, but the profile gets 1, so the next opening shows "2" again.
    Choose(*dlg, CTransmitDlg::IDC_DEPTH_PASS, 0);
    // "Single Cut" cuts with 10.0 mm and leaves the stored pitch alone.
    dlg->itemAs<QComboBox>(CTransmitDlg::IDC_PITCH)->setCurrentIndex(3);
    EXPECT_EQ(ComboText(*dlg, CTransmitDlg::IDC_PITCH), "Single Cut");
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->m_strPitch, "10.0 mm");
    EXPECT_EQ(Stored("PITCH_MM"), "0.75 mm");
    EXPECT_EQ(Stored("Z_PITCH"), "1"); // at least 1
    EXPECT_EQ(dlg->m_nDepthPass, 0);

    auto again = Open(*key);
    EXPECT_EQ(ComboText(*again, CTransmitDlg::IDC_DEPTH_PASS), "2");
    // "1.25" is cut and stored as "0.5".
    again->itemAs<QComboBox>(CTransmitDlg::IDC_PITCH)->setEditText("1.25");
    again->SendCommand(IDOK);
    EXPECT_EQ(again->m_strPitch, "0.5");
    EXPECT_EQ(Stored("PITCH_MM"), "0.5");

    // A negative step is refused, not quietly replaced.
    auto negative = Open(*key);
    negative->itemAs<QComboBox>(CTransmitDlg::IDC_PITCH)->setEditText("-0.75 mm");
    // Reset so that a refused OK shows as result 0.
    negative->setResult(0);
    negative->SendCommand(IDOK);
    EXPECT_EQ(negative->result(), 0);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "Enter a number from 0 to 42949672.94 mm.");
    EXPECT_EQ(Stored("PITCH_MM"), "0.5");
}

TEST_F(TransmitDlgTest, CutterTooLargeKeepsTheDialogOpen)
{
    SmallCutterKey key;
    // Flat double-sided type; the cut positions come from the class constructor.
    key.m_nType = CKey::TypeBitDouble;
    CTransmitDlg dlg;
    dlg.m_pKey = &key;
    dlg.show();
    // A refused OK leaves the result at 0.
    dlg.setResult(0);
    dlg.SendCommand(IDOK);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The message names the cutter and the largest of the list that fits.
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("The 2 mm cutter cannot cut the key")))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("Choose the 1.5 mm cutter")))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(dlg.isVisible());
    // A refused OK stores nothing.
    EXPECT_EQ(Stored("EndMillDiameter"), "<none>");
    EXPECT_TRUE(runner.classNames.empty());
    dlg.itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->hidePopup();
    // Index 1 is the 1.5 mm entry, as the stored value confirms.
    dlg.itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->setCurrentIndex(1);
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("EndMillDiameter"), "1.5mm");
}

TEST_F(TransmitDlgTest, CancelInTheClampingInstructionKeepsTheStoredOptions)
{
    auto key = MakeKey(CKey::TypeLaserInside, 0);
    auto dlg = Open(*key);
    Choose(*dlg, CTransmitDlg::IDC_SPEED, 0);
    // Cancel in the instruction cancels this dialog too, yet the options were already stored.
    AnswerSubDialogs(IDCANCEL);
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_EQ(Stored("SPEED"), "0");

    auto cancelled = Open(*key);
    // Cancel on the dialog itself leaves the stored "0".
    Choose(*cancelled, CTransmitDlg::IDC_SPEED, 2);
    cancelled->SendCommand(IDCANCEL);
    EXPECT_EQ(Stored("SPEED"), "0");
}

// ---- models 0 and 1 ------------------------------------------------------

namespace {

class TransmitForK2Test : public TransmitDlgTest {
protected:
    // Laser means any type but the two flat ones; only laser keys get a depth string.
    std::unique_ptr<CTransmitForK2Dlg> OpenK2(CKey& key, int initialPosition)
    {
        auto dlg = std::make_unique<CTransmitForK2Dlg>();
        dlg->m_pKey = &key;
        dlg->m_nInitialPosition = initialPosition;
        dlg->m_bLaser = key.m_nType != CKey::TypeBitDouble && key.m_nType != CKey::TypeBitSingle;
        dlg->m_strDepth = dlg->m_bLaser ? QStringLiteral("1.27mm") : QString();
        dlg->show();
        return dlg;
    }
};

} // namespace

TEST_F(TransmitForK2Test, OpensFromItsTemplateAndRoundTripsThroughTheProfile)
{
    // Stored 2 shows as "3": the list shows the stored value plus one.
    Store("DEPTH_PITCH", 2);
    Store("SPEED", 1);
    Store("PITCH_MM", "1.25 mm");
    Store("EndMillDiameter", "2.4mm");
    // Opens on the bottom clamp.
    Store("BottomViseSelected", 1);
    auto key = MakeKey(CKey::TypeLaserSingle, 1);
    auto dlg = OpenK2(*key, 1);
    EXPECT_EQ(dlg->windowTitle(), "Dialog");
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_DEPTH_PASS), "3");
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_PITCH), "1.25 mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_SPEED), "2.Normal");
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_CUTTER), "2.4mm");
    EXPECT_EQ(dlg->ItemText(CTransmitForK2Dlg::IDC_DEPTH), "1.27mm");
    EXPECT_TRUE(dlg->IsChecked(CTransmitForK2Dlg::IDC_BOTTOM_CLAMP));
    EXPECT_EQ(ShownPicture(*dlg, CTransmitForK2Dlg::IDC_CLAMP_PICTURE), 282);
    EXPECT_EQ(ShownPicture(*dlg, CTransmitForK2Dlg::IDC_STOP_PICTURE), 210);
    EXPECT_TRUE(dlg->IsChecked(CTransmitForK2Dlg::IDC_STOP1));
    for (int id : {CTransmitForK2Dlg::IDC_STOP2, CTransmitForK2Dlg::IDC_STOP3, CTransmitForK2Dlg::IDC_STOP4,
                   CTransmitForK2Dlg::IDC_CHANGE_STOP})
        EXPECT_FALSE(dlg->IsItemShown(id)) << id;
    EXPECT_FALSE(dlg->HasTimer(1));
    Spin(*dlg, CTransmitForK2Dlg::IDC_DEPTH_SPIN)->Press(+1);
    EXPECT_EQ(dlg->ItemText(CTransmitForK2Dlg::IDC_DEPTH), "1.37mm");

    int viseStop = -1;
    AnswerSubDialogs(IDCANCEL, [&](Dialog& d) { viseStop = dynamic_cast<CViseChangeDlg&>(d).m_nStopPosition; });
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->result(), IDOK); // the clamping instruction's answer does not count
    // Bottom clamp with stop 1 sends stop position 4 to the instruction.
    EXPECT_EQ(viseStop, 4);
    EXPECT_EQ(dlg->m_strDepth, "1.37mm");
    EXPECT_EQ(Stored("DEPTH_PITCH"), "2");
    EXPECT_EQ(Stored("SPEED"), "1");
    EXPECT_EQ(Stored("PITCH_MM"), "1.25 mm");
    EXPECT_EQ(Stored("EndMillDiameter"), "2.4mm");
    EXPECT_EQ(Stored("BottomViseSelected"), "1");

    // The same key on the top clamp.
    auto top = OpenK2(*key, 1);
    top->itemAs<QRadioButton>(CTransmitForK2Dlg::IDC_TOP_CLAMP)->click();
    EXPECT_EQ(ShownPicture(*top, CTransmitForK2Dlg::IDC_CLAMP_PICTURE), 209);
    EXPECT_EQ(ShownPicture(*top, CTransmitForK2Dlg::IDC_STOP_PICTURE), 150);
    EXPECT_TRUE(top->IsChecked(CTransmitForK2Dlg::IDC_STOP2));
    top->SendCommand(IDOK);
    // The top clamp is stored as 0.
    EXPECT_EQ(Stored("BottomViseSelected"), "0");
    EXPECT_EQ(runner.classNames.size(), 1u); // top clamp, stop 1: no instruction
}

TEST_F(TransmitForK2Test, TheFarStopOfAFlatKey)
{
    auto key = MakeKey(CKey::TypeBitDouble, 1);
    // Initial position 3 on a flat key: the far stop, with a message on timer 1.
    auto dlg = OpenK2(*key, 3);
    EXPECT_TRUE(dlg->HasTimer(1));
    dlg->DeliverTimer(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, LoadString(145));
    // A flat key has no bottom clamp and no depth edit.
    EXPECT_FALSE(dlg->IsItemShown(CTransmitForK2Dlg::IDC_BOTTOM_CLAMP));
    EXPECT_FALSE(dlg->IsItemShown(CTransmitForK2Dlg::IDC_DEPTH));
    EXPECT_EQ(ShownPicture(*dlg, CTransmitForK2Dlg::IDC_STOP_PICTURE), 152);
    for (int id : {CTransmitForK2Dlg::IDC_STOP1, CTransmitForK2Dlg::IDC_STOP2, CTransmitForK2Dlg::IDC_STOP3})
        EXPECT_FALSE(dlg->IsItemShown(id)) << id;
    EXPECT_TRUE(dlg->IsItemShown(CTransmitForK2Dlg::IDC_STOP4));
    // Checking shows stops 2 to 4, never stop 1.
    dlg->itemAs<QCheckBox>(CTransmitForK2Dlg::IDC_CHANGE_STOP)->click();
    for (int id : {CTransmitForK2Dlg::IDC_STOP2, CTransmitForK2Dlg::IDC_STOP3, CTransmitForK2Dlg::IDC_STOP4})
        EXPECT_TRUE(dlg->IsItemShown(id)) << id;
    EXPECT_FALSE(dlg->IsItemShown(CTransmitForK2Dlg::IDC_STOP1));
    // STOP3 is stop index 2, which goes to the instruction.
    dlg->itemAs<QRadioButton>(CTransmitForK2Dlg::IDC_STOP3)->click();
    EXPECT_EQ(ShownPicture(*dlg, CTransmitForK2Dlg::IDC_STOP_PICTURE), 151);

    int viseStop = -1;
    AnswerSubDialogs(IDOK, [&](Dialog& d) { viseStop = dynamic_cast<CViseChangeDlg&>(d).m_nStopPosition; });
    dlg->SendCommand(IDOK);
    EXPECT_EQ(viseStop, 2);
    EXPECT_EQ(Stored("BottomViseSelected"), "<none>"); // flat keys have only the top clamp
}

TEST_F(TransmitForK2Test, PitchAndFixedPasses)
{
    Store("PITCH_MM", "0.4 mm");
    // Stored 4 would show "5"; the fixed pass below overrides it.
    Store("DEPTH_PITCH", 4);
    auto key = MakeKey(CKey::TypeLaserRoute, 0);
    auto dlg = std::make_unique<CTransmitForK2Dlg>();
    dlg->m_pKey = key.get();
    dlg->m_bLaser = 1;
    // A fixed pass of 1 shows "2" and leaves DEPTH_PITCH as stored.
    dlg->m_bFixedDepthPass = 1;
    dlg->m_nDepthPass = 1;
    dlg->m_strDepth = QStringLiteral("1.27mm");
    dlg->show();
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_DEPTH_PASS), "2");
    // Index 6 is the single cut in this longer list.
    dlg->itemAs<QComboBox>(CTransmitForK2Dlg::IDC_PITCH)->setCurrentIndex(6);
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->m_strPitch, "10.0 mm");
    EXPECT_EQ(Stored("PITCH_MM"), "0.4 mm");
    EXPECT_EQ(Stored("DEPTH_PITCH"), "4");

    auto negative = OpenK2(*key, 0);
    // Not fixed: the stored 4 shows as "5".
    EXPECT_EQ(ComboText(*negative, CTransmitForK2Dlg::IDC_DEPTH_PASS), "5");
    negative->itemAs<QComboBox>(CTransmitForK2Dlg::IDC_PITCH)->setEditText("-0.4");
    // Reset so that a refused OK shows as result 0.
    negative->setResult(0);
    negative->SendCommand(IDOK);
    EXPECT_EQ(negative->result(), 0);
    EXPECT_EQ(prompter.shown.back().text, "Enter a number from 0 to 42949672.94 mm.");
    EXPECT_EQ(Stored("PITCH_MM"), "0.4 mm");
}

TEST_F(TransmitForK2Test, ARestoredHighestSpeedAsksOnceShown)
{
    Store("SPEED", 3);
    auto key = MakeKey(CKey::TypeBitDouble, 0);
    AnswerSubDialogs(IDCANCEL);
    auto dlg = OpenK2(*key, 0);
    ASSERT_TRUE(dlg->HasTimer(2));
    // The stored highest speed asks only once the timer fires.
    dlg->DeliverTimer(2);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CWarnEndmillDlg"});
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_SPEED), "3.High");
}

TEST_F(TransmitForK2Test, HighestSpeedAsksFirst)
{
    auto key = MakeKey(CKey::TypeBitDouble, 0);
    auto dlg = OpenK2(*key, 0);
    AnswerSubDialogs(IDCANCEL);
    // Index 3 asks first; Cancel leaves "3.High".
    Choose(*dlg, CTransmitForK2Dlg::IDC_SPEED, 3);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CWarnEndmillDlg"});
    EXPECT_EQ(ComboText(*dlg, CTransmitForK2Dlg::IDC_SPEED), "3.High");
}

namespace {

// What OK kept of the typed lengths: the stored cutter and pitch, and the
// key's depth and tip opening.
QString KeptLengths(const CKey& key)
{
    const Profile& p = Profile::App();
    // "%g" drops trailing zeros, so 1.27 reads "1.27" and 2.5 reads "2.5"; "-" marks a missing
    // key.
    return p.GetString("MACHINING", "EndMillDiameter", "-") + " | " + p.GetString("MACHINING", "PITCH_MM", "-") +
           " | " + CFormat("%g", key.m_dCuttingDepth) + " | " + CFormat("%g", key.m_dTipOpening);
}

} // namespace

TEST_F(TransmitDlgTest, TypedLengthsAreReadInFullOrRefused)
{
    // A laser key with a tip opening (type 3): cutter, pitch, depth and opening typed.
    std::unique_ptr<CKey> key;
    // Each row types into one control. A comma counts as a decimal point; exponents and words are
    // refused as not a number. The depth has its own range message, and the tip opening refuses
    // "-0,1" as out of range.
    test::RunLengthTable(
        prompter,
        {
            {CTransmitDlg::IDC_CUTTER, "2,5mm", "2.5mm | 0.75 mm | 1.27 | 0.4"},
            {CTransmitDlg::IDC_CUTTER, "2E0mm", test::kNotANumber},
            {CTransmitDlg::IDC_CUTTER, "-2mm", test::kSizeRange},
            {CTransmitDlg::IDC_CUTTER, "99999999999", test::kSizeRange},
            {CTransmitDlg::IDC_CUTTER, "two", test::kNotANumber},
            {CTransmitDlg::IDC_PITCH, "0,5 mm", "2.0mm | 0.5 mm | 1.27 | 0.4"},
            {CTransmitDlg::IDC_PITCH, "5e-1", test::kNotANumber},
            {CTransmitDlg::IDC_PITCH, "-0.5", test::kSizeRange},
            {CTransmitDlg::IDC_PITCH, "99999999999 mm", test::kSizeRange},
            {CTransmitDlg::IDC_PITCH, "fine", test::kNotANumber},
            {CTransmitDlg::IDC_DEPTH, "1,35mm", "2.0mm | 0.75 mm | 1.35 | 0.4"},
            {CTransmitDlg::IDC_DEPTH, "1.3e0", test::kNotANumber},
            {CTransmitDlg::IDC_DEPTH, "-1", test::kDepthRange},
            {CTransmitDlg::IDC_DEPTH, "10737418.24", test::kDepthRange},
            {CTransmitDlg::IDC_DEPTH, "deep", test::kNotANumber},
            {CTransmitDlg::IDC_TIP_OPENING, "2,5", "2.0mm | 0.75 mm | 1.27 | 2.5"},
            {CTransmitDlg::IDC_TIP_OPENING, "-0,1", test::kSizeRange},
            {CTransmitDlg::IDC_TIP_OPENING, "1e1", test::kNotANumber},
            {CTransmitDlg::IDC_TIP_OPENING, "99999999999", test::kSizeRange},
            {CTransmitDlg::IDC_TIP_OPENING, "?", test::kNotANumber},
        },
        [&](const test::LengthRow&) {
            // A fresh profile file and key per row, so no row sees an earlier row's stores or
            // depth.
            Profile::UseFile(dir.filePath(QStringLiteral("lengths%1.ini").arg(++m_opened)));
            key = MakeKey(CKey::TypeLaserSingle, 0);
            auto dlg = Open(*key);
            Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 1); // "Show Option": the pitch is typed
            return dlg;
        },
        [&](Dialog&, const test::LengthRow&) { return KeptLengths(*key); });
    // "Single Cut" is an entry of the list, not a length.
    key = MakeKey(CKey::TypeLaserSingle, 0);
    auto dlg = Open(*key);
    Choose(*dlg, CTransmitDlg::IDC_MATERIAL, 1);
    Choose(*dlg, CTransmitDlg::IDC_PITCH, 3);
    test::ClickButton(*dlg, IDOK);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(dlg->m_strPitch, "10.0 mm");
}

TEST_F(TransmitForK2Test, TypedLengthsAreReadInFullOrRefused)
{
    std::unique_ptr<CKey> key;
    // As above for the older models; their depth is kept as a string in m_strDepth.
    test::RunLengthTable(
        prompter,
        {
            {CTransmitForK2Dlg::IDC_CUTTER, "1,5 mm", "1.5 mm | 0.75 mm | 1.27mm"},
            {CTransmitForK2Dlg::IDC_CUTTER, "1.5e0", test::kNotANumber},
            {CTransmitForK2Dlg::IDC_CUTTER, "-1.5", test::kSizeRange},
            {CTransmitForK2Dlg::IDC_CUTTER, "42949672.95", test::kSizeRange},
            {CTransmitForK2Dlg::IDC_CUTTER, "small", test::kNotANumber},
            {CTransmitForK2Dlg::IDC_PITCH, "1,25", "2.0mm | 1.25 | 1.27mm"}, // this list goes above 1 mm
            {CTransmitForK2Dlg::IDC_PITCH, "1.25e0", test::kNotANumber},
            {CTransmitForK2Dlg::IDC_PITCH, "-0.2", test::kSizeRange},
            {CTransmitForK2Dlg::IDC_PITCH, "99999999999", test::kSizeRange},
            {CTransmitForK2Dlg::IDC_PITCH, "coarse", test::kNotANumber},
            {CTransmitForK2Dlg::IDC_DEPTH, "1,4mm", "2.0mm | 0.75 mm | 1.4mm"},
            {CTransmitForK2Dlg::IDC_DEPTH, "1.4E0", test::kNotANumber},
            {CTransmitForK2Dlg::IDC_DEPTH, "-1.4", test::kDepthRange},
            {CTransmitForK2Dlg::IDC_DEPTH, "99999999999", test::kDepthRange},
            {CTransmitForK2Dlg::IDC_DEPTH, "x", test::kNotANumber},
        },
        [&](const test::LengthRow&) {
            // A fresh profile file per row.
            Profile::UseFile(dir.filePath(QStringLiteral("k2lengths%1.ini").arg(++m_opened)));
            key = MakeKey(CKey::TypeLaserInside, 0);
            return OpenK2(*key, 0);
        },
        [this](Dialog& d, const test::LengthRow&) {
            // The factory above always returns a CTransmitForK2Dlg, so the cast holds.
            auto& dlg = static_cast<CTransmitForK2Dlg&>(d);
            return Stored("EndMillDiameter") + " | " + Stored("PITCH_MM") + " | " + dlg.m_strDepth;
        });
}

// A flat key whose deep cut is a floor 0.97 mm wide between 45 degree
// flanks 1 mm high: a cutter wedged between the flanks keeps its centre
// 2 R sin(45 deg) - 0.485 mm above the floor, 0.012 mm more than its radius
// for the 2.4 mm cutter (within a machine step) and 0.033 mm for the 2.5 mm
// one; the 2.5 mm cutter is refused at OK with the cut and the 2.4 mm cutter
// named, and the 2.4 mm cutter is taken.
TEST_F(TransmitDlgTest, CutterThatWouldCutIntoAWallIsRefusedWithTheLargestThatFits)
{
    auto key = CKey::CreateKeyOfType(CKey::TypeBitDouble);
    key->m_strName = QStringLiteral("V45");
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    // Depths 7.5 and 6.5 differ by the 1 mm flank height.
    key->m_nDepthCount = 2;
    key->m_dDepthA[0] = key->m_dDepthB[0] = 7.5;
    key->m_dDepthA[1] = key->m_dDepthB[1] = 6.5;
    key->m_nCutCount = 3;
    // Centres 2.985 mm apart: half of 3.0, plus half of 0.97, plus the 1 mm run of a 45 degree
    // flank, or 1.5 + 0.485 + 1.0.
    const double at[] = {3.0, 5.985, 8.97}, width[] = {3.0, 0.97, 3.0}, bitting[] = {1, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        key->m_dPositionA[i] = key->m_dPositionB[i] = at[i];
        key->m_dWidthA[i] = key->m_dWidthB[i] = width[i];
        key->m_dBittingA[i] = key->m_dBittingB[i] = bitting[i];
    }
    key->m_dTipDistance = 5.0;
    Store("PITCH_MM", "0.75 mm");
    // Stored 2.5mm, so the first OK is refused.
    Store("EndMillDiameter", "2.5mm");
    CTransmitDlg dlg;
    dlg.m_pKey = key.get();
    dlg.show();
    // A refused OK leaves the result at 0.
    dlg.setResult(0);
    dlg.SendCommand(IDOK);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const QString text = prompter.shown[0].text;
    EXPECT_EQ(text, QStringLiteral("The 2.5 mm cutter cannot cut the key V45 within its walls; the narrowest place is "
                                   "at cut A2.\r\nChoose the 2.4 mm cutter, the largest that fits. Nothing was sent."));
    EXPECT_TRUE(dlg.isVisible());
    // The refused cutter stays stored as it was.
    EXPECT_EQ(Stored("EndMillDiameter"), "2.5mm");

    // Saves images only when the variable is set; the checks do not depend on it.
    if (const QString shots = qEnvironmentVariable("VM_SCREENSHOTS"); !shots.isEmpty()) {
        // The box as the program's prompter shows it.
        QMessageBox box(&dlg);
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("velmor5"));
        box.setText(text);
        box.show();
        box.grab().save(shots + QStringLiteral("/cutter_refused.png"));
        dlg.grab().save(shots + QStringLiteral("/cut_options.png"));
    }

    dlg.itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->hidePopup();
    dlg.itemAs<QComboBox>(CTransmitDlg::IDC_CUTTER)->setCurrentIndex(3);  // "2.4mm"
    dlg.SendCommand(IDOK);
    // Still one message: the 2.4 mm cutter passes.
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("EndMillDiameter"), "2.4mm");
}
