/*
 * Runs the new-key and edit-key flows end to end against a key database built on real folders and
 * files. FlowTest's SetUp writes two key files and a subfolder under one maker, builds the
 * database over them and attaches Passwords as its password prompts. Each test selects a tree
 * item, then queues answers for the description sheet (Describe or WalkSheet), the save dialog
 * (Save or Answer) and any side dialogs. It then runs NewCustomKey, EditKey or DescribeKey and
 * checks the files written, the open key and which dialogs ran.
 */
#include "keyeditor/keyeditflows.h"
#include "framework/profile.h"
#include "keydb/keydatabase.h"
#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionpage2.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keyeditor/keydescriptionpage4.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keyeditor/sidedialogs.h"
#include "keymodel/keylaserinside.h"
#include "keymodel/keypassword.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keyeditor/editorfixture.h"
#include "tests/keymodel/keyfixtures.h"

#include <QAbstractButton>
#include <QFile>
#include <QTreeWidget>

using vm::KeyDatabase;
using vm::test::Answer;
using vm::test::WalkSheet;

namespace {

using Page1 = CKeyDescriptionPage1;
using Page2 = CKeyDescriptionPage2;
using Page3 = CKeyDescriptionPage3;
using Page4 = CKeyDescriptionPage4;
using Page5 = CKeyDescriptionPage5;
using SaveDlg = CKeyDescriptionSaveDlg;

// Returns an empty array when the file can't be opened, so comparing against a missing file never
// matches a file that has content.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Passwords : public vm::KeyOpenPrompts {
public:
    QString answer;
    int asked = 0;
    // Counts each request and always supplies the preset answer as if the user had typed it.
    bool AskKeyPassword(QString& typed) override
    {
        ++asked;
        typed = answer;
        return true;
    }
    void ShowKeyNotice(const QString&, const QString&) override {}
    // Any wrong-password notice fails the test, so reopening a key with a mismatched answer shows
    // up as a failure.
    void ShowWrongPassword(const QString&, const QString&) override { ADD_FAILURE() << "wrong password"; }
};

class FlowTest : public vm::test::EditorTest {
protected:
    void SetUp() override
    {
        // FLAT1 is a non-system double-sided key, and LOCKED is protected with the hash of "old".
        // Both get a blade width and thickness so they pass the sheet's checks.
        ASSERT_TRUE(f.Key(Maker() + "FLAT1.vif", CKey::TypeBitDouble, [](CKey& k) {
            k.m_bSystemFile = 0;
            k.m_dBladeWidth = 1.0;
            k.m_dThickness = 2.3;
        }));
        ASSERT_TRUE(f.Key(Maker() + "LOCKED.vif", CKey::TypeBitSingle, [](CKey& k) {
            k.m_strPassword = vm::HashKeyPassword("old");
            k.m_dBladeWidth = 1.0;
            k.m_dThickness = 2.3;
        }));
        ASSERT_TRUE(f.Folder(Maker() + "Sub"));
        // The prompts are attached before the tree is built and filled, so any key opened later
        // asks through Passwords.
        db = std::make_unique<KeyDatabase>(f.Program(), profile);
        db->SetOpenPrompts(&passwords);
        db->RebuildKeyTree();
        db->FinishFills();
    }
    QString Maker() const { return f.Model() + "Arvena/"; }
    void Select(const QString& path)
    {
        QStandardItem* item = db->Tree(KeyDatabase::KeyTreeId).FindItemByPath(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        db->SelectItem(KeyDatabase::KeyTreeId, item);
    }
    // Step 1 chooses `type`; later steps get the values they insist on.
    static vm::test::Step Describe(int type, bool finish = true)
    {
        // The callback runs for each page with its index. Index 0 selects the radio for type,
        // using type as a position in a ten-entry list, so type must be 0 to 9.
        return WalkSheet(
            [type](vm::PropertyPage& page, int index) {
                // Step 3 would refuse a width of 0, so one is filled in when needed. Through
                // finish, the cancel test passes false and expects no key to be written.
                if (index == 2 && page.ItemText(Page3::IDC_WIDTH) == "0")
                    page.SetItemText(Page3::IDC_WIDTH, "100");
                if (index == 0)
                    page.CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV,
                                          std::array{Page1::IDC_FLAT_DOUBLE, Page1::IDC_FLAT_SINGLE,
                                                     Page1::IDC_INSIDE_DOUBLE, Page1::IDC_INSIDE_SINGLE,
                                                     Page1::IDC_OUTSIDE_DOUBLE, Page1::IDC_INSIDE_SINGLE_2,
                                                     Page1::IDC_DIMPLE, Page1::IDC_TIBBE, Page1::IDC_TUBULAR,
                                                     Page1::IDC_LDV}[static_cast<size_t>(type)]);
            },
            finish);
    }
    static vm::test::Step Save(const QString& name, const QString& notice = {})
    {
        return Answer<CKeyDescriptionSaveDlg>(vm::IDOK, [name, notice](CKeyDescriptionSaveDlg& d) {
            // When an existing key is edited the name field is disabled, so only a new key gets
            // the given name.
            if (d.IsItemEnabled(SaveDlg::IDC_NAME))
                d.SetItemText(SaveDlg::IDC_NAME, name);
            d.SetItemText(SaveDlg::IDC_NOTICE, notice);
        });
    }

    // profile is built from f.ProfilePath(), so f has to stay declared before profile: members are
    // initialised in declaration order.
    vm::test::KeyFolders f;
    vm::Profile profile{f.ProfilePath()};
    Passwords passwords;
    std::unique_ptr<KeyDatabase> db;
};

TEST_F(FlowTest, NewKeyGoesIntoTheFolderOfTheSelectedKeyFileAndIsOpened)
{
    Select(Maker() + "FLAT1.vif");
    script.push_back(Describe(CKey::TypeLaserInside));
    script.push_back(Save("NEW1", "a notice"));
    ASSERT_TRUE(vm::NewCustomKey(*db, nullptr));

    const QString path = Maker() + "NEW1.vif";
    auto saved = CKey::LoadFromFile(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    EXPECT_EQ(saved->m_strNotice, "a notice");
    EXPECT_EQ(saved->m_bSystemFile, 0);
    EXPECT_EQ(db->OpenKeyPath(), path);
    ASSERT_NE(db->CurrentKey(), nullptr);
    EXPECT_NE(dynamic_cast<CKeyLaserInside*>(db->CurrentKey()), nullptr);
    EXPECT_EQ(db->SelectedPath(), path);
    // The flow runs exactly two dialogs, the sheet and then the save dialog.
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CKeyDescriptionSheet", "CKeyDescriptionSaveDlg"}));
}

TEST_F(FlowTest, NewKeyGoesIntoTheSelectedFolder)
{
    Select(Maker() + "Sub/");
    script.push_back(Describe(CKey::TypeBitSingle));
    script.push_back(Save("NEW2"));
    ASSERT_TRUE(vm::NewCustomKey(*db, nullptr));
    EXPECT_TRUE(QFile::exists(Maker() + "Sub/NEW2.vif"));
    EXPECT_EQ(db->OpenKeyPath(), Maker() + "Sub/NEW2.vif");
}

TEST_F(FlowTest, NewKeyUnderAnExistingNameReplacesThatFileOnYesAndOpensIt)
{
    Select(Maker() + "FLAT1.vif");
    script.push_back(Describe(CKey::TypeLaserOutside));
    script.push_back(Save("FLAT1"));
    // Saving under an existing name raises one Yes/No question, and answering Yes overwrites FLAT1
    // with the new type and opens it.
    prompter.answers = {vm::IDYES};
    ASSERT_TRUE(vm::NewCustomKey(*db, nullptr));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].type, vm::MB_YESNO | vm::MB_ICONQUESTION);
    auto saved = CKey::LoadFromFile(Maker() + "FLAT1.vif");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserOutside);
    ASSERT_NE(db->CurrentKey(), nullptr);
    EXPECT_EQ(db->CurrentKey()->m_nType, CKey::TypeLaserOutside);
}

TEST_F(FlowTest, CancelInTheSheetOrTheSaveDialogWritesNoFile)
{
    Select(Maker() + "Sub/");
    // In the first attempt the sheet is not finished, so the flow returns false before any save
    // dialog.
    script.push_back(Describe(CKey::TypeBitSingle, false));
    EXPECT_FALSE(vm::NewCustomKey(*db, nullptr));
    script.push_back(Describe(CKey::TypeBitSingle));
    // In the second attempt the sheet completes but the save dialog is cancelled, and the folder
    // must still hold no files.
    script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDCANCEL, [](CKeyDescriptionSaveDlg& d) {
        d.SetItemText(SaveDlg::IDC_NAME, "NEW3");
    }));
    EXPECT_FALSE(vm::NewCustomKey(*db, nullptr));
    EXPECT_TRUE(QDir(Maker() + "Sub").entryList(QDir::Files).isEmpty());
}

TEST_F(FlowTest, EditChangesTheTypeInPlaceAndReopensTheKeyOfTheNewClass)
{
    Select(Maker() + "FLAT1.vif");
    ASSERT_NE(db->CurrentKey(), nullptr);
    // The first step checks the sheet's title and then answers it the way Describe does.
    script.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "编辑FLAT1");
        return Describe(CKey::TypeLaserInside)(d);
    });
    script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDOK, [](CKeyDescriptionSaveDlg& d) {
        EXPECT_FALSE(d.IsItemEnabled(SaveDlg::IDC_NAME));
        EXPECT_EQ(d.ItemText(SaveDlg::IDC_NAME), "FLAT1");
    }));
    ASSERT_TRUE(vm::EditKey(*db, nullptr));
    auto saved = CKey::LoadFromFile(Maker() + "FLAT1.vif");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    // The open key is reloaded as the class of its new type, not just given a new type number.
    EXPECT_NE(dynamic_cast<CKeyLaserInside*>(db->CurrentKey()), nullptr);
}

TEST_F(FlowTest, CancelledEditLeavesTheFileAndTheOpenKeyAsTheyWere)
{
    Select(Maker() + "FLAT1.vif");
    const QByteArray before = Bytes(Maker() + "FLAT1.vif");
    script.push_back(Describe(CKey::TypeBitSingle));
    // Cancelling at the save step leaves the file bytes, the open key's type and the changed flag
    // exactly as they were.
    script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDCANCEL));
    EXPECT_FALSE(vm::EditKey(*db, nullptr));
    EXPECT_EQ(Bytes(Maker() + "FLAT1.vif"), before);
    EXPECT_EQ(db->CurrentKey()->m_nType, CKey::TypeBitDouble);
    EXPECT_FALSE(db->KeyChanged());
    // A side dialog of step 1 writes into the key at once; a cancelled
    // sheet takes that back too.
    script.push_back([](QDialog& d) {
        auto& sheet = dynamic_cast<vm::PropertySheet&>(d);
        sheet.EnsureInitialized();
        // Clicking outside-double raises the stopper-depth side dialog before the sheet is
        // cancelled, which is why its answer is queued second.
        sheet.ActivePage()->itemAs<QAbstractButton>(Page1::IDC_OUTSIDE_DOUBLE)->click();
        sheet.PressButton(vm::PSBTN_CANCEL);
        return sheet.result();
    });
    script.push_back(
        Answer<vm::Dialog>(vm::IDOK, [](vm::Dialog& d) { d.SetItemText(CStopperDepthDlg::IDC_VALUE, "250"); }));
    const double stopper = db->CurrentKey()->m_dStopperDepth;
    EXPECT_FALSE(vm::EditKey(*db, nullptr));
    EXPECT_EQ(db->CurrentKey()->m_dStopperDepth, stopper);
    // The original stopper depth differs from the 2.5 typed, so the equality check above shows the
    // side dialog's write was undone.
    EXPECT_NE(stopper, 2.5);
    EXPECT_FALSE(db->KeyChanged());
}

TEST_F(FlowTest, EditKeepsRemovesOrReplacesThePassword)
{
    const struct {
        int check;
        const char* typed;
        const char* opensWith; // nullptr: no password afterwards
    } cases[] = {{1, "", "old"}, {0, "", nullptr}, {1, "new", "new"}};
    for (const auto& c : cases) {
        // LOCKED is rewritten for each case so every case starts from the "old" password.
        ASSERT_TRUE(f.Key(Maker() + "LOCKED.vif", CKey::TypeBitSingle, [](CKey& k) {
            k.m_strPassword = vm::HashKeyPassword("old");
            k.m_dBladeWidth = 1.0;
            k.m_dThickness = 2.3;
        }));
        // It opens with "old". The answer is then switched to the password expected after saving,
        // so the flow can reopen the saved key without a wrong-password notice.
        passwords.answer = "old";
        db->DiscardKey();
        ASSERT_TRUE(db->OpenKeyFile(Maker() + "LOCKED.vif"));
        passwords.answer = c.opensWith ? c.opensWith : "";
        script.push_back(Describe(CKey::TypeBitSingle));
        script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDOK, [&c](CKeyDescriptionSaveDlg& d) {
            EXPECT_EQ(d.IsChecked(SaveDlg::IDC_PASSWORD_CHECK), 1);
            d.SetChecked(SaveDlg::IDC_PASSWORD_CHECK, c.check);
            d.SendCommand(SaveDlg::IDC_PASSWORD_CHECK);
            d.SetItemText(SaveDlg::IDC_PASSWORD, c.typed);
            d.SetItemText(SaveDlg::IDC_PASSWORD_AGAIN, c.typed);
        }));
        ASSERT_TRUE(vm::EditKey(*db, nullptr));
        auto saved = CKey::LoadFromFile(Maker() + "LOCKED.vif");
        ASSERT_NE(saved, nullptr);
        if (!c.opensWith) {
            EXPECT_TRUE(saved->m_strPassword.isEmpty());
        } else {
            EXPECT_TRUE(vm::CheckKeyPassword(saved->m_strPassword, c.opensWith)) << c.typed;
            EXPECT_FALSE(vm::CheckKeyPassword(saved->m_strPassword, "other"));
        }
        EXPECT_NE(db->CurrentKey(), nullptr) << "reopened with its password";
    }
}

} // namespace

namespace {

// A type-2 key whose every value the pages show has two decimals.
void TwoDecimalKey(CKey& k)
{
    k.m_nType = CKey::TypeLaserInside;
    k.m_nAlignment = 1;
    k.m_nSideMode = 3;
    k.m_nCutCount = 5;
    k.m_nDepthCount = 4;
    for (size_t i = 0; i < 20; ++i) {
        k.m_dPositionA[i] = (250 - 31 * static_cast<int>(i)) / 100.0;
        k.m_dPositionB[i] = (240 - 29 * static_cast<int>(i)) / 100.0;
        k.m_dWidthA[i] = 0.75;
        k.m_dWidthB[i] = 0.8;
        // Every value is a whole number of hundredths: at i = 1, position A is (250 - 31) / 100 =
        // 2.19 and the depth is 0.38. Values like these pass through the pages' hundredths fields
        // without rounding.
        k.m_dDepthA[i] = k.m_dDepthB[i] = (21 + 17 * static_cast<int>(i)) / 100.0;
        k.m_szDepthLabels[i] = static_cast<char16_t>(u'1' + i);
    }
    k.m_dBladeWidth = k.m_dBladeWidth2 = 2.95;
    k.m_dThickness = 2.63;
    k.m_dTipDistance = 1.15;
    k.m_dCuttingDepth = 0.85;
    k.m_dTipOpening = 0.4;
    k.m_strFixedDepthMask = "__3__-_____";
    k.m_strPresetCode = "**3**";
    k.m_nIgnitionCodeFrom = 100;
    k.m_nIgnitionCodeTo = 200;
    k.m_strRemark = "remark";
    k.m_nRotation = 0;
    k.m_bSystemFile = 0;
}

} // namespace

TEST_F(FlowTest, EditWithoutChangesKeepsEveryValue)
{
    ASSERT_TRUE(f.Key(Maker() + "TWO.vif", CKey::TypeLaserInside, TwoDecimalKey));
    db->RebuildKeyTree();
    db->FinishFills();
    Select(Maker() + "TWO.vif");
    auto before = CKey::LoadFromFile(Maker() + "TWO.vif");
    ASSERT_NE(before, nullptr);
    // The sheet is walked with no edits and saved with OK, so any value the pages change on their
    // own shows up as a difference.
    script.push_back(WalkSheet());
    script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDOK));
    ASSERT_TRUE(vm::EditKey(*db, nullptr));
    auto after = CKey::LoadFromFile(Maker() + "TWO.vif");
    ASSERT_NE(after, nullptr);
    vm::test::ExpectSameRecord(*before, *after, true, false);
}

TEST_F(FlowTest, AKeyDescribedStepByStepIsSavedAndReadBackEqual)
{
    Select(Maker() + "Sub/");
    script.push_back(WalkSheet([](vm::PropertyPage& page, int index) {
        switch (index) {
        // Steps one to five each set one field: type inside double, 6 cuts with 250 in the first
        // row of list A, width 300, thickness 250 and a remark.
        case 0: page.CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV, Page1::IDC_INSIDE_DOUBLE); break;
        case 1: {
            page.SetItemText(Page2::IDC_CUT_COUNT, "6");
            auto* list = page.itemAs<QTreeWidget>(Page2::IDC_LIST_A);
            list->setCurrentItem(list->topLevelItem(0));
            page.SetItemText(Page2::IDC_EDIT, "250");
            break;
        }
        case 2: page.SetItemText(Page3::IDC_WIDTH, "300"); break;
        case 3: page.SetItemText(Page4::IDC_THICKNESS, "250"); break;
        case 4: page.SetItemText(Page5::IDC_REMARK, "made here"); break;
        }
    }));
    script.push_back(Save("RT1", "notice"));
    ASSERT_TRUE(vm::NewCustomKey(*db, nullptr));
    auto saved = CKey::LoadFromFile(Maker() + "Sub/RT1.vif");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    EXPECT_EQ(saved->m_nCutCount, 6);
    // The single 250 typed in list A is stored as 2.5 on both sides. The cutting depth of 1.0
    // comes from step 4, since none was typed.
    EXPECT_DOUBLE_EQ(saved->m_dPositionA[0], 2.5);
    EXPECT_DOUBLE_EQ(saved->m_dPositionB[0], 2.5);
    EXPECT_DOUBLE_EQ(saved->m_dBladeWidth, 3.0);
    EXPECT_DOUBLE_EQ(saved->m_dThickness, 2.5);
    EXPECT_DOUBLE_EQ(saved->m_dCuttingDepth, 1.0);
    EXPECT_EQ(saved->m_strRemark, "made here");
    EXPECT_EQ(saved->m_strNotice, "notice");

    // The key the pages wrote is the key read back.
    // Loading turns a groove width and a cutting depth of 0 into defaults.
    CKey described;
    // A nonzero groove width stays out of the rewrite on load, so the described key and the one
    // read back can be compared field by field.
    described.m_dGrooveWidth = 2.0;
    script.push_back(WalkSheet([](vm::PropertyPage& page, int index) {
        if (index == 0)
            page.CheckRadioButton(Page1::IDC_FLAT_DOUBLE, Page1::IDC_LDV, Page1::IDC_OUTSIDE_DOUBLE);
        if (index == 2)
            page.SetItemText(Page3::IDC_WIDTH, "300");
    }));
    // DescribeKey fills the key in memory only. The name is then set and the key is saved and read
    // back, so the comparison covers exactly what the pages wrote.
    ASSERT_EQ(vm::DescribeKey(described, "t", nullptr), vm::IDOK);
    described.m_strName = "RT2";
    ASSERT_NE(CKey::SaveToFile(Maker() + "Sub/RT2.vif", &described), nullptr);
    auto back = CKey::LoadFromFile(Maker() + "Sub/RT2.vif");
    ASSERT_NE(back, nullptr);
    vm::test::ExpectSameRecord(described, *back, true, false);
}
