#include "keymodel/keydimple.h"
#include "keymodel/keytubular.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/dimplecut.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "machine/dialogs/transmitdimpledlg.h"
#include "machine/dialogs/transmittubulardlg.h"
#include "machine/jobs/cutdatacommand.h"
#include "platform/edition.h"
#include "tests/machine/dialogs/dialogfixture.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vm;

namespace {

// One row of one round dimple, 10 mm along the blade and 1 mm off its
// centre line, 2.4 mm across at its single depth 1.0 of a 2 mm blade.
std::unique_ptr<CKeyDimple> OneDimpleKey(int alignment)
{
    auto key = std::make_unique<CKeyDimple>();
    key->m_nAlignment = alignment;
    key->m_dBladeWidth = 9.0;
    key->m_dThickness = 2.0;
    key->m_nRowCount = 1;
    key->m_dRowY[0] = 5.5;
    key->m_nDimpleCount[0] = 1;
    key->m_dDimplePos[0][0] = 10.0;
    key->m_dDimpleDiameter[0][0] = 2.4;
    key->m_nRowDepthCount[0] = 1;
    key->m_dRowDepth[0][0] = 1.0;
    key->m_dDimpleBitting[0][0] = 1;
    return key;
}

// One pin at 0 degrees, 1.0 mm deep; its notch is as wide as the groove.
std::unique_ptr<CKeyTubular> OnePinKey(double groove = 1.0)
{
    auto key = std::make_unique<CKeyTubular>();
    key->m_dBladeWidth = 9.8;
    key->m_dThickness = 1.0;
    key->m_dCuttingDepth = 0.9;
    key->m_dGrooveWidth = groove;
    key->m_nCutCount = 1;
    key->m_dPositionA[0] = 0.0;
    key->m_nDepthCount = 1;
    key->m_dDepthA[0] = 1.0;
    key->m_szDepthLabels[0] = u'1';
    key->m_dBittingA[0] = 1;
    return key;
}

DimpleJobOptions Options(int speed, bool sensed, const char* cutter = "1.4mm")
{
    DimpleJobOptions o;
    o.speedIndex = speed;
    o.pitch = QStringLiteral("0.5 mm");
    o.cutter = QString::fromLatin1(cutter);
    o.autoSense = sensed;
    return o;
}

} // namespace

TEST(DimpleJob, NotSensedShoulderAlignedWholeText)
{
    auto key = OneDimpleKey(0);
    // X0 = 39 x 50 = 1950 and X factor -1; the path's own steps round as
    // the machine interface rounds (-499.5 toward zero is -499).
    const QString dimpleLevel = "VS1;PR;PD0,0;!DL250;VS2;PR;PD-25,0;CI-25;PR;PD25,0;";
    const QString expected = "!VE6;IN;!BP1;!XY0;"
                             "!ZC7000;!PZ-7000;PU1450,50;!SR1;!ZC800;"
                             "!WT0;VS2;!VZ1;!ZR-300;"
                             "PA;PU1451,50;"
                             "!PZ-299;" + dimpleLevel + "!PZ-199;" + dimpleLevel +
                             "PU;!VO;!BP1;\r\n";
    EXPECT_EQ(BuildDimpleJob(*key, Options(1, false), DimpleJobOrigins{}), expected);
}

TEST(DimpleJob, SensedTipAlignedWholeText)
{
    auto key = OneDimpleKey(1);
    const QString data = vm::BuildCutDataCommand(*key, 0, true);
    ASSERT_TRUE(data.startsWith("!SB6,")) << data.toStdString();
    // X0 = 12 x 50 = 600, X factor +1, Z factor +4; no depth reference.
    const QString dimpleLevel = "VS1;PR;PD0,0;!DL250;VS1;PR;PD25,0;CI25;PR;PD-25,0;";
    const QString expected = "!VE6;IN;!BP1;!XY0;" + data + "!MH7;!SR1;!ZC300;"
                             "!WT0;VS1;!VZ1;"
                             "PA;PU1100,50;"
                             "!PZ300;" + dimpleLevel + "!PZ200;" + dimpleLevel +
                             "PU;!VO;!BP1;\r\n";
    EXPECT_EQ(BuildDimpleJob(*key, Options(0, true), DimpleJobOrigins{}), expected);
    // Shoulder-aligned keys are sensed at stop 6.
    auto shoulder = OneDimpleKey(0);
    EXPECT_TRUE(BuildDimpleJob(*shoulder, Options(0, true), DimpleJobOrigins{})
                    .contains(vm::BuildCutDataCommand(*shoulder, 0, true) + "!MH6;!SR1;!ZC300;"));
}

TEST(DimpleJob, StartPiecesFollowThicknessSpeedOriginsAndCalibration)
{
    struct Case {
        double thickness;
        int speed;
        const char* calibration;
        const char* orgX6;
        const char* orgY;
        const char* start;
        const char* feeds;
    };
    const Case cases[] = {
        {2.0, 0, "0.0", "39.", "0", "!ZC7000;!PZ-7000;PU1450,50;!SR1;!ZC800;", "!WT0;VS1;!VZ1;!ZR-300;"},
        {3.0, 3, "0.0", "39.", "0", "!ZC7000;!PZ-7000;PU1450,50;!SR1;!ZC900;", "!WT0;VS4;!VZ3;!ZR-300;"},
        // Texts count by the number at their start, as the calibration dialog writes them.
        {2.0, 2, "0.25mm", "40.01", "1.5", "!ZC7000;!PZ-7000;PU1501,125;!SR1;!ZC800;", "!WT0;VS3;!VZ2;!ZR-250;"},
    };
    for (const Case& c : cases) {
        auto key = OneDimpleKey(0);
        key->m_dThickness = c.thickness;
        DimpleJobOrigins origins;
        origins.depthCalibration = QString::fromLatin1(c.calibration);
        origins.orgX6 = QString::fromLatin1(c.orgX6);
        origins.orgY = QString::fromLatin1(c.orgY);
        const QString job = BuildDimpleJob(*key, Options(c.speed, false), origins);
        EXPECT_TRUE(job.startsWith(QStringLiteral("!VE6;IN;!BP1;!XY0;") + c.start + c.feeds + "PA;PU"))
            << c.thickness << " " << job.left(120).toStdString();
    }
}

namespace {
class DimpleJobProfileTest : public test::MachineDialogTest {};
} // namespace

TEST_F(DimpleJobProfileTest, ValuesHaveThisJobsDefaults)
{
    const DimpleJobOrigins fresh = ReadDimpleJobOrigins();
    EXPECT_EQ(fresh.orgX6, "39.");
    EXPECT_EQ(fresh.orgX7, "12.");
    EXPECT_EQ(fresh.orgY, "0");
    EXPECT_EQ(fresh.depthCalibration, "0.0");
    Profile::App().WriteString("MACHINING", "DEPTH_CALIBRATION", "0.15mm");
    Profile::App().WriteString("MACHINING", "OrgX7", "13.5");
    EXPECT_EQ(ReadDimpleJobOrigins().depthCalibration, "0.15mm");
    EXPECT_EQ(ReadDimpleJobOrigins().orgX7, "13.5");
}

TEST(TubularJob, WholeText)
{
    auto key = OnePinKey();
    // 100 steps per mm, Z factor -1: the pin at 4.9 - 0.9 + 0.75 = 4.75 mm,
    // levels at -0.5 and -1.0 mm.
    const QString level = "VS1;PR;PD0,0;!DL250;VS3;";
    const QString expected = "!VE8;IN;!BP1;!XY0;!ZC100;"
                             "!SB8,10,980,100,90,1,0,1,100,49;"
                             "!MH0,1.5;!SR1;"
                             "!WT0;VS3;!VZ2;"
                             "PA;PU475,0;"
                             "!PZ49;" + level + "!PZ99;" + level +
                             "PU;!VO;!BP1;\r\n";
    EXPECT_EQ(BuildTubularJob(*key, Options(2, false, "1.5mm")), expected);
    // The key-data command goes whatever the auto-sense flag says.
    EXPECT_EQ(BuildTubularJob(*key, Options(2, true, "1.5mm")), expected);
}

TEST(DimpleJob, NoPathNoJob)
{
    auto dimple = OneDimpleKey(0);
    auto tubular = OnePinKey();
    DimpleJobOptions o = Options(1, false);
    o.pitch = QStringLiteral("0");
    EXPECT_EQ(BuildDimpleJob(*dimple, o, DimpleJobOrigins{}), QString());
    EXPECT_EQ(BuildTubularJob(*tubular, o), QString());
    // A cutter from the profile that is no number, or of no real size, has
    // no path: "!MH0,nan;" never reaches the machine.
    for (const char* cutter : {"nan", "inf", "1e300mm"}) {
        o = Options(1, false, cutter);
        EXPECT_EQ(BuildDimpleJob(*dimple, o, DimpleJobOrigins{}), QString()) << cutter;
        EXPECT_EQ(BuildTubularJob(*tubular, o), QString()) << cutter;
    }
}

// ---- the flows -------------------------------------------------------------

namespace {

// The key database's bitting input, for the focus after a cut.
constexpr ControlTemplate kOwnerControls[] = {
    {1013, ControlKind::Edit, "", 7, 7, 100, 12},
    {1014, ControlKind::Edit, "", 7, 27, 100, 12},
};
constexpr DialogTemplate kOwner{9001, "Owner", 200, 60, kOwnerControls};

class DimpleFlowTest : public test::MachineDialogTest {
protected:
    DimpleFlowTest() : m_sleeperScope(&sleeper)
    {
        owner.show();
        owner.FocusItem(1014);
        Answer(IDOK, IDOK);
    }

    struct Sent {
        QString port, text;
    };
    JobSender Recorder()
    {
        return [this](const QString& port, const QString& text) {
            sent.push_back({port, text});
            return true;
        };
    }
    // The options get `options` set into them; the preview is recorded and
    // answered with `preview`.
    void Answer(int optionsAnswer, int previewAnswer, std::function<void(CTransmitDimpleDlg&)> options = {})
    {
        runner.handler = [=, this](QDialog& d) {
            auto& dlg = static_cast<Dialog&>(d);
            dlg.EnsureInitialized();
            int answer = IDOK;
            if (auto* o = dynamic_cast<CTransmitDimpleDlg*>(&dlg)) {
                if (options)
                    options(*o);
                answer = optionsAnswer;
            } else if (auto* t = dynamic_cast<CTransmitTubularDlg*>(&dlg)) {
                if (tubularOptions)
                    tubularOptions(*t);
            } else if (auto* p = dynamic_cast<CKeyPreviewDlg*>(&dlg)) {
                previews.push_back({p->m_pKey, p->m_dCutterDiameter, p->m_nTransmit, p->IsItemShown(IDOK)});
                answer = previewAnswer;
            }
            dlg.setResult(0);
            dlg.SendCommand(answer);
            return dlg.result();
        };
    }

    struct Preview {
        CKey* key;
        double cutter;
        int transmit;
        bool transmitButton;
    };
    // What the operator chooses in the handheld's tubular options.
    std::function<void(CTransmitTubularDlg&)> tubularOptions;
    Dialog owner{kOwner};
    test::RecordingSleeper sleeper;
    std::vector<Sent> sent;
    std::vector<Preview> previews;

private:
    SeamScope<Sleeper> m_sleeperScope;
};

} // namespace

TEST_F(DimpleFlowTest, TheOptionsThePreviewAndOneJob)
{
    auto key = OneDimpleKey(0);
    Answer(IDOK, IDOK, [](CTransmitDimpleDlg& dlg) {
        dlg.itemAs<QComboBox>(CTransmitDimpleDlg::IDC_SPEED)->setCurrentIndex(1);
        dlg.itemAs<QComboBox>(CTransmitDimpleDlg::IDC_PITCH)->setEditText("0.5 mm");
        dlg.itemAs<QComboBox>(CTransmitDimpleDlg::IDC_CUTTER)->setEditText("1.4mm");
    });
    EXPECT_TRUE(CutDimpleKey(owner, *key, "com3:", Recorder()));
    // The options with their clamping instruction, then the preview.
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CTransmitDimpleDlg", "CViseChangeDlg", "CKeyPreviewDlg"}));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].key, key.get());
    EXPECT_DOUBLE_EQ(previews[0].cutter, 1.4);
    EXPECT_EQ(previews[0].transmit, 1);
    EXPECT_TRUE(previews[0].transmitButton);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].port, "COM3:");
    EXPECT_EQ(sent[0].text, BuildDimpleJob(*key, Options(1, false), DimpleJobOrigins{}));
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>{2000});
    EXPECT_EQ(sleeper.PaintingWaits(), std::vector<int>{2000});
    EXPECT_EQ(owner.focusWidget(), owner.item(1013));
}

TEST_F(DimpleFlowTest, CancelAnywhereSendsNothing)
{
    auto key = OneDimpleKey(0);
    Answer(IDCANCEL, IDOK);
    EXPECT_FALSE(CutDimpleKey(owner, *key, "COM3:", Recorder()));
    EXPECT_TRUE(previews.empty());
    Answer(IDOK, IDCANCEL);
    EXPECT_FALSE(CutDimpleKey(owner, *key, "COM3:", Recorder()));
    EXPECT_EQ(previews.size(), 1u);
    auto tubular = OnePinKey(1.4);  // the options' own cutter
    EXPECT_FALSE(CutTubularKey(owner, *tubular, "COM3:", Recorder()));
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(sleeper.Pauses().empty());
    EXPECT_EQ(owner.focusWidget(), owner.item(1014));
}

// A pass step so fine that it would take millions of passes draws no path:
// the operator is told, nothing is sent.
TEST_F(DimpleFlowTest, APathTheKeyCannotDrawSendsNothingAndSaysSo)
{
    auto key = OneDimpleKey(0);
    Answer(IDOK, IDOK, [](CTransmitDimpleDlg& dlg) {
        dlg.itemAs<QComboBox>(CTransmitDimpleDlg::IDC_PITCH)->setEditText("0.000001 mm");
    });
    EXPECT_FALSE(CutDimpleKey(owner, *key, "COM3:", Recorder()));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, NoCutterPathText());
    EXPECT_TRUE(sleeper.Pauses().empty());
}

TEST_F(DimpleFlowTest, TubularKeysUseTheDimpleOptions)
{
    Store("MODEL", 2);
    auto key = OnePinKey(1.5);
    Answer(IDOK, IDOK, [](CTransmitDimpleDlg& dlg) {
        dlg.itemAs<QComboBox>(CTransmitDimpleDlg::IDC_CUTTER)->setEditText("1.5mm");
    });
    // A device path keeps its case.
    EXPECT_TRUE(CutTubularKey(owner, *key, "/dev/ttyUSB0", Recorder()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].port, "/dev/ttyUSB0");
    EXPECT_TRUE(sent[0].text.startsWith("!VE8;IN;!BP1;!XY0;!ZC100;!SB8,"));
    EXPECT_TRUE(sent[0].text.contains("!MH0,1.5;!SR1;"));
    EXPECT_EQ(Profile::App().GetString("DIMPLE_MACHINING", "EndMillDiameter", ""), "1.5mm");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_DOUBLE_EQ(previews[0].cutter, 1.5);
}

TEST_F(DimpleFlowTest, TheHandheldTakesTubularOptionsFromItsOwnDialog)
{
    EditionScope handheld(Edition::Handheld);
    auto key = OnePinKey(2.0);  // the handheld's own cutter
    EXPECT_TRUE(CutTubularKey(owner, *key, "COM6:", Recorder()));
    ASSERT_FALSE(runner.classNames.empty());
    EXPECT_EQ(runner.classNames.front(), "CTransmitTubularDlg");
    EXPECT_EQ(runner.classNames.back(), "CKeyPreviewDlg");
    EXPECT_EQ(std::count(runner.classNames.begin(), runner.classNames.end(), "CTransmitDimpleDlg"), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].text.startsWith("!VE8;IN;!BP1;!XY0;!ZC100;!SB8,"));
    EXPECT_EQ(Profile::App().GetString("DIMPLE_MACHINING", "EndMillDiameter", "<none>"), "<none>");
}

// The handheld, a pin whose notch is 2 mm wide, the 1.5 mm cutter chosen in
// its options: the job goes, and the cutter goes all round the notch. By
// hand: the notch's centre at 1 + 4.9 - 0.9 = 5.0 mm, the cutter's circle
// e = 0.25 about it, from its point furthest out (525, 0) half a circle
// and back, at the pass depths 0.75 and 1.0 (the handheld's 0.75 mm step;
// depth factor -1: 74 and 99).
TEST_F(DimpleFlowTest, TheHandheldCutsANotchWiderThanTheCutterAllRound)
{
    EditionScope handheld(Edition::Handheld);
    auto key = OnePinKey(2.0);
    tubularOptions
        = [](CTransmitTubularDlg& dlg) { dlg.itemAs<QComboBox>(CTransmitTubularDlg::IDC_CUTTER)->setCurrentIndex(1); };
    EXPECT_TRUE(CutTubularKey(owner, *key, "COM6:", Recorder()));
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(sent.size(), 1u);
    const QString ring = "AA500,0,180;AA500,0,180;";
    EXPECT_EQ(sent[0].text, "!VE8;IN;!BP1;!XY0;!ZC100;"
                            "!SB8,10,980,100,90,1,0,1,100,49;"
                            "!MH0,1.5;!SR1;"
                            "!WT0;VS3;!VZ2;"
                            "PA;PU525,0;!PZ74;VS1;PR;PD0,0;" + ring + "VS12;PR;PD0,0;!PZ99;VS1;PR;PD0,0;" + ring +
                            "PU;!VO;!BP1;\r\n");
}
