/*
 * Checks steps 4 and 5 of the key description sheet and the dialogs those steps open. Page4Test
 * builds step 4 over a key and a set of choices and reads back its defaults, visibility rules and
 * masks. It also checks what OnKillActive refuses and what OnOK stores. Page5Test runs step 5 and
 * its dimension and reference-picture dialogs on a key, then checks which fields, rotation and
 * picture reach the key. Dialogs and prompts are answered from the fixture's script and prompter
 * queues, so each answer is queued before the command that opens its dialog.
 */
#include "widgets/bitmapctrl.h"
#include "widgets/dib.h"
#include "widgets/maskededit.h"
#include "keyeditor/keydescriptionpage4.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"
#include "tests/keyeditor/editorfixture.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeWidget>

using vm::test::Answer;
using vm::test::EditorTest;

namespace {

using Page4 = CKeyDescriptionPage4;
using Page5 = CKeyDescriptionPage5;

class Page4Test : public EditorTest {
protected:
    // Builds a step-4 page with the given type, alignment, side mode and cut count. Side mode
    // defaults to 2 and cut count to 5. EnsureInitialized runs before OnSetActive, in the same
    // order a sheet would use, so the page's controls exist before activation fills them.
    std::unique_ptr<CKeyDescriptionPage4> Open(int type, int alignment, int sideMode = 2, int cuts = 5)
    {
        // Every page opened in one test gets the same choices object, and each call overwrites it.
        choices = {type, alignment, sideMode, cuts};
        auto page = std::make_unique<CKeyDescriptionPage4>(&key, &choices);
        page->EnsureInitialized();
        page->OnSetActive();
        return page;
    }
    // The page is handed the addresses of these fixture members, so they outlive every page that
    // Open returns within a test.
    CKey key;
    vm::DescriptionChoices choices;
};

TEST_F(Page4Test, NewKeysStartWithTheDefaultsOfTheirTypeAndAlignment)
{
    const struct {
        int type, alignment;
        const char *thickness, *tipDistance, *cuttingDepth;
    } cases[] = {
        {0, 0, "230", "580", "0"},
        {2, 1, "300", "250", "100"},
        {5, 1, "300", "0", "100"},
        {4, 1, "300", "580", "100"},
        {1, 1, "230", "250", "0"},
    };
    // Each case copies a new CKey's thickness, tip distance and cutting depth into the shared key,
    // so every case starts from default values whatever an earlier case left. Case {2, 1} then
    // expects 300, 250 and 100 in hundredths, an enabled cutting depth and tip-distance picture
    // 212.
    for (const auto& c : cases) {
        CKey fresh;
        key.m_dThickness = fresh.m_dThickness;
        key.m_dTipDistance = fresh.m_dTipDistance;
        key.m_dCuttingDepth = fresh.m_dCuttingDepth;
        key.m_nType = c.type;
        auto page = Open(c.type, c.alignment);
        EXPECT_EQ(page->ItemText(Page4::IDC_THICKNESS), c.thickness) << c.type << "/" << c.alignment;
        EXPECT_EQ(page->ItemText(Page4::IDC_TIP_DISTANCE), c.tipDistance) << c.type << "/" << c.alignment;
        EXPECT_EQ(page->ItemText(Page4::IDC_CUTTING_DEPTH), c.cuttingDepth) << c.type << "/" << c.alignment;
        // Types 0 and 1 count as flat: their cutting depth shows 0, and both the depth and
        // tip-opening fields are disabled.
        const bool flat = c.type <= 1;
        EXPECT_EQ(page->IsItemEnabled(Page4::IDC_CUTTING_DEPTH), !flat);
        EXPECT_EQ(page->IsItemEnabled(Page4::IDC_TIP_OPENING), !flat);
        // The valet check is shown only for type 0.
        EXPECT_EQ(page->IsItemShown(Page4::IDC_VALET), c.type == 0);
        EXPECT_EQ(vm::ShownPicture(*page, Page4::IDC_CUTTING_DEPTH_PICTURE), flat ? 241 : 240);
        EXPECT_EQ(vm::ShownPicture(*page, Page4::IDC_TIP_DISTANCE_PICTURE), c.alignment == 1 ? 212 : 211);
    }
}

TEST_F(Page4Test, TibbeHidesTheTipFieldsAndMayKeepThicknessZero)
{
    // With type 7 all six tip controls, fields and pictures alike, are hidden.
    auto page = Open(7, 1);
    for (int id : {Page4::IDC_TIP_DISTANCE, Page4::IDC_CUTTING_DEPTH, Page4::IDC_TIP_OPENING,
                   Page4::IDC_TIP_DISTANCE_PICTURE, Page4::IDC_CUTTING_DEPTH_PICTURE, Page4::IDC_TIP_OPENING_PICTURE})
        EXPECT_FALSE(page->IsItemShown(id)) << id;
    EXPECT_EQ(page->ItemText(Page4::IDC_THICKNESS), "0");
    // A thickness of 0 passes the kill-active check here without any prompt, unlike the refusal in
    // the next test.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Page4Test, ThicknessZeroIsRefused)
{
    key.m_dThickness = 1.5;
    auto page = Open(2, 0);
    // The key starts at 1.5 so that only the typed 0 makes the check fail. One message is shown,
    // with an empty caption.
    page->SetItemText(Page4::IDC_THICKNESS, "0");
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "厚度不可违 0");
    EXPECT_EQ(prompter.shown[0].caption, "");
    // Non-numeric text fails at parsing, before the zero check, and gets the integer message.
    page->SetItemText(Page4::IDC_THICKNESS, "abc");
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(prompter.shown.back().text, "Enter an integer.");
}

TEST_F(Page4Test, FixedDepthsMakeThePresetMask)
{
    key.m_strFixedDepthMask = "__3__";
    key.m_strPresetCode = "12*45";
    auto page = Open(0, 0);
    EXPECT_EQ(page->FixedDepthEdit()->text(), "__3__");
    EXPECT_EQ(page->PresetEdit()->text(), "12*45");
    // Each underscore becomes A, each digit becomes * and the dash is kept. So "__3_-9__" gives
    // "AA*A-*AA".
    EXPECT_EQ(vm::PresetMaskOf("__3_-9__"), "AA*A-*AA");

    // Both sides different: the mask has a separator between them.
    auto twoSides = Open(2, 0, 3, 3);
    // Side mode 3 with 3 cuts yields 3 + 1 + 3 = 7 characters, with the separator at index 3.
    EXPECT_EQ(twoSides->FixedDepthEdit()->text().size(), 7);
    EXPECT_EQ(twoSides->FixedDepthEdit()->text().at(3), u'-');
}

TEST_F(Page4Test, ValetNumberIsKeptOnlyForFlatDoubleSidedKeys)
{
    // Types 0 and 3 both start with valet depth 3.0, but only type 0 ticks the valet check. After
    // OK, type 3 stores 0.
    for (int type : {0, 3}) {
        key.m_nType = type;
        key.m_dValetDepth = 3.0;
        key.m_dThickness = 2.0;
        auto page = Open(type, 0);
        EXPECT_EQ(page->IsChecked(Page4::IDC_VALET), type == 0 ? 1 : 0);
        // OnOK is called only after OnKillActive accepts, as a sheet would, and with thickness 2.0
        // the check passes.
        ASSERT_TRUE(page->OnKillActive());
        page->OnOK();
        EXPECT_DOUBLE_EQ(key.m_dValetDepth, type == 0 ? 3.0 : 0.0) << type;
    }
}

TEST_F(Page4Test, ExtraShapeValuesAreStoredOnlyWhenAllFiveAreSet)
{
    key.m_dThickness = 2.0;
    // The sixth value lies outside the five the dialog edits and has to survive untouched.
    key.m_dExtraShape = {1, 1, 1, 1, 1, 7};
    auto page = Open(2, 0);
    // The answer is queued before IDC_OTHERS opens the dialog. Its fields are shown in hundredths,
    // so 1 reads "100", and typing 124 to 128 stores 1.24 to 1.28.
    script.push_back(Answer<CKeyExtraShapeDlg>(vm::IDOK, [](CKeyExtraShapeDlg& d) {
        EXPECT_EQ(d.ItemText(CKeyExtraShapeDlg::IDC_VALUE_1), "100");
        for (int i = 0; i < 5; ++i)
            d.SetItemText(CKeyExtraShapeDlg::IDC_VALUE_1 + i, QString::number(124 + i));
    }));
    page->SendCommand(Page4::IDC_OTHERS);
    ASSERT_TRUE(page->OnKillActive());
    page->OnOK();
    EXPECT_DOUBLE_EQ(key.m_dExtraShape[0], 1.24);
    EXPECT_DOUBLE_EQ(key.m_dExtraShape[4], 1.28);
    EXPECT_DOUBLE_EQ(key.m_dExtraShape[5], 7.0);

    // With one of the page's five values set to 0, OnOK leaves the key's values as they were and
    // the page's five values all end up 0.
    page->m_nExtraShape[2] = 0;
    page->OnOK();
    EXPECT_DOUBLE_EQ(key.m_dExtraShape[0], 1.24);
    EXPECT_EQ(page->m_nExtraShape, (std::array<int, 5>{}));
}

class Page5Test : public EditorTest {
protected:
    CKey key;
};

TEST_F(Page5Test, CarriesTheHiddenFieldsAndThePictureThrough)
{
    // The 6x4 picture is stored as DIB bytes. The copy taken below is compared after OK to show
    // the bytes pass through unchanged.
    QImage image(6, 4, QImage::Format_RGB888);
    image.fill(Qt::red);
    key.m_hPicture = BitmapToDib(image);
    // These fields, including the CRLF remark, are set on the key and read back after OK, so
    // changing only the door code leaves each of them as it was.
    key.m_nIgnitionCodeFrom = 1;
    key.m_nTrunkCodeTo = 999;
    key.m_strRemark = "line 1\r\nline 2";
    key.m_strCodeList = "1,2,3";
    key.m_strMemoPicture = "memo";
    key.m_nRotation = 1;
    key.m_bSystemFile = 0;
    const QByteArray picture = key.m_hPicture;
    CKeyDescriptionPage5 page(&key);
    page.EnsureInitialized();
    page.OnSetActive();
    // The system-file check is shown because the key is not a system file, and Remove is enabled
    // because the key has a picture.
    EXPECT_TRUE(page.IsItemShown(Page5::IDC_SYSTEM_FILE));
    EXPECT_TRUE(page.IsItemEnabled(Page5::IDC_REMOVE_PICTURE));
    EXPECT_EQ(page.Picture()->GetBitmap().size(), QSize(6, 4));
    page.SetChecked(Page5::IDC_SYSTEM_FILE, 1);
    page.SetItemText(Page5::IDC_DOOR_TO, "42");
    ASSERT_TRUE(page.OnKillActive());
    page.OnOK();
    EXPECT_EQ(key.m_nIgnitionCodeFrom, 1);
    EXPECT_EQ(key.m_nTrunkCodeTo, 999);
    EXPECT_EQ(key.m_nDoorCodeTo, 42);
    EXPECT_EQ(key.m_strRemark, "line 1\r\nline 2");
    EXPECT_EQ(key.m_strCodeList, "1,2,3");
    EXPECT_EQ(key.m_strMemoPicture, "memo");
    EXPECT_EQ(key.m_nRotation, 1);
    EXPECT_EQ(key.m_bSystemFile, 1);
    EXPECT_EQ(key.m_hPicture, picture);
}

// The handheld's key files keep no rotation: its step 5 offers none, and
// OK leaves the key's own; the desktop offers and stores it.
TEST_F(Page5Test, OnlyTheDesktopOffersTheKeyRotation)
{
    for (const vm::Edition edition : {vm::Edition::Desktop, vm::Edition::Handheld}) {
        const bool handheld = edition == vm::Edition::Handheld;
        SCOPED_TRACE(handheld ? "handheld" : "desktop");
        vm::EditionScope scope(edition);
        key.m_nRotation = -1;
        CKeyDescriptionPage5 page(&key);
        page.EnsureInitialized();
        page.OnSetActive();
        // The desktop shows the rotation label and both direction buttons, and the handheld hides
        // all three.
        for (int id : {Page5::IDC_ROTATION_LABEL, Page5::IDC_CLOCKWISE, Page5::IDC_COUNTER_CLOCKWISE})
            EXPECT_EQ(page.IsItemShown(id), !handheld) << id;
        if (!handheld)
            page.itemAs<QAbstractButton>(Page5::IDC_COUNTER_CLOCKWISE)->click();
        ASSERT_TRUE(page.OnKillActive());
        page.OnOK();
        EXPECT_EQ(key.m_nRotation, handheld ? -1 : 1);
    }
}

TEST_F(Page5Test, SystemFilesHideTheirCheckAndPicturesCanBeAddedAndRemoved)
{
    // The 3x3 PNG is written to a temporary directory so the file dialog has a real file to pick.
    QTemporaryDir dir;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = dir.filePath("p.png");
    ASSERT_TRUE(image.save(file));

    key.m_bSystemFile = 1;
    CKeyDescriptionPage5 page(&key);
    page.EnsureInitialized();
    // A system-file key hides its check, and with no picture yet Remove starts disabled.
    EXPECT_FALSE(page.IsItemShown(Page5::IDC_SYSTEM_FILE));
    EXPECT_FALSE(page.IsItemEnabled(Page5::IDC_REMOVE_PICTURE));
    // The file dialog is answered by selecting the saved file and accepting. After that Remove
    // becomes enabled and OK stores a 3x3 picture.
    script.push_back([file](QDialog& d) {
        EXPECT_NE(dynamic_cast<QFileDialog*>(&d), nullptr);
        static_cast<QFileDialog&>(d).selectFile(file);
        return int(QDialog::Accepted);
    });
    page.SendCommand(Page5::IDC_ADD_PICTURE);
    EXPECT_TRUE(page.IsItemEnabled(Page5::IDC_REMOVE_PICTURE));
    page.OnOK();
    EXPECT_EQ(DibToBitmap(key.m_hPicture).size(), QSize(3, 3));

    // The first removal is answered No and keeps the picture, and the second is answered Yes and
    // empties it. Both ask the same question.
    prompter.answers = {vm::IDNO, vm::IDYES};
    page.SendCommand(Page5::IDC_REMOVE_PICTURE);
    page.OnOK();
    EXPECT_FALSE(key.m_hPicture.isEmpty());
    page.SendCommand(Page5::IDC_REMOVE_PICTURE);
    page.OnOK();
    EXPECT_TRUE(key.m_hPicture.isEmpty());
    EXPECT_EQ(prompter.shown[0].text, "Remove the picture?");
}

TEST_F(Page5Test, DimensionTableStoresFourteenRows)
{
    // The key holds 3 rows, but the dialog always lists 14.
    key.m_nDimensionRows = 3;
    key.m_dDimensions[0] = 1.5;
    key.m_dDimensions[20] = 9.0;
    key.m_nReserved4 = 5;
    CKeyDimensionDlg dlg(&key);
    // Values are listed in hundredths, so 1.5 shows "150", and typing 275 into row 2 stores 2.75.
    script.push_back(Answer<CKeyDimensionDlg>(vm::IDOK, [](CKeyDimensionDlg& d) {
        auto* list = d.itemAs<QTreeWidget>(CKeyDimensionDlg::IDC_LIST);
        ASSERT_EQ(list->topLevelItemCount(), 14);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "150");
        list->setCurrentItem(list->topLevelItem(2));
        d.SetItemText(CKeyDimensionDlg::IDC_VALUE, "275");
    }));
    dlg.DoModal();
    // OK stores 14 rows and resets m_nReserved4 to 0. Index 20 lies past the 14 listed rows and
    // keeps 9.0.
    EXPECT_EQ(key.m_nDimensionRows, 14);
    EXPECT_EQ(key.m_nReserved4, 0);
    EXPECT_DOUBLE_EQ(key.m_dDimensions[2], 2.75);
    EXPECT_DOUBLE_EQ(key.m_dDimensions[0], 1.5);
    EXPECT_DOUBLE_EQ(key.m_dDimensions[20], 9.0);
}

TEST_F(Page5Test, ReferencePictureShowsTheKeysPictureAndLeavesTheKey)
{
    QImage image(5, 2, QImage::Format_RGB888);
    image.fill(Qt::green);
    key.m_hPicture = BitmapToDib(image);
    // The byte copy shows the dialog only displays the picture and never writes the key.
    const QByteArray before = key.m_hPicture;
    CKeyRefPictureDlg dlg(&key);
    dlg.EnsureInitialized();
    ASSERT_NE(dlg.Picture(), nullptr);
    EXPECT_EQ(dlg.Picture()->GetBitmap().size(), QSize(5, 2));
    EXPECT_EQ(key.m_hPicture, before);

    CKey none;
    CKeyRefPictureDlg empty(&none);
    empty.EnsureInitialized();
    // A key with no picture still gets a picture control, holding a null bitmap.
    EXPECT_TRUE(empty.Picture()->GetBitmap().isNull());
}

} // namespace
