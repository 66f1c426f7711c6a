// The key lookup pane headless from its template, over the key database
// dialog: the lists filled from a table, a chosen code opening its key file.
#include "framework/profile.h"
#include "browser/advancedkeyinfopane.h"
#include "browser/databasedlg.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

bool WriteTable(const QString& path, const QString& text)
{
    // Returns false when the file cannot be opened for writing; an existing file is truncated.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    // Each character goes out as two bytes, low byte first (UTF-16 little-endian with no
    // byte-order mark), so "A" becomes 0x41 0x00.
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    // True only if every byte was written; a short write counts as failure.
    return f.write(bytes) == bytes.size();
}

// Collects the visible strings of a list control whatever its kind: column 0 of each top-level row
// for a tree, or each item for a combo box. An id that is neither kind, or is absent, gives an
// empty list.
QStringList Entries(const vm::Dialog& pane, int id)
{
    QStringList out;
    if (auto* list = pane.itemAs<QTreeWidget>(id))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
    if (auto* combo = pane.itemAs<QComboBox>(id))
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
    return out;
}

void Choose(const vm::Dialog& pane, int id, const QString& text)
{
    // The ASSERTs here return only from this helper; the calling test keeps running after a
    // failure, with the later expectations failing instead.
    auto* list = pane.itemAs<QTreeWidget>(id);
    ASSERT_NE(list, nullptr);
    // Exactly one row must match, so a name repeated in a list is reported rather than picking one
    // at random.
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The later expectations rely on the pane refilling the next lists when its current item
    // changes, as a click would.
    list->setCurrentItem(found.constFirst());
}

class KeyInfoPaneTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
    }

    vm::test::RecordingSleeper sleeper;
    // Declared after the sleeper, so the scope is built after it and torn down before it, and the
    // seam never points at a destroyed object.
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
};

TEST_F(KeyInfoPaneTest, CheckBoxShowsThePaneInPlaceOfTheTrees)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_INFO_PANE));
    EXPECT_EQ(dlg.KeyInfoPane(), nullptr);

    // Both steps are needed: the check state is set first, then the command makes the dialog act
    // on it.
    dlg.SetChecked(CDatabaseDlg::IDC_KEY_INFO_PANE, 1);
    dlg.SendCommand(CDatabaseDlg::IDC_KEY_INFO_PANE);
    CAdvancedKeyInfoPane* pane = dlg.KeyInfoPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parentWidget(), dlg.Client());
    EXPECT_FALSE(pane->isWindow());
    EXPECT_FALSE(pane->isHidden());
    // The pane takes over the key tree's rectangle while the trees are hidden.
    EXPECT_EQ(pane->geometry(), dlg.item(CDatabaseDlg::IDC_KEY_TREE)->geometry());
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE));
    // No table beside the program: empty lists, no message.
    EXPECT_TRUE(Entries(*pane, CAdvancedKeyInfoPane::IDC_MAKERS).isEmpty());
    // The prompter comes from the base fixture and records every message shown.
    EXPECT_TRUE(prompter.shown.empty());

    dlg.SetChecked(CDatabaseDlg::IDC_KEY_INFO_PANE, 0);
    dlg.SendCommand(CDatabaseDlg::IDC_KEY_INFO_PANE);
    EXPECT_TRUE(pane->isHidden());
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    // Made once and used again.
    dlg.SetChecked(CDatabaseDlg::IDC_KEY_INFO_PANE, 1);
    dlg.SendCommand(CDatabaseDlg::IDC_KEY_INFO_PANE);
    // The same pointer after hiding and showing again, so the pane and its lists are not rebuilt.
    EXPECT_EQ(dlg.KeyInfoPane(), pane);
    EXPECT_FALSE(pane->isHidden());
}

TEST_F(KeyInfoPaneTest, FromCarToKeyFile)
{
    // Seven lines; the last has no line break, one has a trailing tab, and the garbage and empty
    // lines must add no maker.
    ASSERT_TRUE(WriteTable(f.Program() + "keydata2.txt",
                           QStringLiteral("TOYOTA\tCAMRY\t2001\tSILCA:TOY43\r\n"
                                          "HONDA\tCIVIC\t2001\tSILCA:HON66,HU66P;JMA:HU-66.P\t\r\n"
                                          "HONDA\tCIVIC\t2003\tSILCA:HON58\r\n"
                                          "HONDA\tJAZZ\t\tSILCA:HON66\r\n"
                                          "garbage line\r\n"
                                          "\r\n"
                                          "AUDI\tA4\t2001\tILCO:X1")));
    // Codes are looked up below Model() as "1.Automobile/<maker>/<blank maker>/<code>.vif".
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/HONDA/SILCA/HON66.vif", CKey::TypeBitDouble));
    // And below Blanks() as "<blank maker>/<code>.vif", which is what the JMA code opens further
    // down.
    ASSERT_TRUE(f.Key(f.Blanks() + "JMA/HU-66.P.vif", CKey::TypeBitSingle));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    dlg.SetChecked(CDatabaseDlg::IDC_KEY_INFO_PANE, 1);
    dlg.SendCommand(CDatabaseDlg::IDC_KEY_INFO_PANE);
    CAdvancedKeyInfoPane* pane = dlg.KeyInfoPane();
    ASSERT_NE(pane, nullptr);
    // All seven table lines are kept, the garbage and empty ones included.
    EXPECT_EQ(pane->Lines().size(), 7);
    // Makers come out sorted and without duplicates: HONDA appears three times in the table but
    // once here.
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_MAKERS), (QStringList{"AUDI", "HONDA", "TOYOTA"}));

    Choose(*pane, CAdvancedKeyInfoPane::IDC_MAKERS, "HONDA");
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_MODELS), (QStringList{"CIVIC", "JAZZ"}));
    Choose(*pane, CAdvancedKeyInfoPane::IDC_MODELS, "CIVIC");
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_YEARS), (QStringList{"2001", "2003"}));
    // A model that has years lists no codes until a year is chosen.
    EXPECT_TRUE(Entries(*pane, CAdvancedKeyInfoPane::IDC_CODES).isEmpty());
    Choose(*pane, CAdvancedKeyInfoPane::IDC_YEARS, "2001");
    // Blank makers keep their order in the table row rather than being sorted.
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_BLANK_MAKERS), (QStringList{"SILCA", "JMA"}));
    // With nothing stored in the profile, the first blank maker is selected.
    EXPECT_EQ(pane->itemAs<QComboBox>(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS)->currentText(), "SILCA");
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_CODES), (QStringList{"HON66", "HU66P"}));

    // A code opens its key file below "model".
    Choose(*pane, CAdvancedKeyInfoPane::IDC_CODES, "HON66");
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    EXPECT_EQ(dlg.Database().OpenKeyPath(), f.Model() + "1.Automobile/HONDA/SILCA/HON66.vif");

    // Another key-blank maker: stored, and its codes found below "blanks".
    auto* combo = pane->itemAs<QComboBox>(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS);
    combo->setCurrentIndex(1);
    // Changing the index alone is not relied on; the selection-change notification is sent
    // explicitly.
    pane->SendNotify(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS, vm::Notify::SelChange);
    // The chosen blank maker is stored, and restored on later refills.
    EXPECT_EQ(vm::Profile::App().GetString("AdvancedKeyInfoPane", "MakerSel", ""), "JMA");
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_CODES), (QStringList{"HU-66.P"}));
    Choose(*pane, CAdvancedKeyInfoPane::IDC_CODES, "HU-66.P");
    EXPECT_EQ(dlg.Database().OpenKeyPath(), f.Blanks() + "JMA/HU-66.P.vif");

    // A model without years shows its codes at once.
    Choose(*pane, CAdvancedKeyInfoPane::IDC_MODELS, "JAZZ");
    EXPECT_TRUE(Entries(*pane, CAdvancedKeyInfoPane::IDC_YEARS).isEmpty());
    EXPECT_EQ(pane->itemAs<QComboBox>(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS)->currentIndex(), -1);
    vm::Profile::App().WriteString("AdvancedKeyInfoPane", "MakerSel", "silca");
    Choose(*pane, CAdvancedKeyInfoPane::IDC_MAKERS, "TOYOTA");
    // Going through another maker rebuilds the model list, so choosing JAZZ again is a real change
    // that refills the codes.
    Choose(*pane, CAdvancedKeyInfoPane::IDC_MAKERS, "HONDA");
    Choose(*pane, CAdvancedKeyInfoPane::IDC_MODELS, "JAZZ");
    EXPECT_EQ(Entries(*pane, CAdvancedKeyInfoPane::IDC_CODES), (QStringList{"HON66"}));
    EXPECT_EQ(pane->itemAs<QComboBox>(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS)->currentText(), "SILCA");
}

TEST_F(KeyInfoPaneTest, NamesFromTheTableStayInsideTheKeyFolders)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    CAdvancedKeyInfoPane pane(nullptr, f.Program() + "keydata2.txt");
    // Without an owner dialog there are no key folders to resolve against, so no paths at all.
    EXPECT_TRUE(pane.KeyFilePaths("HONDA", "SILCA", "HON66").isEmpty()) << "no owner";
    pane.SetOwner(&dlg);
    // Two candidates in order: the model folder first, then the blanks folder; the blank maker's
    // case is kept as passed.
    EXPECT_EQ(pane.KeyFilePaths("HONDA", "silca", "HON66"),
              (QStringList{f.Model() + "1.Automobile/HONDA/silca/HON66.vif", f.Blanks() + "silca/HON66.vif"}));
    // A maker of ".." or one holding a slash drops only the model candidate; the blanks path does
    // not use the maker.
    EXPECT_EQ(pane.KeyFilePaths("..", "SILCA", "X"), (QStringList{f.Blanks() + "SILCA/X.vif"}));
    EXPECT_EQ(pane.KeyFilePaths("A/B", "SILCA", "X"), (QStringList{f.Blanks() + "SILCA/X.vif"}));
    // A bad blank maker or code spoils both candidates, so nothing is returned.
    EXPECT_TRUE(pane.KeyFilePaths("HONDA", "..", "X").isEmpty());
    EXPECT_TRUE(pane.KeyFilePaths("HONDA", "SILCA", "../../../x").isEmpty());
}

TEST_F(KeyInfoPaneTest, LaysOutItsControlsFromItsSize)
{
    QWidget host;
    host.resize(300, 500);
    auto* pane = new CAdvancedKeyInfoPane(&host, f.Program() + "keydata2.txt");
    // Qt::Widget makes the pane a child control rather than a separate window.
    pane->setParent(&host, Qt::Widget);
    pane->EnsureInitialized();
    host.show();
    pane->show();
    // The expected rectangles follow from this size, not from the host's 300 by 500.
    pane->resize(201, 403);
    const CAdvancedKeyInfoPane& p = *pane;
    // cx 201, cy 403: halves 100 and 201, a quarter 100.
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_MAKER_LABEL)->geometry(), QRect(4, 4, 193, 12));
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_MAKERS)->geometry(), QRect(4, 16, 193, 185));
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_MODEL_LABEL)->geometry(), QRect(4, 205, 96, 12));
    // The models list runs to 217 + 182 = 399, four pixels above the bottom at 403.
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_MODELS)->geometry(), QRect(4, 217, 94, 182));
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_YEAR_LABEL)->geometry(), QRect(100, 205, 96, 12));
    // The years list is 56 high, ending at 273; the blank-maker combo starts 10 below it and the
    // codes list below that.
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_YEARS)->geometry(), QRect(100, 217, 96, 56));
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_BLANK_MAKERS)->geometry().topLeft(), QPoint(100, 283));
    EXPECT_EQ(p.item(CAdvancedKeyInfoPane::IDC_CODES)->geometry(), QRect(100, 305, 96, 92));
}

} // namespace
