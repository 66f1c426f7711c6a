// The handheld's key description: a dimple key in two steps, typed in as
// the operator does, saved and read back; the Cancel every description page
// carries ends the whole sheet and saves nothing.
#include "framework/profile.h"
#include "framework/propertysheet.h"
#include "keydb/keydatabase.h"
#include "keyeditor/dimpledescription.h"
#include "keyeditor/handhelddimpledescription2.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keyeditor/keyeditflows.h"
#include "keyeditor/valuefields.h"
#include "keymodel/keydimple.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keyeditor/editorfixture.h"
#include "widgets/xpbutton.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using vm::KeyDatabase;
using vm::test::FileBytes;
using vm::test::TypeInto;
using vm::test::Step;

namespace {

// Clicks the centre of the tab so the page switch goes through the tab bar's mouse handling; a
// failed ASSERT here only returns from this helper.
void ClickTab(vm::PropertySheet& sheet, int index)
{
    auto* tabs = sheet.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Fixture that writes one dimple key file under the handheld edition and opens it in a freshly
// built key database, so EditKey edits that key.
class HandheldDescription : public vm::test::EditorTest {
protected:
    void SetUp() override
    {
        // The profile is switched to the fixture's file before the database is built, because the
        // database is constructed from Profile::App().
        vm::Profile::UseFile(f.ProfilePath());
        // One row of two round dimples, as the handheld writes the file.
        ASSERT_TRUE(f.Key(Dimple(), CKey::TypeDimple, [](CKey& k) {
            auto& d = static_cast<CKeyDimple&>(k);
            d.m_bSystemFile = 0;
            d.m_strName = QStringLiteral("CD6");
            d.m_dBladeWidth = 9.0;
            d.m_dThickness = 2.0;
            d.m_nRowCount = 1;
            d.m_dRowY[0] = 5.5;
            d.m_nDimpleCount[0] = 2;
            d.m_dDimplePos[0][0] = 10.0;
            d.m_dDimplePos[0][1] = 12.5;
            d.m_dDimpleDiameter[0][0] = d.m_dDimpleDiameter[0][1] = 2.4;
            d.m_nRowDepthCount[0] = 1;
            d.m_dRowDepth[0][0] = 0.5;
        }));
        // The key tree is rebuilt after the file is written so the database can open the new key
        // by its path.
        db = std::make_unique<KeyDatabase>(f.Program(), vm::Profile::App());
        db->RebuildKeyTree();
        ASSERT_TRUE(db->OpenKeyFile(Dimple()));
    }
    // Path of the fixture's key file, used to write it, open it in the database and read it back
    // straight from disk.
    QString Dimple() const { return f.Model() + "Caldera/CD6.vif"; }

    // Declared first, so the handheld edition holds while the folders and database are built and
    // outlives both when members are destroyed in reverse order.
    vm::EditionScope handheld{vm::Edition::Handheld};
    vm::test::KeyFolders f;
    std::unique_ptr<KeyDatabase> db;
};

} // namespace

TEST_F(HandheldDescription, ADimpleKeyIsDescribedInTwoStepsSavedAndReadBackEqual)
{
    // The first scripted step answers the description sheet EditKey opens; on an unexpected dialog
    // type it returns IDCANCEL so the edit ends early.
    script.push_back([](QDialog& d) -> int {
        auto* sheet = dynamic_cast<vm::PropertySheet*>(&d);
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return vm::IDCANCEL;
        sheet->show();
        EXPECT_EQ(sheet->PageCount(), 2);
        auto* rows = dynamic_cast<CDimpleKeyDescription1*>(sheet->Page(0));
        auto* shape = dynamic_cast<CDimpleKeyDescription2*>(sheet->Page(1));
        EXPECT_TRUE(rows && shape);
        if (!rows || !shape)
            return vm::IDCANCEL;
        EXPECT_EQ(rows->TemplateId(), 283);
        EXPECT_EQ(rows->Title(), "Step 1");
        EXPECT_EQ(shape->Title(), "Step 2");
        EXPECT_EQ(sheet->Button(vm::PSBTN_CANCEL), nullptr) << "the pages carry the Cancel";

        // Step 1: the row moves to 6.00 mm and gets a third dimple and a
        // second depth; the key is 9.50 mm wide.
        EXPECT_EQ(rows->ItemText(CDimpleKeyDescription1::IDC_ROW_Y), "550");
        // Fields take hundredths of a millimetre: 600 becomes 6.00 mm and 950 becomes 9.50 mm, as
        // read back below.
        TypeInto(*rows, CDimpleKeyDescription1::IDC_ROW_Y, "600");
        // Raising the dimple count to 3 is what shows the third position field, which must be
        // visible before it can be typed into.
        TypeInto(*rows, CDimpleKeyDescription1::IDC_SPACES, "3");
        EXPECT_TRUE(rows->IsItemShown(vm::kSpaceFields[2])) << "the third position shows";
        TypeInto(*rows, vm::kSpaceFields[2], "1500");
        TypeInto(*rows, CDimpleKeyDescription1::IDC_DEPTHS, "2");
        TypeInto(*rows, vm::kDepthFields[1], "80");
        TypeInto(*rows, CDimpleKeyDescription1::IDC_WIDTH, "950");

        // Step 2: 2.10 mm thick, long dimples 2.40 mm across and 1.20 mm long.
        ClickTab(*sheet, 1);
        EXPECT_EQ(sheet->ActivePage(), shape);
        EXPECT_EQ(shape->ItemText(CDimpleKeyDescription2::IDC_THICKNESS), "200");
        EXPECT_EQ(shape->IsChecked(CDimpleKeyDescription2::IDC_ROUND), 1) << "round dimples";
        EXPECT_FALSE(shape->IsItemShown(CDimpleKeyDescription2::IDC_LENGTH));
        TypeInto(*shape, CDimpleKeyDescription2::IDC_THICKNESS, "210");
        // Switching to long dimples shows the length field and its label, both hidden while round
        // dimples were chosen.
        QTest::mouseClick(shape->itemAs<QAbstractButton>(CDimpleKeyDescription2::IDC_LONG), Qt::LeftButton);
        EXPECT_TRUE(shape->IsItemShown(CDimpleKeyDescription2::IDC_LENGTH)) << "a long dimple has a length";
        EXPECT_TRUE(shape->IsItemShown(CDimpleKeyDescription2::IDC_LENGTH_LABEL));
        TypeInto(*shape, CDimpleKeyDescription2::IDC_LENGTH, "120");
        // OK closes the sheet, and its result becomes this step's answer to EditKey.
        sheet->Button(vm::PSBTN_OK)->click();
        return sheet->result();
    });
    // A second step answers the dialog EditKey opens after the sheet closes.
    script.push_back(vm::test::Answer(vm::IDOK));
    ASSERT_TRUE(vm::EditKey(*db, nullptr));

    // Loaded from the file rather than the database, so the checks cover what was written.
    const std::unique_ptr<CKey> loaded = CKey::LoadFromFile(Dimple());
    auto* back = dynamic_cast<CKeyDimple*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->m_dBladeWidth, 9.5);
    EXPECT_DOUBLE_EQ(back->m_dThickness, 2.1);
    EXPECT_EQ(back->m_nRowCount, 1);
    EXPECT_DOUBLE_EQ(back->m_dRowY[0], 6.0);
    ASSERT_EQ(back->m_nDimpleCount[0], 3);
    // The first two positions come from the fixture file and the third is the 1500 typed on step
    // 1; every dimple takes the 2.4 diameter and the 1.2 length from step 2.
    const double positions[] = {10.0, 12.5, 15.0};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(back->m_dDimplePos[0][j], positions[j]) << j;
        EXPECT_DOUBLE_EQ(back->m_dDimpleDiameter[0][j], 2.4) << j;
        EXPECT_DOUBLE_EQ(back->m_dDimpleLength[0][j], 1.2) << j;
    }
    ASSERT_EQ(back->m_nRowDepthCount[0], 2);
    EXPECT_DOUBLE_EQ(back->m_dRowDepth[0][0], 0.5);
    EXPECT_DOUBLE_EQ(back->m_dRowDepth[0][1], 0.8);
    // The depth added on step 1 is labelled 2.
    EXPECT_EQ(back->m_szRowLabels[0][1], u'2');

    // Read back and described again without a change, it stays the same.
    const QByteArray saved = FileBytes(Dimple());
    ASSERT_TRUE(db->OpenKeyFile(Dimple()));
    script.push_back([](QDialog& d) -> int {
        auto& sheet = static_cast<vm::PropertySheet&>(d);
        sheet.show();
        // Step 2 is visited without typing before OK, so the page's own read and write of its
        // fields must give identical bytes.
        ClickTab(sheet, 1);
        sheet.Button(vm::PSBTN_OK)->click();
        return sheet.result();
    });
    script.push_back(vm::test::Answer(vm::IDOK));
    ASSERT_TRUE(vm::EditKey(*db, nullptr));
    EXPECT_EQ(FileBytes(Dimple()), saved);
}

TEST_F(HandheldDescription, EachPagesCancelEndsTheSheetAndSavesNothing)
{
    // Snapshot that shows the cancelled edit leaves the file untouched.
    const QByteArray before = FileBytes(Dimple());
    // Cancel on step 2 of the dimple description, a button of the
    // handheld's own kind.
    script.push_back([](QDialog& d) -> int {
        auto& sheet = static_cast<vm::PropertySheet&>(d);
        sheet.show();
        // A change on step 1 means something would be written if the Cancel did not discard it.
        TypeInto(*sheet.Page(0), CDimpleKeyDescription1::IDC_WIDTH, "100");
        ClickTab(sheet, 1);
        // On the dimple pages the Cancel is a CXPButton on the page itself, found by the IDCANCEL
        // id.
        auto* cancel = sheet.Page(1)->itemAs<CXPButton>(vm::IDCANCEL);
        EXPECT_NE(cancel, nullptr);
        if (cancel)
            cancel->click();
        return sheet.result();
    });
    // Only one step is queued, so the cancelled sheet is the only dialog this pass answers, and
    // EditKey reports no edit.
    EXPECT_FALSE(vm::EditKey(*db, nullptr));
    EXPECT_EQ(FileBytes(Dimple()), before);

    // And on each of the five steps of the other keys.
    for (int page = 0; page < 5; ++page) {
        auto key = std::make_unique<CKey>();
        // Page 3 refuses a zero blade width on leaving, so 9.0 lets Next get past it.
        key->m_dBladeWidth = 9.0;
        CKeyDescriptionSheet sheet(QStringLiteral("New Key File"), key.get());
        sheet.show();
        for (int k = 0; k < page; ++k)
            sheet.Button(vm::PSBTN_NEXT)->click();
        ASSERT_EQ(sheet.ActiveIndex(), page);
        auto* cancel = sheet.ActivePage()->itemAs<QAbstractButton>(vm::IDCANCEL);
        ASSERT_NE(cancel, nullptr) << page;
        // Pending events are processed so the page's show state settles before visibility is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(cancel->isVisible()) << page;
        cancel->click();
        // Clicking a page's Cancel closes the whole sheet with IDCANCEL, not just the page.
        EXPECT_EQ(sheet.result(), vm::IDCANCEL) << page;
        EXPECT_FALSE(sheet.isVisible()) << page;
    }
}
