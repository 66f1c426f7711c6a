/*
 * Tests the clamping dialogs against the fixture's own profile and scripted prompter. The
 * vise-change instruction picks its picture, its sentence and, on the handheld, a clamp picture
 * from the stored model, the key type and alignment, the clamp, the stop and decoding. The origin
 * dialog shows per-stop corrections from factory positions and stores absolute positions only on
 * OK. The auxiliary clamp offset and the depth correction are edited to 0.05 mm steps. Table tests
 * check which typed lengths are read and which are refused. A value left as shown is stored to its
 * last digit.
 */
#include "framework/messagebox.h"
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "machine/dialogs/clampcommands.h"
#include "machine/dialogs/depthcalibrationdlg.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/singlebitvisepropertydlg.h"
#include "machine/dialogs/visechangedlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "machine/jobs/clamprules.h"
#include "platform/edition.h"
#include "tests/machine/dialogs/dialogfixture.h"
#include "tests/machine/dialogs/typedlengths.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace vm;

namespace {

class ClampDialogs : public test::MachineDialogTest {
protected:
    // Counts openings in the origin length table, so that each row gets its own profile file.
    int m_opened = 0;
};

// dynamic_cast yields null when the control with this id is not a SpinButton.
SpinButton* Spin(Dialog& dlg, int id) { return dynamic_cast<SpinButton*>(dlg.item(id)); }

// The clamping instruction for a key, set up as its callers set it up; not
// yet opened.
struct Instruction {
    // The dialog keeps only a raw pointer to this key, and dlg is declared after it, so the dialog
    // is destroyed first and never points at a freed key.
    std::unique_ptr<CKey> key;
    std::unique_ptr<CViseChangeDlg> dlg;
};
Instruction MakeInstruction(int type, int alignment, int clamp, int stop, int decode = 0)
{
    // The dialog is only built here, and its controls are not set up yet; the caller runs
    // EnsureInitialized or show.
    Instruction i{CKey::CreateKeyOfType(type), std::make_unique<CViseChangeDlg>()};
    i.key->m_nAlignment = alignment;
    i.dlg->m_pKey = i.key.get();
    i.dlg->m_nClamp = clamp;
    i.dlg->m_nStopPosition = stop;
    i.dlg->m_nDecode = decode;
    return i;
}

} // namespace

TEST_F(ClampDialogs, ViseChangePictureAndSentence)
{
    const QString templateSentence = QStringLiteral("将钥匙依下列方式固定");
    // The picture the dialog template itself names, expected wherever no rule picks one.
    const int templatePicture = FindDialogTemplate(CViseChangeDlg::IDD)->Find(CViseChangeDlg::IDC_PICTURE)->picture;
    struct Case {
        int model; // -2: not stored (2)
        int type, alignment, clamp, stop, decode;
        int picture; // 0: the template's
        int sentence; // 0: the template's
    };
    // Outside decoding, the sentence follows the stop alone: stop 4 gives 183 and stops 0 to 3
    // give 184. A clamp of 3 still gets 184 though its picture falls back to the template's. Stop
    // 5 or -1 leaves both to the template.
    const Case cases[] = {
        // models 2 and 3, flat and laser keys, by clamp and stop
        {-2, 0, 0, 0, 0, 0, 274, 184},
        {2, 0, 0, 0, 1, 0, 270, 184},
        {2, 1, 1, 0, 2, 0, 271, 184},
        {3, 2, 1, 0, 3, 0, 272, 184},
        {3, 3, 1, 0, 4, 0, 273, 183},
        {2, 2, 0, 1, 0, 0, 265, 184},
        {2, 4, 1, 1, 1, 0, 266, 184},
        {2, 5, 1, 1, 2, 0, 267, 184},
        {3, 2, 1, 1, 3, 0, 268, 184},
        {3, 2, 1, 1, 4, 0, 269, 183},
        {2, 2, 0, 2, 0, 0, 281, 184},
        {3, 2, 1, 2, 3, 0, 307, 184},
        // dimple and tubular keys whatever the clamp and stop
        {2, 6, 0, 1, 0, 0, 309, 184},
        {3, 6, 1, 1, 1, 0, 310, 184},
        {3, 8, 0, 0, 4, 0, 318, 183},
        {3, 8, 0, 2, 0, 0, 318, 184},
        // models 0 and 1 (and any other) by stop
        {0, 0, 0, 0, 0, 0, 149, 184},
        {0, 2, 0, 1, 0, 0, 283, 184},
        {1, 2, 0, 2, 0, 0, 283, 184},
        {1, 6, 1, 0, 1, 0, 150, 184},
        {0, 2, 1, 0, 2, 0, 151, 184},
        {1, 2, 1, 0, 3, 0, 152, 184},
        {0, 0, 0, 0, 4, 0, 210, 183},
        {-1, 8, 0, 0, 4, 0, 210, 183},
        {7, 0, 0, 0, 1, 0, 150, 184},
        // decoding
        {2, 0, 0, 0, 2, 1, 271, 210},
        {2, 0, 0, 1, 4, 1, 269, 211},
        {0, 0, 0, 1, 4, 1, 210, 211},
        // outside the rules: the template stays
        {2, 0, 0, 0, 5, 0, 0, 0},
        {2, 0, 0, 3, 1, 0, 0, 184},
        {0, 0, 0, 0, -1, 1, 0, 0},
    };
    // The row number names each row's profile file and labels failed expectations.
    int row = 0;
    for (const Case& c : cases) {
        // A fresh profile per row, so a MODEL stored by one row never reaches the next; rows with
        // model -2 so read no MODEL at all.
        Profile::UseFile(dir.filePath(QStringLiteral("row%1.ini").arg(++row)));
        if (c.model != -2)
            Store("MODEL", c.model);
        Instruction i = MakeInstruction(c.type, c.alignment, c.clamp, c.stop, c.decode);
        CViseChangeDlg& dlg = *i.dlg;
        // Initialising without showing is enough for the picture and the instruction text to be
        // chosen.
        dlg.EnsureInitialized();
        EXPECT_EQ(ShownPicture(dlg, CViseChangeDlg::IDC_PICTURE), c.picture ? c.picture : templatePicture)
            << "row " << row;
        EXPECT_EQ(dlg.ItemText(CViseChangeDlg::IDC_INSTRUCTION), c.sentence ? LoadString(c.sentence) : templateSentence)
            << "row " << row;
    }
}

// The handheld knows the larger machines' rules for model 2 only and shows
// beside the instruction which clamp holds the key, where there are two.
TEST_F(ClampDialogs, HandheldShowsWhichClampBesideTheInstruction)
{
    // Switches to the handheld edition for the whole test body.
    EditionScope handheld(Edition::Handheld);
    struct Case {
        int model, type, alignment, clamp, stop;
        int picture, clampPicture; // 0: the clamp picture hidden
    };
    // Model 2 rows expect the same pictures as the desktop table (e.g. 272, 269, 281, 310, 318).
    // Model 3 gets the stop-based pictures that models 0 and 1 get (150 for stop 1). The clamp
    // picture is 209 for the top clamp and 205 for the bottom one; it stays hidden for the reverse
    // clamp and for dimple and tubular keys.
    const Case cases[] = {
        {2, CKey::TypeBitDouble, 1, ClampTop, 3, 272, 209},
        {2, CKey::TypeLaserInside, 1, ClampBottom, 4, 269, 205},
        {2, CKey::TypeLaserInside, 0, ClampReverse, 0, 281, 0},
        {2, CKey::TypeDimple, 1, ClampBottom, 1, 310, 0},
        {2, CKey::TypeTubular, 0, ClampTop, 4, 318, 0},
        {3, CKey::TypeBitDouble, 1, ClampTop, 1, 150, 209},
        {0, CKey::TypeLaserInside, 1, ClampTop, 4, 210, 205},
        {1, CKey::TypeLaserInside, 0, ClampBottom, 0, 283, 205},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        Store("MODEL", c.model);
        Instruction i = MakeInstruction(c.type, c.alignment, c.clamp, c.stop);
        CViseChangeDlg& dlg = *i.dlg;
        // Shown rather than only initialised, since IsItemShown depends on the dialog being
        // visible.
        dlg.show();
        EXPECT_EQ(ShownPicture(dlg, CViseChangeDlg::IDC_PICTURE), c.picture) << "row " << row;
        EXPECT_EQ(dlg.IsItemShown(CViseChangeDlg::IDC_CLAMP_PICTURE), c.clampPicture != 0) << "row " << row;
        if (c.clampPicture) {
            EXPECT_EQ(ShownPicture(dlg, CViseChangeDlg::IDC_CLAMP_PICTURE), c.clampPicture) << "row " << row;
        }
        // The handheld's strings keep the template's sentence where they lack it.
        const int sentence = c.stop == 4 ? 183 : 184;
        // Stop 4 expects string 183 and the other stops 184; where the handheld's strings lack
        // that id, the template's own text for the instruction is expected instead.
        EXPECT_EQ(dlg.ItemText(CViseChangeDlg::IDC_INSTRUCTION),
                  HasString(sentence) ? LoadString(sentence)
                                      : QString::fromUtf8(dlg.Template()->Find(CViseChangeDlg::IDC_INSTRUCTION)->text))
            << "row " << row;
    }
}

// The clamping instruction as the operator sees it: each picture fits its box
// and shows the key (brass) and the stop or clamp to use (red). With
// VM_SCREENSHOTS set, the dialogs are saved there to be looked at.
TEST_F(ClampDialogs, ClampingInstructionShowsItsPictures)
{
    struct Case {
        const char* name;
        Edition edition;
        int model, type, alignment, clamp, stop, decode;
        // Each listed control is checked for a visible picture that fits inside the label.
        std::vector<int> pictures; // the picture controls that must show
    };
    const Case cases[] = {
        {"desktop-top-clamp-stop5", Edition::Desktop, 2, CKey::TypeBitDouble, 1, ClampTop, 4, 0,
         {CViseChangeDlg::IDC_PICTURE}},
        {"desktop-decode-reverse-clamp", Edition::Desktop, 3, CKey::TypeLaserInside, 0, ClampReverse, 0, 1,
         {CViseChangeDlg::IDC_PICTURE}},
        {"handheld-bottom-clamp-stop4", Edition::Handheld, 2, CKey::TypeLaserInside, 1, ClampBottom, 3, 0,
         {CViseChangeDlg::IDC_PICTURE, CViseChangeDlg::IDC_CLAMP_PICTURE}},
    };
    // When the variable is unset or empty, no screenshot is written.
    const QString folder = qEnvironmentVariable("VM_SCREENSHOTS");
    // Colour tests per pixel: (200, 50, 50) counts as red, and (230, 200, 140) counts as brass,
    // with blue between 110 and 175.
    auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 100; };
    auto brass = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 180 && qBlue(c) > 110 && qBlue(c) < 175; };
    for (const Case& c : cases) {
        EditionScope edition(c.edition);
        Store("MODEL", c.model);
        Instruction i = MakeInstruction(c.type, c.alignment, c.clamp, c.stop, c.decode);
        CViseChangeDlg& dlg = *i.dlg;
        dlg.show();
        // The dialog is rendered as a whole, so the pixel counts below use dialog coordinates.
        const QImage shot = dlg.grab().toImage();
        if (!folder.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"))));
        }
        for (int id : c.pictures) {
            auto* label = dlg.itemAs<QLabel>(id);
            // ASSERT ends this test as soon as a control is not a label, before its pixmap is
            // used.
            ASSERT_NE(label, nullptr) << c.name << " " << id;
            EXPECT_TRUE(label->isVisible()) << c.name << " " << id;
            EXPECT_FALSE(label->pixmap().isNull()) << c.name << " " << id;
            // A pixmap no larger than its label is not cut off by the box.
            EXPECT_LE(label->pixmap().width(), label->width()) << c.name << " " << id;
            EXPECT_LE(label->pixmap().height(), label->height()) << c.name << " " << id;
            // Maps the label's top-left corner into the dialog, so that the box selects the
            // label's pixels in the grabbed image; bottom() and right() are inclusive, matching
            // the <= loops.
            const QRect box(label->mapTo(&dlg, QPoint(0, 0)), label->size());
            int marks = 0, keys = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    marks += red(shot.pixel(x, y));
                    keys += brass(shot.pixel(x, y));
                }
            // More than 30 pixels of each colour are needed, so a few stray pixels of a similar
            // shade do not pass.
            EXPECT_GT(marks, 30) << c.name << " " << id;
            EXPECT_GT(keys, 30) << c.name << " " << id;
        }
    }
}

// The dialog shows each stop's correction from its factory position and stores absolute positions
// on OK. Here, with model 1, stored 26.5 for stop 4 shows 0.50 mm and stored 10 for stop 2 shows
// 0.00 mm; the factory positions are therefore 26 and 10.
TEST_F(ClampDialogs, OriginDialogShowsCorrectionsAndSavesAbsolutePositions)
{
    Store("MODEL", 1);
    Store("OrgX2", "10");
    Store("OrgX4", "26.5");
    Store("OrgY", "0.2");
    CViseOriginDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("夹具基准点设置"));
    EXPECT_EQ(ShownPicture(dlg, CViseOriginDlg::IDC_PICTURE), 284);
    // The stop 2 button sits at 107 dialog units, converted to pixels by MapDialogRect.
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_STOP2)->x(), dlg.MapDialogRect(QRect(107, 0, 0, 0)).x());
    // The dialog opens on stop 4.
    EXPECT_TRUE(dlg.IsChecked(CViseOriginDlg::IDC_STOP4));
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X_LABEL), QStringLiteral("钥匙头尖部(#4)"));
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "0.50mm");
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_Y), "0.20mm");

    // Stop 2 on model 1: the label moves to 50, its edit and spin beside it.
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP2)->click();
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X_LABEL), QStringLiteral("钥匙头尖部(#2)"));
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "0.00mm");
    const int x50 = dlg.MapDialogRect(QRect(50, 0, 0, 0)).x();
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_LABEL)->x(), x50);
    // The edit starts 50 dialog units to the right of its label.
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X)->x(), x50 + dlg.MapDialogRect(QRect(50, 0, 0, 0)).x());
    auto* x = dlg.itemAs<QLineEdit>(CViseOriginDlg::IDC_X);
    x->clear();
    // The correction typed for stop 2 is kept when stop 1 is chosen, and OK stores it as 10 + 0.3
    // = 10.3.
    QTest::keyClicks(x, "0.3");
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP1)->click();
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X_LABEL), QStringLiteral("钥匙肩\n(#1)"));
    Spin(dlg, CViseOriginDlg::IDC_X_SPIN)->Press(-1); // the left arrow subtracts
    // Stop 1's factory position is 0 here, so one step of 0.05 down shows -0.05mm and stores
    // -0.05.
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "-0.05mm");
    Spin(dlg, CViseOriginDlg::IDC_Y_SPIN)->Press(+1); // the up arrow subtracts
    // The stored 0.2 minus one 0.05 step gives 0.15.
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_Y), "0.15mm");

    EXPECT_EQ(Stored("OrgX1"), "<none>"); // nothing before OK
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("OrgX1"), "-0.05");
    EXPECT_EQ(Stored("OrgX2"), "10.3");
    // Stops 3 and 5 were never stored, yet OK writes their factory positions, 21 and 31, along
    // with the rest.
    EXPECT_EQ(Stored("OrgX3"), "21");
    EXPECT_EQ(Stored("OrgX4"), "26.5");
    EXPECT_EQ(Stored("OrgX5"), "31");
    EXPECT_EQ(Stored("OrgY"), "0.15");

    // Opened again, the same corrections come back.
    CViseOriginDlg again;
    again.show();
    // A new dialog opens on stop 4 again and works its corrections out from the stored positions:
    // 26.5 gives 0.50 and 10.3 gives 0.30.
    EXPECT_EQ(again.ItemText(CViseOriginDlg::IDC_X), "0.50mm");
    EXPECT_EQ(again.ItemText(CViseOriginDlg::IDC_Y), "0.15mm");
    again.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP2)->click();
    EXPECT_EQ(again.ItemText(CViseOriginDlg::IDC_X), "0.30mm");
}

// On model 0, the factory-default button resets what is shown to corrections of zero. Only OK
// stores the factory positions, so cancelling leaves the stored 80 and writes nothing for stop 1.
TEST_F(ClampDialogs, OriginResetStoresFactoryValuesOnlyOnOk)
{
    Store("MODEL", 0);
    Store("OrgX3", "80");
    Store("OrgY", "2");
    {
        CViseOriginDlg dlg;
        dlg.show();
        dlg.SendCommand(CViseOriginDlg::IDC_FACTORY_DEFAULT);
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "0.00mm");
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_Y), "0.00mm");
        dlg.SendCommand(IDCANCEL);
        EXPECT_EQ(dlg.result(), IDCANCEL);
    }
    EXPECT_EQ(Stored("OrgX3"), "80");
    EXPECT_EQ(Stored("OrgX1"), "<none>");
    CViseOriginDlg dlg;
    dlg.show();
    dlg.SendCommand(CViseOriginDlg::IDC_FACTORY_DEFAULT);
    dlg.SendCommand(IDOK);
    const char* factory[] = {"65", "75", "86", "91", "96"};
    // The Latin-1 bytes live until the end of the full expression, long enough for Stored to read
    // the key.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Stored(QStringLiteral("OrgX%1").arg(k).toLatin1().constData()), factory[k - 1]) << k;
    EXPECT_EQ(Stored("OrgY"), "0");
}

// For a model the dialog has no layout for, choosing stop 2 leaves the label where it was. The
// stored 12.5 shows as 12.50mm, a correction counted from zero.
TEST_F(ClampDialogs, OriginOutsideTheKnownModelsDoesNotMoveTheXControls)
{
    Store("MODEL", 5);
    Store("OrgX2", "12.5");
    CViseOriginDlg dlg;
    dlg.show();
    const QPoint label = dlg.item(CViseOriginDlg::IDC_X_LABEL)->pos();
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP2)->click();
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_LABEL)->pos(), label);
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "12.50mm");
    EXPECT_EQ(ShownPicture(dlg, CViseOriginDlg::IDC_PICTURE), 157);
}

// No MODEL is stored here, so stop 4's factory position is 29, as for model 2, and the accepted
// 0.3mm stores 29.3.
TEST_F(ClampDialogs, OriginRefusesTextsThatAreNotNumbers)
{
    Store("OrgX4", "29.2");
    Store("OrgY", "0.1");
    CViseOriginDlg dlg;
    dlg.show();
    dlg.SetItemText(CViseOriginDlg::IDC_X, "abc");
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP1)->click();
    dlg.SendCommand(IDOK);
    // The prompter records each message instead of showing it; exactly one is expected for the bad
    // text.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter a number.");
    EXPECT_TRUE(dlg.isVisible());
    // On OK, the dialog returns to the stop whose text is not a number and stays open without
    // storing anything.
    EXPECT_TRUE(dlg.IsChecked(CViseOriginDlg::IDC_STOP4)); // back at the stop without a number
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "");
    EXPECT_EQ(Stored("OrgX4"), "29.2");

    dlg.SetItemText(CViseOriginDlg::IDC_X, "0.3mm");
    dlg.SetItemText(CViseOriginDlg::IDC_Y, "");
    dlg.SendCommand(IDOK);
    // An empty Y counts as not a number: a second message, and OrgY stays 0.1.
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(Stored("OrgY"), "0.1");

    dlg.SetItemText(CViseOriginDlg::IDC_Y, "-0.4");
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("OrgX4"), "29.3");
    EXPECT_EQ(Stored("OrgY"), "-0.4");
}

// The V1 offset shows 4.mm when nothing is stored, and its up arrow adds 0.05. Cancel stores
// nothing. A stored text with a unit and trailing words shows 3.5mm. "V1" is refused, and an
// accepted value is stored as typed.
TEST_F(ClampDialogs, AuxiliaryClampOffset)
{
    {
        CSingleBitVisePropertyDlg dlg;
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "V1 Clamp Property");
        EXPECT_EQ(dlg.ItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN), "4.mm");
        Spin(dlg, CSingleBitVisePropertyDlg::IDC_Y_ORIGIN_SPIN)->Press(+1);
        EXPECT_EQ(dlg.ItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN), "4.05mm");
        dlg.SendCommand(IDCANCEL);
    }
    EXPECT_EQ(Stored("V1_Y_Org"), "<none>");

    Store("V1_Y_Org", "3.5 mm (V1)");
    CSingleBitVisePropertyDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.ItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN), "3.5mm");
    Spin(dlg, CSingleBitVisePropertyDlg::IDC_Y_ORIGIN_SPIN)->Press(-1);
    Spin(dlg, CSingleBitVisePropertyDlg::IDC_Y_ORIGIN_SPIN)->Press(-1);
    EXPECT_EQ(dlg.ItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN), "3.4mm");
    dlg.SetItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "V1");
    dlg.SendCommand(IDOK);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter a number.");
    EXPECT_EQ(Stored("V1_Y_Org"), "3.5 mm (V1)");
    dlg.SetItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "3.4mm");
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("V1_Y_Org"), "3.4mm");
}

// RunDepthCalibration opens the dialog through the scripted runner, so each call runs the handler
// once. The correction shows -0.10mm when nothing is stored, and one step up stores -0.09mm. A
// cancelled step stores nothing.
TEST_F(ClampDialogs, DepthCalibrationLoadsAndStoresTheProfile)
{
    QStringList shown;
    // The inspection runs after initialisation and before OK, so the spin press is part of what OK
    // saves.
    AnswerSubDialogs(IDOK, [&](Dialog& d) {
        shown << d.ItemText(CDepthCalibrationDlg::IDC_CORRECTION);
        Spin(d, CDepthCalibrationDlg::IDC_CORRECTION_SPIN)->Press(+1);
    });
    RunDepthCalibration(nullptr);
    EXPECT_EQ(shown, QStringList{"-0.10mm"});
    EXPECT_EQ(Stored("DEPTH_CALIBRATION"), "-0.09mm");

    AnswerSubDialogs(IDCANCEL, [&](Dialog& d) {
        shown << d.ItemText(CDepthCalibrationDlg::IDC_CORRECTION);
        Spin(d, CDepthCalibrationDlg::IDC_CORRECTION_SPIN)->Press(-1);
    });
    RunDepthCalibration(nullptr);
    EXPECT_EQ(shown.back(), "-0.09mm");
    EXPECT_EQ(Stored("DEPTH_CALIBRATION"), "-0.09mm");

    // Shown to 0.01 mm, a stored value left as shown keeps its last digit.
    Store("DEPTH_CALIBRATION", "0.123");
    AnswerSubDialogs(IDOK, [&](Dialog& d) { shown << d.ItemText(CDepthCalibrationDlg::IDC_CORRECTION); });
    RunDepthCalibration(nullptr);
    EXPECT_EQ(shown.back(), "0.12mm");
    EXPECT_EQ(Stored("DEPTH_CALIBRATION"), "0.123");
    // The runner records the class of each dialog it opened: three calls, three depth calibration
    // dialogs.
    EXPECT_EQ(runner.classNames,
              (std::vector<QString>{"CDepthCalibrationDlg", "CDepthCalibrationDlg", "CDepthCalibrationDlg"}));
}

TEST_F(ClampDialogs, DepthCalibrationRefusesTextsThatAreNotNumbers)
{
    CDepthCalibrationDlg dlg;
    // The correction is handed in before showing, as the opener hands in the stored one; OK leaves
    // the accepted text in this member.
    dlg.m_strCorrection = "-0.10mm";
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("深度校正"));
    dlg.SetItemText(CDepthCalibrationDlg::IDC_CORRECTION, "mm");
    dlg.SendCommand(IDOK);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter a number.");
    dlg.SetItemText(CDepthCalibrationDlg::IDC_CORRECTION, "-0.2mm");
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_strCorrection, "-0.2mm");
}

// Model 2: stop 4's factory X is 29 mm and Y is 0. A correction moves a
// stop or the key centre line by 10 mm at most either way; a typed slip
// ("29" for 0.29, "40000000") is refused in millimetres.
constexpr char kOriginCorrectionRange[] = "Enter a number from -10 to 10 mm.";

TEST_F(ClampDialogs, OriginTypedCorrectionsAreReadInFullOrRefused)
{
    test::RunLengthTable(
        prompter,
        {
            {CViseOriginDlg::IDC_X, "0,3", "29.3 0"},          // decimal comma
            {CViseOriginDlg::IDC_X, "-0.5mm", "28.5 0"},       // a position may lie below the stop
            {CViseOriginDlg::IDC_X, "1e9", test::kNotANumber}, // exponent
            {CViseOriginDlg::IDC_X, "99999999999", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_X, "10", "39 0"},              // the furthest a correction goes
            {CViseOriginDlg::IDC_X, "-10mm", "19 0"},
            {CViseOriginDlg::IDC_X, "10.01", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_X, "40000000", kOriginCorrectionRange}, // stored as 40000029 before
            {CViseOriginDlg::IDC_X, "99999", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_X, "29", kOriginCorrectionRange}, // the position typed for its correction
            {CViseOriginDlg::IDC_X, "abc", test::kNotANumber},
            {CViseOriginDlg::IDC_X, "0.3 mm 2", test::kNotANumber},
            {CViseOriginDlg::IDC_Y, "-0,25 MM", "29 -0.25"},
            {CViseOriginDlg::IDC_Y, "-88888", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_Y, "99999999999", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_Y, "-10.5", kOriginCorrectionRange},
            {CViseOriginDlg::IDC_Y, "1e-3", test::kNotANumber},
        },
        [this](const test::LengthRow&) {
            // Every row opens on a fresh profile, so it starts from factory positions rather than
            // from what the row before stored.
            Profile::UseFile(dir.filePath(QStringLiteral("origin%1.ini").arg(++m_opened)));
            auto dlg = std::make_unique<CViseOriginDlg>();
            dlg->show();
            return dlg;
        },
        [this](Dialog&, const test::LengthRow&) { return Stored("OrgX4") + u' ' + Stored("OrgY"); });
}

TEST_F(ClampDialogs, AuxiliaryClampTypedOffsetsAreReadInFullOrRefused)
{
    // The offset may range from -20 to 20 mm. An accepted text is stored with a decimal point for
    // a comma and the spaces trimmed, its unit kept as typed: "3,5mm" becomes "3.5mm".
    test::RunLengthTable(
        prompter,
        {
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "3,5mm", "3.5mm"},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, " -0.5 ", "-0.5"},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "4e1", test::kNotANumber},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "99999999999mm", "Enter a number from -20 to 20 mm."},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "42949672.94", "Enter a number from -20 to 20 mm."},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "-400", "Enter a number from -20 to 20 mm."},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "20.01mm", "Enter a number from -20 to 20 mm."},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "-20", "-20"},
            {CSingleBitVisePropertyDlg::IDC_Y_ORIGIN, "V1", test::kNotANumber},
        },
        [](const test::LengthRow&) {
            auto dlg = std::make_unique<CSingleBitVisePropertyDlg>();
            dlg->show();
            return dlg;
        },
        [this](Dialog&, const test::LengthRow&) { return Stored("V1_Y_Org"); });
}

TEST_F(ClampDialogs, DepthCalibrationTypedCorrectionsAreReadInFullOrRefused)
{
    // The correction may range from -5 to 5 mm. The accepted text is left in m_strCorrection with
    // a point for the comma and the unit as typed.
    test::RunLengthTable(
        prompter,
        {
            {CDepthCalibrationDlg::IDC_CORRECTION, "-0,15mm", "-0.15mm"},
            {CDepthCalibrationDlg::IDC_CORRECTION, "0.2", "0.2"},
            {CDepthCalibrationDlg::IDC_CORRECTION, "-1E-1", test::kNotANumber},
            {CDepthCalibrationDlg::IDC_CORRECTION, "-99999999999", "Enter a number from -5 to 5 mm."},
            {CDepthCalibrationDlg::IDC_CORRECTION, "10737418.24", "Enter a number from -5 to 5 mm."},
            {CDepthCalibrationDlg::IDC_CORRECTION, "-9999999", "Enter a number from -5 to 5 mm."},
            {CDepthCalibrationDlg::IDC_CORRECTION, "5.01", "Enter a number from -5 to 5 mm."},
            {CDepthCalibrationDlg::IDC_CORRECTION, "-5mm", "-5mm"},
            {CDepthCalibrationDlg::IDC_CORRECTION, "zero", test::kNotANumber},
        },
        [](const test::LengthRow&) {
            auto dlg = std::make_unique<CDepthCalibrationDlg>();
            dlg->m_strCorrection = "-0.10mm";
            dlg->show();
            return dlg;
        },
        [](Dialog& d, const test::LengthRow&) { return static_cast<CDepthCalibrationDlg&>(d).m_strCorrection; });

    // The opener stores what the dialog kept.
    runner.handler = [](QDialog& d) {
        auto& dlg = static_cast<Dialog&>(d);
        dlg.show();
        test::TypeInto(dlg, CDepthCalibrationDlg::IDC_CORRECTION, "-0,15mm");
        test::ClickButton(dlg, IDOK);
        return dlg.result();
    };
    RunDepthCalibration(nullptr);
    EXPECT_EQ(Stored("DEPTH_CALIBRATION"), "-0.15mm");
}

// A value the operator did not change is stored as it was, to its last
// digit, though the dialog shows fewer decimals; a stop shown and left alone
// keeps its value too. What the operator does change is stored as typed.
TEST_F(ClampDialogs, UntouchedValuesAreStoredAsTheyWere)
{
    // Model 2: stop 2's factory position is 23 and stop 4's is 29, so the stored 23.456 and 29.456
    // both show 0.46mm. Stop 3's stored 40.5 shows 14.50mm, a correction beyond the 10 mm typed
    // range that stays because it is never changed.
    Store("MODEL", 2);
    Store("OrgX2", "23.456");
    Store("OrgX4", "29.456");
    Store("OrgY", "0.123");
    Store("OrgX5", "34,75mm"); // a comma an earlier version stored
    Store("OrgX3", "40.5");    // 14.5 mm past the factory stop: no longer typed, but kept
    {
        CViseOriginDlg dlg;
        dlg.show();
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "0.46mm");
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_Y), "0.12mm");
        // Real mouse clicks go through the radio buttons' own event handling.
        QTest::mouseClick(dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP2), Qt::LeftButton);
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "0.46mm");
        QTest::mouseClick(dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP4), Qt::LeftButton);
        test::ClickButton(dlg, IDOK);
        EXPECT_EQ(dlg.result(), IDOK);
    }
    EXPECT_EQ(Stored("OrgX2"), "23.456");
    EXPECT_EQ(Stored("OrgX4"), "29.456");
    EXPECT_EQ(Stored("OrgY"), "0.123");
    // Though left alone, the stop 5 value stored with a comma and a unit is stored again in plain
    // form.
    EXPECT_EQ(Stored("OrgX5"), "34.75");
    EXPECT_EQ(Stored("OrgX3"), "40.5");
    // Stop 1 had nothing stored, so its factory position, 0, is written.
    EXPECT_EQ(Stored("OrgX1"), "0"); // none stored: the factory position, as ever

    // Changed by the operator, a value is stored as typed; typed back to what
    // the dialog showed, the stored one stays.
    {
        CViseOriginDlg dlg;
        dlg.show();
        // At stop 4, a typed 0.5 stores 29 + 0.5 = 29.5.
        test::TypeInto(dlg, CViseOriginDlg::IDC_X, "0.5");
        test::TypeInto(dlg, CViseOriginDlg::IDC_Y, "0.1mm");
        // Y is typed back to what was shown (0.12mm), which counts as no change, so the stored
        // 0.123 stays.
        test::TypeInto(dlg, CViseOriginDlg::IDC_Y, "0.12mm");
        QTest::mouseClick(dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP2), Qt::LeftButton);
        // One step up from the shown 0.46 gives 0.51, so stop 2 stores 23 + 0.51 = 23.51 and the
        // third decimal is gone.
        Spin(dlg, CViseOriginDlg::IDC_X_SPIN)->Press(+1);
        test::ClickButton(dlg, IDOK);
    }
    EXPECT_EQ(Stored("OrgX4"), "29.5");
    EXPECT_EQ(Stored("OrgX2"), "23.51");
    EXPECT_EQ(Stored("OrgY"), "0.123");

    // Only a change is checked: stop 3 shown as it is goes on, changed it is
    // refused; typed back to its value it is kept again.
    {
        CViseOriginDlg dlg;
        dlg.show();
        QTest::mouseClick(dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP3), Qt::LeftButton);
        EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X), "14.50mm");
        // 14.6 is a change, so it is checked and lies beyond 10 mm: a message, result 0, and the
        // dialog stays open.
        test::TypeInto(dlg, CViseOriginDlg::IDC_X, "14.6");
        test::ClickButton(dlg, IDOK);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, kOriginCorrectionRange);
        EXPECT_EQ(dlg.result(), 0);
        // Typed back to the shown 14.5, the value is unchanged again and OK accepts it.
        test::TypeInto(dlg, CViseOriginDlg::IDC_X, "14.5");
        test::ClickButton(dlg, IDOK);
        EXPECT_EQ(dlg.result(), IDOK);
        // Cleared so the check at the end sees only messages from the table below.
        prompter.shown.clear();
    }
    EXPECT_EQ(Stored("OrgX3"), "40.5");

    // The depth correction and the V1 offset: shown to their decimals, kept
    // as stored when OK is clicked without a change.
    const struct {
        const char* key;
        const char* stored;
        const char* shown;
    } kept[] = {
        {"DEPTH_CALIBRATION", "-0.155", "-0.15mm"},
        {"DEPTH_CALIBRATION", "-0,2", "-0.20mm"},
        {"V1_Y_Org", "4,55", "4.55mm"},
        {"V1_Y_Org", "3.5 mm", "3.5mm"},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.stored);
        Store(k.key, QString::fromLatin1(k.stored));
        QString shown;
        // The handler reads the correction control, used only by the depth rows; the V1 rows open
        // their dialog directly, not through the runner.
        runner.handler = [&](QDialog& d) {
            auto& dlg = static_cast<Dialog&>(d);
            dlg.show();
            shown = dlg.ItemText(CDepthCalibrationDlg::IDC_CORRECTION);
            test::ClickButton(dlg, IDOK); // nothing touched
            return dlg.result();
        };
        if (QLatin1String(k.key) == QLatin1String("DEPTH_CALIBRATION")) {
            RunDepthCalibration(nullptr);
        } else {
            CSingleBitVisePropertyDlg dlg;
            dlg.show();
            shown = dlg.ItemText(CSingleBitVisePropertyDlg::IDC_Y_ORIGIN);
            test::ClickButton(dlg, IDOK);
            EXPECT_EQ(dlg.result(), IDOK);
        }
        EXPECT_EQ(shown, QString::fromLatin1(k.shown));
        // The stored text must come back exactly, comma and unit included: OK without a change
        // writes none of these keys anew.
        EXPECT_EQ(Stored(k.key), QString::fromLatin1(k.stored));
    }
    // No row of the table raised a message.
    EXPECT_TRUE(prompter.shown.empty());
}
