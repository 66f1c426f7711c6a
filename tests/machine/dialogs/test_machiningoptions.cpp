/*
 * Tests for the dimple, LDV and Tibbe cut-option dialogs. Each test stores profile values, opens a
 * dialog on a key, changes combo boxes or check boxes, and sends OK or Cancel. It then reads the
 * application profile, the dialog's fields and the fixture's logs. Any sub-dialog that OK opens,
 * such as the vise change instruction, is answered through AnswerSubDialogs, and runner.classNames
 * records which ones ran. Values are stored before the dialog opens because the dialogs fill their
 * controls when shown. The program folder is the test's temporary dir, so mat.ini presets are
 * written and read there.
 */
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/transmitdimpledlg.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "machine/dialogs/transmittibbedlg.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "resources/desktop/desktop.h"
#include "resources/handheld/handheld.h"
#include "tests/machine/dialogs/dialogfixture.h"
#include "tests/machine/dialogs/typedlengths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

using namespace vm;

namespace {

// An LDV key whose cuts are as wide as the largest cutter offered: OK is
// never refused for the cutter.
std::unique_ptr<CKey> LdvKey()
{
    auto key = CKey::CreateKeyOfType(CKey::TypeLDV);
    // fill sets every element of both width arrays, so all cuts are 2.5 mm wide whatever the cut
    // count is.
    key->m_dWidthA.fill(2.5);
    key->m_dWidthB.fill(2.5);
    return key;
}

// Fixture shared by these tests: the base supplies dir, and this class adds profile access,
// opening and control helpers.
class MachiningOptionsTest : public test::MachineDialogTest {
protected:
    // Every sub-dialog is answered IDOK unless a test installs another answer before the OK that
    // opens it.
    MachiningOptionsTest() { AnswerSubDialogs(IDOK); }

    // Built after the base's dir and kept for the whole test, so mat.ini is looked for and created
    // inside dir.
    ProgramFolderScope program{dir.path()};

    // The path where the Edit entry creates mat.ini, as the Edit test checks.
    QString MatIni() const { return dir.filePath("mat.ini"); }
    void WriteMatIni(const QByteArray& text)
    {
        // Truncate drops any longer earlier content, so a second write leaves exactly the new
        // text.
        QFile f(MatIni());
        // On failure ASSERT_TRUE returns from this helper only; the test goes on with no file
        // written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QString Get(const char* section, const char* key)
    {
        return Profile::App().GetString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    static void Set(const char* section, const char* key, const QString& value)
    {
        // Writes into the same application profile that the dialogs read when they open and write
        // at OK.
        Profile::App().WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    template <class Dlg>
    std::unique_ptr<Dlg> Open(CKey* key)
    {
        // The key is set before show(), because the tests expect pictures and defaults that depend
        // on the key right after opening.
        auto dlg = std::make_unique<Dlg>();
        dlg->m_pKey = key;
        dlg->show();
        return dlg;
    }
    static void Choose(Dialog& dlg, int combo, int index)
    {
        // Changing the index alone is not enough: SendNotify then delivers the selection change so
        // the dialog's handler runs as if the user had picked the entry.
        dlg.itemAs<QComboBox>(combo)->setCurrentIndex(index);
        dlg.SendNotify(combo, Notify::SelChange);
    }
    static QString ComboText(Dialog& dlg, int combo) { return dlg.itemAs<QComboBox>(combo)->currentText(); }
    static QStringList Items(Dialog& dlg, int combo)
    {
        QStringList items;
        auto* c = dlg.itemAs<QComboBox>(combo);
        // Collects every entry in list order, separators and command entries included.
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    }
    // Whether a control lies wholly outside the dialog's client area.
    static bool OutOfView(Dialog& dlg, int id)
    {
        // A control that overlaps the client area by even one point counts as in view.
        return !dlg.Client()->rect().intersects(dlg.item(id)->geometry());
    }
};

} // namespace

TEST_F(MachiningOptionsTest, DimpleOptionsOpenFromTheTemplateAndRoundTripThroughTheirSection)
{
    // Stored as 1 so that OK, with the check out of view, can be seen to write the same 1 back.
    Set("DIMPLE_MACHINING", "KeyAutoSense", "1");
    auto key = CKey::CreateKeyOfType(CKey::TypeDimple);
    // Alignment 0 here and 1 later on the same key give different dialog and instruction pictures.
    key->m_nAlignment = 0;
    auto dlg = Open<CTransmitDimpleDlg>(key.get());
    EXPECT_EQ(dlg->windowTitle(), "Cut Option");
    EXPECT_EQ(Items(*dlg, CTransmitDimpleDlg::IDC_SPEED), (QStringList{"1.Low", "2.Normal", "3.High"}));
    EXPECT_EQ(Items(*dlg, CTransmitDimpleDlg::IDC_PITCH), (QStringList{"0.25 mm", "0.5 mm", "0.75 mm", "1.0 mm"}));
    EXPECT_EQ(Items(*dlg, CTransmitDimpleDlg::IDC_CUTTER), (QStringList{"1.0mm", "1.2mm", "1.4mm", "1.6mm", "2.5mm"}));
    EXPECT_EQ(Items(*dlg, CTransmitDimpleDlg::IDC_MATERIAL), (QStringList{"----------", "Input detail", "Edit..."}));
    // Nothing stored yet: this dialog's own defaults.
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_CUTTER), "1.4mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_PITCH), "0.75 mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_SPEED), "3.High");
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDimpleDlg::IDC_MATERIAL)->currentIndex(),
              1); // no "mat.ini": manual input
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDimpleDlg::IDC_PITCH));
    EXPECT_EQ(ShownPicture(*dlg, CTransmitDimpleDlg::IDC_PICTURE), 285);
    // The auto-sense check is out of view: the stored flag goes back unchanged.
    EXPECT_TRUE(OutOfView(*dlg, CTransmitDimpleDlg::IDC_AUTO_SENSE));
    EXPECT_EQ(dlg->m_bAutoSense, 1);

    // Index 0 is "1.Low"; the profile then stores the index, "0".
    Choose(*dlg, CTransmitDimpleDlg::IDC_SPEED, 0);
    // Typed text is stored as typed, unit and space included, as the checks below show.
    dlg->itemAs<QComboBox>(CTransmitDimpleDlg::IDC_PITCH)->setEditText("0.5 mm");
    dlg->itemAs<QComboBox>(CTransmitDimpleDlg::IDC_CUTTER)->setEditText("1.0mm");
    // Each starts at a value the dialog does not report, so a callback that never ran fails the
    // checks.
    int viseStop = -2, viseClamp = -1, visePicture = -1;
    // The vise change dialog is answered Cancel and its stop, clamp and picture are recorded.
    AnswerSubDialogs(IDCANCEL, [&](Dialog& d) {
        auto& vise = dynamic_cast<CViseChangeDlg&>(d);
        viseStop = vise.m_nStopPosition;
        viseClamp = vise.m_nClamp;
        visePicture = ShownPicture(vise, CViseChangeDlg::IDC_PICTURE);
    });
    dlg->SendCommand(IDOK);
    // Cancel in the clamping instruction does not cancel the options.
    EXPECT_EQ(dlg->result(), IDOK);
    // OK opened exactly one sub-dialog, the clamping instruction.
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CViseChangeDlg"});
    EXPECT_EQ(viseStop, 0);
    EXPECT_EQ(viseClamp, 1);
    EXPECT_EQ(visePicture, 309);
    // The dimple options go to DIMPLE_MACHINING only.
    EXPECT_EQ(Get("DIMPLE_MACHINING", "SPEED"), "0");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "PITCH_MM"), "0.5 mm");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "EndMillDiameter"), "1.0mm");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "KeyAutoSense"), "1");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "Preset"), "<none>");
    EXPECT_EQ(Get("MACHINING", "SPEED"), "<none>"); // the flat keys' options stay as they were
    EXPECT_EQ(dlg->m_nSpeed, 0);
    EXPECT_EQ(dlg->m_strPitch, "0.5 mm");
    EXPECT_EQ(dlg->m_strCutter, "1.0mm");

    // Same stored options, other alignment: only the pictures change.
    key->m_nAlignment = 1;
    auto again = Open<CTransmitDimpleDlg>(key.get());
    EXPECT_EQ(ComboText(*again, CTransmitDimpleDlg::IDC_SPEED), "1.Low");
    EXPECT_EQ(ComboText(*again, CTransmitDimpleDlg::IDC_PITCH), "0.5 mm");
    EXPECT_EQ(ComboText(*again, CTransmitDimpleDlg::IDC_CUTTER), "1.0mm");
    EXPECT_EQ(ShownPicture(*again, CTransmitDimpleDlg::IDC_PICTURE), 308);
    // The instruction picture also follows the key's alignment.
    AnswerSubDialogs(IDOK, [&](Dialog& d) { visePicture = ShownPicture(d, CViseChangeDlg::IDC_PICTURE); });
    again->SendCommand(IDOK);
    EXPECT_EQ(visePicture, 310);

    // Cancel stores nothing and shows no instruction.
    auto cancelled = Open<CTransmitDimpleDlg>(key.get());
    // Index 2 would store "2", but Cancel must leave the stored "0".
    Choose(*cancelled, CTransmitDimpleDlg::IDC_SPEED, 2);
    cancelled->SendCommand(IDCANCEL);
    EXPECT_EQ(cancelled->result(), IDCANCEL);
    EXPECT_EQ(Get("DIMPLE_MACHINING", "SPEED"), "0");
    // Two entries, from the OKs above; the cancelled dialog added none.
    EXPECT_EQ(runner.classNames.size(), 2u);
}

TEST_F(MachiningOptionsTest, ATubularKeyUsesTheDimpleOptionsAndItsOwnClampPicture)
{
    // The tubular key goes through the same dimple dialog and section.
    Set("MACHINING", "MODEL", "3");
    auto key = CKey::CreateKeyOfType(CKey::TypeTubular);
    auto dlg = Open<CTransmitDimpleDlg>(key.get());
    int visePicture = -1;
    AnswerSubDialogs(IDOK, [&](Dialog& d) { visePicture = ShownPicture(d, CViseChangeDlg::IDC_PICTURE); });
    dlg->SendCommand(IDOK);
    EXPECT_EQ(visePicture, 318);
    // The untouched default 1.4mm is still written at OK.
    EXPECT_EQ(Get("DIMPLE_MACHINING", "EndMillDiameter"), "1.4mm");
}

TEST_F(MachiningOptionsTest, LdvOptionsHaveTheirOwnSectionAndDefaults)
{
    // Stored in the dimple section only, to show the LDV dialog does not read it: it opens on its
    // own 2.0mm.
    Set("DIMPLE_MACHINING", "EndMillDiameter", "1.6mm");
    auto key = LdvKey();
    auto dlg = Open<CTransmitLDVDlg>(key.get());
    EXPECT_EQ(dlg->windowTitle(), "LDV Key Cut Option");
    EXPECT_EQ(ComboText(*dlg, CTransmitLDVDlg::IDC_CUTTER), "2.0mm");
    EXPECT_EQ(ComboText(*dlg, CTransmitLDVDlg::IDC_SPEED), "3.High");
    EXPECT_FALSE(OutOfView(*dlg, CTransmitLDVDlg::IDC_AUTO_SENSE));
    EXPECT_TRUE(dlg->IsChecked(CTransmitLDVDlg::IDC_AUTO_SENSE)); // senses by default
    EXPECT_EQ(ShownPicture(*dlg, CTransmitLDVDlg::IDC_PICTURE), 325);
    // Unchecks the default check, so "0" is expected in the profile.
    dlg->itemAs<QCheckBox>(CTransmitLDVDlg::IDC_AUTO_SENSE)->click();
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_TRUE(runner.classNames.empty()); // no clamping instruction here
    EXPECT_EQ(Get("LDV_MACHINING", "KeyAutoSense"), "0");
    EXPECT_EQ(Get("LDV_MACHINING", "EndMillDiameter"), "2.0mm");
    EXPECT_EQ(Get("LDV_MACHINING", "PITCH_MM"), "0.75 mm");
    // The default "3.High" is entry 2 of "1.Low", "2.Normal", "3.High".
    EXPECT_EQ(Get("LDV_MACHINING", "SPEED"), "2");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "EndMillDiameter"), "1.6mm");
    auto again = Open<CTransmitLDVDlg>(key.get());
    EXPECT_FALSE(again->IsChecked(CTransmitLDVDlg::IDC_AUTO_SENSE));
}

TEST_F(MachiningOptionsTest, OkCleansUpPitchAndSpeed)
{
    // The stored pitch that a one-pass entry must leave in place.
    Set("LDV_MACHINING", "PITCH_MM", "0.25 mm");
    Set("LDV_MACHINING", "SPEED", "7"); // no such entry: nothing selected
    auto key = LdvKey();
    struct Case {
        const char* pitch;
        const char* cut;
        const char* stored;
    };
    // Each case: typed pitch, the pitch the cut uses, and what the profile holds afterwards.
    const Case cases[] = {
        {"0", "10.0 mm", "0.25 mm"}, // one pass, not stored
        {"1.25 mm", "0.5", "0.5"},
        {"0,5", "0.5", "0.5"},
        {"1.0 mm", "1.0 mm", "1.0 mm"},
    };
    for (const Case& c : cases) {
        auto dlg = Open<CTransmitLDVDlg>(key.get());
        dlg->itemAs<QComboBox>(CTransmitLDVDlg::IDC_PITCH)->setEditText(QString::fromLatin1(c.pitch));
        dlg->SendCommand(IDOK);
        EXPECT_EQ(dlg->m_strPitch, c.cut) << c.pitch;
        EXPECT_EQ(Get("LDV_MACHINING", "PITCH_MM"), c.stored) << c.pitch;
        // Speed 0 does not exist on the machine: no selection cuts at normal speed.
        EXPECT_EQ(dlg->m_nSpeed, 1) << c.pitch;
        // OK writes the speed back, so the out-of-list 7 is restored for the next case.
        Set("LDV_MACHINING", "SPEED", "7");
    }
}

TEST_F(MachiningOptionsTest, MaterialPresetsFillPitchAndSpeed)
{
    // Three sections; Steel has no keys and Fast's speed 4 has no entry in the speed list.
    WriteMatIni("[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\n[Fast]\r\nPitch=0.25\r\nSpeed=4\r\n");
    // Preset 1 selects the second section, Steel.
    Set("DIMPLE_MACHINING", "Preset", "1");
    auto key = CKey::CreateKeyOfType(CKey::TypeDimple);
    auto dlg = Open<CTransmitDimpleDlg>(key.get());
    EXPECT_EQ(Items(*dlg, CTransmitDimpleDlg::IDC_MATERIAL),
              (QStringList{"Brass", "Steel", "Fast", "----------", "Input detail", "Edit..."}));
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_MATERIAL), "Steel");
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_PITCH), "0.75 mm"); // the selection's defaults
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_SPEED), "3.High");
    // With a preset chosen, pitch and speed come from it and cannot be edited.
    for (int id : {CTransmitDimpleDlg::IDC_PITCH_LABEL, CTransmitDimpleDlg::IDC_PITCH,
                   CTransmitDimpleDlg::IDC_SPEED_LABEL, CTransmitDimpleDlg::IDC_SPEED})
        EXPECT_FALSE(dlg->IsItemEnabled(id)) << id;
    // Speed 4 is past the three speeds: the highest there is.
    Choose(*dlg, CTransmitDimpleDlg::IDC_MATERIAL, 2);
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_PITCH), "0.25 mm");
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitDimpleDlg::IDC_SPEED)->currentIndex(),
              -1); // "4" is no entry of this list
    Choose(*dlg, CTransmitDimpleDlg::IDC_MATERIAL, 3); // the separator: back to the previous choice
    EXPECT_EQ(ComboText(*dlg, CTransmitDimpleDlg::IDC_MATERIAL), "Fast");
    // Index 4, "Input detail", makes pitch and speed editable again.
    Choose(*dlg, CTransmitDimpleDlg::IDC_MATERIAL, 4);
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDimpleDlg::IDC_PITCH));
    EXPECT_TRUE(dlg->IsItemEnabled(CTransmitDimpleDlg::IDC_SPEED));
    // Back to Steel: the fields are locked again.
    Choose(*dlg, CTransmitDimpleDlg::IDC_MATERIAL, 1);
    EXPECT_FALSE(dlg->IsItemEnabled(CTransmitDimpleDlg::IDC_SPEED));

    // OK cuts with the second entry's own defaults; the profile keeps what was shown.
    dlg->SendCommand(IDOK);
    EXPECT_EQ(dlg->m_strPitch, "0.5");
    EXPECT_EQ(dlg->m_nSpeed, 1);
    EXPECT_EQ(Get("DIMPLE_MACHINING", "PITCH_MM"), "0.75 mm");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "SPEED"), "2");
    EXPECT_EQ(Get("DIMPLE_MACHINING", "Preset"), "1");
    // The preset index is kept in the dimple section, not in MACHINING.
    EXPECT_EQ(Get("MACHINING", "Preset"), "<none>");
}

TEST_F(MachiningOptionsTest, EditTwiceMakesMatIniOnceAndKeepsTheList)
{
    auto key = LdvKey();
    auto dlg = Open<CTransmitLDVDlg>(key.get());
    // Without mat.ini the list is separator, "Input detail", "Edit..."; index 2 creates the file,
    // opens it and returns to "Input detail".
    Choose(*dlg, CTransmitLDVDlg::IDC_MATERIAL, 2);
    EXPECT_TRUE(QFile::exists(MatIni()));
    EXPECT_EQ(launcher.opened, std::vector<QString>{MatIni()});
    EXPECT_EQ(dlg->itemAs<QComboBox>(CTransmitLDVDlg::IDC_MATERIAL)->currentIndex(), 1);
    EXPECT_FALSE(dlg->IsItemEnabled(CTransmitLDVDlg::IDC_PITCH));
    // Overwrites the created file, so a second Edit that recreated it would be seen in the content
    // check.
    WriteMatIni("[Typed]\n");
    Choose(*dlg, CTransmitLDVDlg::IDC_MATERIAL, 2);
    // The second Edit opens the file again.
    EXPECT_EQ(launcher.opened.size(), 2u);
    // The list is not reread after Edit: still three entries.
    EXPECT_EQ(Items(*dlg, CTransmitLDVDlg::IDC_MATERIAL).size(), 3);
    QFile f(MatIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Typed]\n");
    // No message was shown for either Edit.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MachiningOptionsTest, TibbeOptionsAskOnlyForTheHeightSensing)
{
    // The Tibbe dialog takes no key.
    CTransmitTibbeDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("切削六角形{福特}钥匙"));
    EXPECT_EQ(dlg.ItemText(CTransmitTibbeDlg::IDC_AUTO_SENSE), QStringLiteral("钥匙高度自动感应"));
    EXPECT_EQ(ShownPicture(dlg, CTransmitTibbeDlg::IDC_PICTURE), 291);
    EXPECT_TRUE(dlg.IsChecked(CTransmitTibbeDlg::IDC_AUTO_SENSE)); // default 1
    dlg.itemAs<QCheckBox>(CTransmitTibbeDlg::IDC_AUTO_SENSE)->click();
    // Cancel after unchecking stores nothing at all.
    dlg.SendCommand(IDCANCEL);
    EXPECT_EQ(Get("TransmitTibbeDlg", "AutoSense"), "<none>");

    // A fresh dialog starts from the default again; unchecked and OK stores 0.
    CTransmitTibbeDlg ok;
    ok.show();
    ok.itemAs<QCheckBox>(CTransmitTibbeDlg::IDC_AUTO_SENSE)->click();
    ok.SendCommand(IDOK);
    EXPECT_EQ(ok.result(), IDOK);
    EXPECT_EQ(ok.m_bAutoSense, 0);
    EXPECT_EQ(Get("TransmitTibbeDlg", "AutoSense"), "0");
    // The stored 0 comes back unchecked.
    CTransmitTibbeDlg again;
    again.show();
    EXPECT_FALSE(again.IsChecked(CTransmitTibbeDlg::IDC_AUTO_SENSE));
}

TEST_F(MachiningOptionsTest, TheHandheldKeepsItsOwnAutoSenseSettings)
{
    // The handheld's build with these templates.
    const ResourceSet templates{"handheld-test", {}, res::Desktop().dialogs, {}, nullptr, &res::Handheld()};
    const ResourceSet* old = InstallResources(Edition::Handheld, &templates);
    // The guard's destructor puts the previous resource set back when the test leaves by any path,
    // ASSERT included.
    struct Restore {
        const ResourceSet* old;
        ~Restore() { InstallResources(Edition::Handheld, old); }
    } restore{old};
    EditionScope handheld(Edition::Handheld);
    // Stored under the desktop key to show the handheld reads another key.
    Set("TransmitTibbeDlg", "AutoSense", "1");
    CTransmitTibbeDlg tibbe;
    // Initializes the controls without showing the dialog.
    tibbe.EnsureInitialized();
    EXPECT_EQ(tibbe.m_bAutoSense, 0); // TIBBE_MACHINING/KeyAutoSense, default 0
    tibbe.SetChecked(CTransmitTibbeDlg::IDC_AUTO_SENSE, 1);
    tibbe.SendCommand(IDOK);
    EXPECT_EQ(Get("TIBBE_MACHINING", "KeyAutoSense"), "1");

    auto ldvKey = LdvKey();
    CTransmitLDVDlg ldv;
    ldv.m_pKey = ldvKey.get();
    ldv.EnsureInitialized();
    EXPECT_EQ(ldv.m_bAutoSense, 0);

    // The dimple dialog reads this stored 1, as the next check shows.
    Set("DIMPLE_MACHINING", "KeyAutoSense", "1");
    auto dimpleKey = CKey::CreateKeyOfType(CKey::TypeDimple);
    CTransmitDimpleDlg dimple;
    dimple.m_pKey = dimpleKey.get();
    dimple.EnsureInitialized();
    EXPECT_EQ(dimple.m_bAutoSense, 1);
    dimple.SendCommand(IDOK);
    EXPECT_EQ(Get("DIMPLE_MACHINING", "KeyAutoSense"), "0");
}

TEST_F(MachiningOptionsTest, TypedLengthsAreReadInFullOrRefused)
{
    // Without "mat.ini" the pitch and speed are typed ("Input detail").
    auto key = LdvKey();
    // Counts opened dialogs so that each row gets its own profile file.
    int opened = 0;
    // Each row gives a control, the typed text and either the stored summary or the refusal the
    // prompter must show. A comma is read as a decimal point; exponents and other text are refused
    // as not a number; negatives and huge values are refused as out of range.
    test::RunLengthTable(
        prompter,
        {
            {CTransmitLDVDlg::IDC_CUTTER, "1,6mm", "1.6mm | 0.75 mm"},
            {CTransmitLDVDlg::IDC_CUTTER, "16e-1", test::kNotANumber},
            {CTransmitLDVDlg::IDC_CUTTER, "-1.6", test::kSizeRange},
            {CTransmitLDVDlg::IDC_CUTTER, "99999999999", test::kSizeRange},
            {CTransmitLDVDlg::IDC_CUTTER, "big", test::kNotANumber},
            {CTransmitLDVDlg::IDC_PITCH, "0,25 mm", "2.0mm | 0.25 mm"},
            {CTransmitLDVDlg::IDC_PITCH, "2.5e-1", test::kNotANumber},
            {CTransmitLDVDlg::IDC_PITCH, "-0.25", test::kSizeRange},
            {CTransmitLDVDlg::IDC_PITCH, "99999999999", test::kSizeRange},
            {CTransmitLDVDlg::IDC_PITCH, "fine", test::kNotANumber},
        },
        [&](const test::LengthRow&) {
            // A fresh profile file per row, so an earlier row's store cannot pass a later check.
            Profile::UseFile(dir.filePath(QStringLiteral("ldv%1.ini").arg(++opened)));
            return Open<CTransmitLDVDlg>(key.get());
        },
        [](Dialog&, const test::LengthRow&) {
            // The row's result: stored cutter and pitch, joined with " | ".
            return Get("LDV_MACHINING", "EndMillDiameter") + " | " + Get("LDV_MACHINING", "PITCH_MM");
        });

    // The dimple dialog takes the same check.
    key = CKey::CreateKeyOfType(CKey::TypeDimple);
    // These rows keep the current profile; a refused row is checked by its message only.
    test::RunLengthTable(
        prompter,
        {{CTransmitDimpleDlg::IDC_CUTTER, "1,2", "1.2"}, {CTransmitDimpleDlg::IDC_CUTTER, "1.2.", test::kNotANumber}},
        [&](const test::LengthRow&) { return Open<CTransmitDimpleDlg>(key.get()); },
        [](Dialog&, const test::LengthRow&) { return Get("DIMPLE_MACHINING", "EndMillDiameter"); });
}
