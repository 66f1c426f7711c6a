/*
 * Tests the handheld edition's options. These cover the tubular transmit dialog (its pitch,
 * cutter, speed and presets read from mat.ini), the favourite maker dialog limited to makers with
 * folders on the device, and voice prompts. The fixture gives each test a temporary profile and
 * program folder. It installs scripted runner, prompter and launcher seams, so sub-dialogs,
 * messages and opened files are recorded rather than shown. OpenTubular and Choose drive the
 * tubular dialog as a user would.
 */
#include "framework/profile.h"
#include "framework/seams.h"
#include "keymodel/key.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/dialogs/transmittubulardlg.h"
#include "machine/dialogs/visechangedlg.h"
#include "machine/link/voiceprompts.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "tests/machine/dialogs/typedlengths.h"
#include "tests/support/fakes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// Stands in for the real player: it keeps each path it is asked to play, in order, so a test can
// check which waves would have sounded.
class RecordingPlayer : public VoicePlayer {
public:
    std::vector<QString> played;
    void Play(const QString& path) override { played.push_back(path); }
};

// The handheld on a program folder of its own.
class HandheldOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Profile::UseFile(m_dir.filePath("profile.ini"));
        // The folder path ends in a slash, and files written later land under it.
        m_folder = std::make_unique<ProgramFolderScope>(m_dir.path() + "/");
        // Every sub-dialog is answered with 1, and its class name is kept in the order the dialogs
        // were run.
        runner.handler = [this](QDialog& d) {
            opened.push_back(d.metaObject()->className());
            return 1;
        };
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        // Missing parent folders are created first, so names such as "sound/5.wav" can be written
        // directly.
        QDir(m_dir.path()).mkpath(QFileInfo(m_dir.filePath(name)).path());
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString Stored(const char* key) { return Profile::App().GetString("TUBULAR_MACHINING", key, "<none>"); }

    EditionScope m_edition{Edition::Handheld};
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramFolderScope> m_folder;
    test::ScriptedDialogRunner runner;
    test::ScriptedPrompter prompter;
    test::RecordingLauncher launcher;
    // The seam scopes are declared after the fakes, so they are destroyed first and uninstall the
    // seams while the fakes still exist.
    SeamScope<DialogRunner> m_runner{&runner};
    SeamScope<Prompter> m_prompter{&prompter};
    SeamScope<Launcher> m_launcher{&launcher};
    std::vector<QString> opened;
};

std::unique_ptr<CTransmitTubularDlg> OpenTubular(CKey* key)
{
    // The dialog is shown without running modally. Tests drive it through SendCommand and can
    // inspect it after OK or Cancel.
    auto dlg = std::make_unique<CTransmitTubularDlg>();
    dlg->m_pKey = key;
    dlg->show();
    return dlg;
}

void Choose(CTransmitTubularDlg& dlg, int index)
{
    auto* presets = dlg.itemAs<QComboBox>(CTransmitTubularDlg::IDC_PRESET);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // dialog's handler, as a user's choice would.
    presets->setCurrentIndex(index);
    emit presets->activated(index);
}

} // namespace

// Each case gives what CleanTubularPitch makes of a typed pitch: the text the cut uses, and
// whether it is stored. For example, both "0" and "fine" become "10.0 mm" and are not stored.
TEST(TubularPitch, OkLeavesTheCutAPitchItCanUse)
{
    struct Case {
        const char* typed;
        const char* cut;
        bool stored;
    } cases[] = {
        {"0.75 mm", "0.75 mm", true}, {"1.0 mm", "1.0 mm", true}, {"1.2", "0.5", true},
        {"-0.5 mm", "0.5", true},     {"0", "10.0 mm", false},     {"fine", "10.0 mm", false},
    };
    for (const Case& c : cases) {
        const TubularPitch p = CleanTubularPitch(c.typed);
        EXPECT_EQ(p.text, c.cut) << c.typed;
        EXPECT_EQ(p.store, c.stored) << c.typed;
    }
}

TEST_F(HandheldOptions, TubularOptionsWithoutPresetsStoreWhatWasTyped)
{
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    auto dlg = OpenTubular(key.get());
    auto* presets = dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_PRESET);
    ASSERT_EQ(presets->count(), 3);
    // Without mat.ini there are three entries, and the second one is selected.
    EXPECT_EQ(presets->currentIndex(), 1) << "\"Input detail\"";
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitTubularDlg::IDC_PITCH));
    EXPECT_EQ(dlg->ItemText(CTransmitTubularDlg::IDC_CUTTER), "2.0mm");
    EXPECT_EQ(dlg->ItemText(CTransmitTubularDlg::IDC_PITCH), "0.75 mm");
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_SPEED)->currentIndex(), 2);

    // "0" is typed into the editable pitch box. By the table above, the cut gets "10.0 mm" and
    // PITCH_MM stays unwritten, while cutter and speed are still stored.
    dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_PITCH)->setEditText("0");
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->m_strPitch, "10.0 mm");
    EXPECT_EQ(Stored("PITCH_MM"), "<none>") << "one pass is not stored";
    EXPECT_EQ(Stored("EndMillDiameter"), "2.0mm");
    EXPECT_EQ(Stored("SPEED"), "2");
    EXPECT_EQ(Stored("Preset"), "<none>");
    // OK runs the vise change dialog exactly once before closing.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "CViseChangeDlg");
}

// A key of seven pins with 2 mm notches (diameter 9.5, wall 0.9 cut
// through to the pin circle). Each cutter of the list, chosen and OK
// pressed: the narrower ones cut the notch whole (all round it, or on an
// arc for 1.0 mm) and are taken; the wider ones would cut into the tube's
// wall beside the notch and are refused, naming the 2 mm cutter.
TEST_F(HandheldOptions, TubularCuttersNarrowerThanTheNotchAreTakenWiderOnesRefused)
{
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    key->m_strName = QStringLiteral("T7");
    key->m_dBladeWidth = 9.5;
    key->m_dThickness = 0.9;
    key->m_dCuttingDepth = 0.9;
    key->m_dGrooveWidth = 2.0;
    key->m_nCutCount = 7;
    key->m_nDepthCount = 8;
    // There are eight depths from 0.4 to 3.2 in steps of 0.4, and seven cuts 45 degrees apart.
    // Each bitting value lies between 1 and 8.
    for (size_t i = 0; i < 8; ++i)
        key->m_dDepthA[i] = 0.4 * static_cast<double>(i + 1);
    const double bitting[] = {1, 8, 3, 6, 2, 7, 4};
    for (size_t i = 0; i < 7; ++i) {
        key->m_dPositionA[i] = 45.0 * static_cast<double>(i);
        key->m_dBittingA[i] = bitting[i];
    }
    struct Case {
        int index;
        const char* cutter;
        bool taken;
    } const cases[] = {{0, "1.0mm", true}, {1, "1.5mm", true}, {2, "2.0mm", true}, {3, "2.4mm", false},
                       {4, "2.5mm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutter);
        // Each case clears the prompter and opens a new dialog, so a refusal is counted only for
        // the cutter under test.
        prompter.shown.clear();
        auto dlg = OpenTubular(key.get());
        auto* cutters = dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_CUTTER);
        cutters->setCurrentIndex(c.index);
        ASSERT_EQ(cutters->currentText(), c.cutter);
        // The result is cleared so that IDOK can come only from this OK.
        dlg->setResult(0);
        dlg->SendCommand(IDOK);
        if (c.taken) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(dlg->result(), IDOK);
            EXPECT_EQ(Stored("EndMillDiameter"), c.cutter);
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QString text = prompter.shown[0].text;
        // chopped(2) drops the "mm", so the cutter text "2.4mm" is expected in the message as
        // "2.4".
        EXPECT_TRUE(text.startsWith(QStringLiteral("The %1 mm cutter cannot cut the key T7 within its walls")
                                        .arg(QString::fromLatin1(c.cutter).chopped(2))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Choose the 2 mm cutter, the largest that fits."))) << text.toStdString();
        EXPECT_NE(dlg->result(), IDOK);
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(HandheldOptions, TubularPresetsComeFromMatIni)
{
    // There are three sections. The last has a negative pitch and no speed. With Preset stored as
    // 1, the dialog opens on the entry that shows Steel's pitch of 0.25 and leaves the pitch box
    // disabled.
    Write("mat.ini", "[Brass]\nPitch=0.75\nSpeed=3\n[Steel]\nPitch=0.25\nSpeed=9\n[Bad]\nPitch=-2\n");
    Profile::App().WriteInt("TUBULAR_MACHINING", "Preset", 1);
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    auto dlg = OpenTubular(key.get());
    auto* presets = dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_PRESET);
    ASSERT_EQ(presets->count(), 6);
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(dlg->ItemText(CTransmitTubularDlg::IDC_PITCH), "0.25 mm")
        << "the list's entry that begins with the preset's pitch";
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_SPEED)->currentIndex(), 1)
        << "speed 9 is not in the list";
    EXPECT_FALSE(dlg->IsItemEnabled(CTransmitTubularDlg::IDC_PITCH));

    // The separator goes back to the stored preset; "Edit..." opens the file.
    Choose(*dlg, 3);
    EXPECT_EQ(presets->currentIndex(), 1);
    Choose(*dlg, 5);
    EXPECT_EQ(presets->currentIndex(), 1);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(launcher.opened[0].endsWith("mat.ini"));

    // With a preset, the cut takes the preset's bare value "0.25", while PITCH_MM stores the
    // list's text "0.25 mm".
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->m_strPitch, "0.25") << "the preset's own value reaches the cut";
    EXPECT_EQ(Stored("Preset"), "1");
    EXPECT_EQ(Stored("PITCH_MM"), "0.25 mm");

    // A preset whose pitch is negative never reaches the cut as such.
    auto bad = OpenTubular(key.get());
    // Entry 2 has the negative pitch. After OK, the cut gets "0.5" instead.
    Choose(*bad, 2);
    bad->SendCommand(IDOK);
    EXPECT_EQ(bad->m_strPitch, "0.5");
}

TEST_F(HandheldOptions, TubularCancelStoresNothing)
{
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    auto dlg = OpenTubular(key.get());
    dlg->itemAs<QComboBox>(CTransmitTubularDlg::IDC_PITCH)->setEditText("0.5 mm");
    dlg->SendCommand(IDCANCEL);
    EXPECT_EQ(Stored("PITCH_MM"), "<none>");
    EXPECT_TRUE(opened.empty());
}

TEST_F(HandheldOptions, FavouriteMakersShowOnlyThoseOnTheDevice)
{
    // The scan finds "silca" two levels down and KeyLine three levels down. It does not count the
    // "jma.txt.d" folder or the ILCO file.
    QDir(m_dir.path()).mkpath("Model/1.Automobile/silca");
    QDir(m_dir.path()).mkpath("Model/2.Blanks/Deep/KeyLine");
    QDir(m_dir.path()).mkpath("Model/jma.txt.d");
    Write("Model/ILCO", "a file, not a folder");
    const auto present = CFavoriteBlankMaker::ScanMakerFolders(m_dir.filePath("Model"));
    EXPECT_TRUE(present.silca);
    EXPECT_FALSE(present.ilco);
    EXPECT_FALSE(present.jma);
    EXPECT_TRUE(present.keyLine);

    // Ilco is switched on even though it has no folder. The dialog hides it, and OK leaves the
    // stored 1 in place.
    Profile::App().WriteInt("FavoriteBlankMaker", "Ilco", 1);
    CFavoriteBlankMaker dlg;
    dlg.show();
    EXPECT_TRUE(dlg.IsItemShown(CFavoriteBlankMaker::IDC_SILCA));
    EXPECT_FALSE(dlg.IsItemShown(CFavoriteBlankMaker::IDC_ILCO));
    EXPECT_FALSE(dlg.IsItemShown(CFavoriteBlankMaker::IDC_JMA));
    EXPECT_TRUE(dlg.IsItemShown(CFavoriteBlankMaker::IDC_KEYLINE));
    dlg.SendCommand(IDOK);
    EXPECT_EQ(Profile::App().GetInt("FavoriteBlankMaker", "Ilco", -1), 1) << "a hidden maker keeps its switch";
}

TEST_F(HandheldOptions, VoicePromptsPlayTheNamedWaveWhileTheSoundIsOn)
{
    RecordingPlayer player;
    // Install returns the player it replaces; that player is put back at the end of the test.
    VoicePlayer* old = VoicePlayer::Install(&player);
    Write("sound/5.wav", "RIFF");
    Write("sound/New Key.wav", "RIFF");
    Write("x.wav", "RIFF");
    // Only names with a wave under sound/ are played. "../x" is not followed, even though x.wav
    // exists one level up, and the empty name plays nothing.
    PlayVoicePrompt("5");
    PlayVoicePrompt("New Key");
    PlayVoicePrompt("7");        // no such file
    PlayVoicePrompt("../x");     // a caption is never a path
    PlayVoicePrompt("");
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played[0], m_dir.filePath("sound/5.wav"));
    EXPECT_EQ(player.played[1], m_dir.filePath("sound/New Key.wav"));

    // With the sound switched off in the profile, even an existing wave is not played.
    Profile::App().WriteInt("GENERAL", "SOUND_ON", 0);
    PlayVoicePrompt("5");
    EXPECT_EQ(player.played.size(), 2u);
    VoicePlayer::Install(old);
}

namespace {

TEST_F(HandheldOptions, TubularTypedLengthsAreReadInFullOrRefused)
{
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    int opened = 0;
    // Each row names a field, the text typed into it, and either the stored "cutter | pitch" or
    // the message the prompter must show. A decimal comma is read as a point. Exponent forms and
    // words are refused as not a number; negative and very large values are refused as out of
    // range.
    test::RunLengthTable(
        prompter,
        {
            {CTransmitTubularDlg::IDC_CUTTER, "2,4mm", "2.4mm | 0.75 mm"},
            {CTransmitTubularDlg::IDC_CUTTER, "2.4E0", test::kNotANumber},
            {CTransmitTubularDlg::IDC_CUTTER, "-2.4", test::kSizeRange},
            {CTransmitTubularDlg::IDC_CUTTER, "99999999999", test::kSizeRange},
            {CTransmitTubularDlg::IDC_CUTTER, "wide", test::kNotANumber},
            {CTransmitTubularDlg::IDC_PITCH, "0,5", "2.0mm | 0.5"},
            {CTransmitTubularDlg::IDC_PITCH, "5e-1", test::kNotANumber},
            {CTransmitTubularDlg::IDC_PITCH, "-0.5 mm", test::kSizeRange},
            {CTransmitTubularDlg::IDC_PITCH, "99999999999", test::kSizeRange},
            {CTransmitTubularDlg::IDC_PITCH, "fine", test::kNotANumber},
        },
        [&](const test::LengthRow&) {
            // Each row opens on a new profile file, tubular1.ini, tubular2.ini and so on, so
            // nothing stored by one row is seen by the next.
            Profile::UseFile(m_dir.filePath(QStringLiteral("tubular%1.ini").arg(++opened)));
            return OpenTubular(key.get());
        },
        [this](Dialog&, const test::LengthRow&) { return Stored("EndMillDiameter") + " | " + Stored("PITCH_MM"); });
}

} // namespace
