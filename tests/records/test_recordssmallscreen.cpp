// The customer book and the tables on the handheld's small screen: their
// trees take the rest of the screen whenever it is resized, their menus are
// soft keys, and the book speaks the handheld's own words.
#include "framework/menu.h"
#include "framework/resource.h"
#include "platform/edition.h"
#include "records/compatfile.h"
#include "records/compatibilitydlg.h"
#include "records/contentsviewerdlg.h"
#include "records/crmdetaildlg.h"
#include "records/crmdlg.h"
#include "records/smallscreen.h"
#include "tests/records/recordsfixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

using namespace vm;

namespace {

// Reads the dialog's soft keys as the texts of its menu bar's top-level actions, in their order; a
// dialog with no menu bar gives an empty list rather than failing.
QStringList SoftKeys(Dialog& d)
{
    QStringList keys;
    if (QMenuBar* bar = d.MenuBar())
        for (QAction* a : bar->actions())
            keys << a->text();
    return keys;
}

class SmallScreen : public test::RecordsFixture {
protected:
    // Every test of this fixture runs with the edition set to Handheld for as long as the fixture
    // lives, so the dialogs built inside it take their handheld layout and texts.
    EditionScope m_handheld{Edition::Handheld};
};

} // namespace

TEST(SmallScreenLayout, TheBooksTreeStartsBelowTheSearchAtTheFontsMargin)
{
    // The double just below 17/6: a font 18 pixels high gives 50, not 51.
    struct Case {
        // font is a font's pixel height and top the tree's expected top edge: 12 gives 34 (exactly
        // 12*17/6) and 14 gives 39 (39.67 cut down), while a negative height gives the same top as
        // its positive one and zero gives zero.
        int font, top;
    } cases[] = {{18, 50}, {-18, 50}, {12, 34}, {14, 39}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CrmTreeTop(c.font), c.top) << c.font;

    QWidget tree;
    tree.setGeometry(5, 30, 10, 10);
    // PlaceCrmTree sets the whole geometry whatever the widget had before: x 0, top 50 from the
    // 18-pixel font, the screen's full width 240, and height 301-50=251.
    PlaceCrmTree(tree, QSize(240, 301), 18);
    EXPECT_EQ(tree.geometry(), QRect(0, 50, 240, 251));
    // FillTreeBelowItsTop keeps the current top of 50 and takes the new size's width and remaining
    // height, 120-50=70; with a height of 20 the difference -30 is clamped to 0.
    FillTreeBelowItsTop(tree, QSize(200, 120));
    EXPECT_EQ(tree.geometry(), QRect(0, 50, 200, 70));
    FillTreeBelowItsTop(tree, QSize(200, 20));
    EXPECT_EQ(tree.geometry(), QRect(0, 50, 200, 0)) << "never a negative height";
}

TEST_F(SmallScreen, TheBookFillsTheScreenBelowItsSearchWithItsMenuOnTheSoftKeys)
{
    CCRMDlg book;
    book.show();
    EXPECT_EQ(book.windowTitle(), "Cut History");
    EXPECT_EQ(book.size(), HandheldScreenSize());
    EXPECT_EQ(SoftKeys(book), (QStringList{"[MENU]", "[Key Cut]"}));
    // The menu button and the cut button are not dialog items on the handheld; their commands sit
    // on the two soft keys instead.
    EXPECT_EQ(book.item(CCRMDlg::IDC_MENU_BUTTON), nullptr);
    EXPECT_EQ(book.item(CCRMDlg::IDC_CUT), nullptr);

    QWidget* client = book.Client();
    // The expected top comes from the dialog's own font height, so the check holds whatever font
    // the platform gives.
    const int top = CrmTreeTop(QFontMetrics(book.font()).height());
    EXPECT_EQ(book.Tree()->geometry(), QRect(0, top, client->width(), client->height() - top));
    EXPECT_GE(top, book.item(CCRMDlg::IDC_SEARCH)->geometry().bottom()) << "the search stays above the tree";
    EXPECT_EQ(client->height() + book.MenuBar()->height(), book.height()) << "the soft keys below";
    EXPECT_EQ(book.MenuBar()->y(), client->height());

    // After a resize the tree keeps its top but follows the client's new width and height.
    book.resize(240, 200);
    EXPECT_EQ(book.Tree()->geometry(), QRect(0, top, 240, client->height() - top));

    // The handheld's own words.
    EXPECT_EQ(book.Tree()->topLevelItem(0)->text(0), "Customer");
    // Plays the detail dialog that Add opens: checks that OK is disabled while the name is empty,
    // fills name, model and bitting, and answers IDOK so the book adds the customer.
    m_dialogs.push_back([](QDialog& d) {
        auto& detail = dynamic_cast<CCRMDetailDlg&>(d);
        detail.EnsureInitialized();
        EXPECT_EQ(detail.windowTitle(), "Customer Information");
        EXPECT_FALSE(detail.IsItemEnabled(IDOK)) << "no name yet";
        detail.m_strName = "Lee";
        detail.m_strCarModel = "Sonata";
        detail.m_strKeyCode = "12345";
        return int(IDOK);
    });
    QAction* add = nullptr;
    // Add is looked up by its command id in the first soft key's popup menu, not by its text.
    for (QAction* a : book.MenuBar()->actions().at(0)->menu()->actions())
        if (CommandIdOf(a) == CCRMDlg::ID_ADD)
            add = a;
    ASSERT_NE(add, nullptr);
    add->trigger();
    // The customer just added becomes the current item; its children are the detail lines with the
    // handheld's labels.
    QTreeWidgetItem* lee = book.Tree()->currentItem();
    ASSERT_NE(lee, nullptr);
    QStringList lines;
    for (int i = 0; i < lee->childCount(); ++i)
        lines << lee->child(i)->text(0);
    EXPECT_EQ(lines, (QStringList{"Model:Sonata", "Bitting:12345"}));

    // Declining the confirmation lets the test read its text and caption without deleting the
    // customer.
    m_prompter.answers = {IDNO};
    book.SendCommand(CCRMDlg::ID_DELETE);
    ASSERT_FALSE(m_prompter.shown.empty());
    EXPECT_EQ(m_prompter.shown.back().text, "Lee will be deleted.\nAre you sure?");
    EXPECT_EQ(m_prompter.shown.back().caption, "Delete");
}

TEST_F(SmallScreen, TheTablesFillTheScreenBelowWhereTheirTreesBegin)
{
    WriteFile("compat.ifo", WriteCompatFile({{"AV21", "AV21SI"}}));
    CCompatibilityDlg groups;
    groups.show();
    EXPECT_EQ(groups.windowTitle(), "");
    EXPECT_EQ(groups.item(IDOK), nullptr) << "no Close button";
    EXPECT_EQ(SoftKeys(groups), QStringList{"[Menu]"});
    // The tree's top is the dialog-unit y of 20 mapped to pixels by the base Dialog's mapping, so
    // it follows the dialog's font.
    const int groupsTop = groups.Dialog::MapDialogRect(QRect(0, 20, 0, 0)).y();
    EXPECT_EQ(groups.Tree()->geometry(),
              QRect(0, groupsTop, groups.Client()->width(), groups.Client()->height() - groupsTop));

    // The handheld's group editor clears with its button 3.
    CCompatibilityEditDlg editor;
    editor.m_strNames = "AV21,AV21SI,";
    editor.show();
    // Button 3 is taken from the editor's items; the assertion stops the test before a click
    // through a null pointer.
    ASSERT_NE(editor.itemAs<QAbstractButton>(3), nullptr);
    editor.itemAs<QAbstractButton>(3)->click();
    EXPECT_EQ(editor.ItemText(CCompatibilityEditDlg::IDC_TEXT), "");

    WriteFile("transponder.csv", "Maker,Model,Blank\r\nArvena,A3,AV21\r\n");
    CContentsViewerDlg table;
    table.m_strFilePath = Path("transponder.csv");
    table.m_strTitle = "Immobilizer";
    table.show();
    EXPECT_EQ(table.item(IDOK), nullptr);
    EXPECT_EQ(SoftKeys(table), QStringList{"[Menu]"});
    EXPECT_EQ(table.ItemText(CContentsViewerDlg::IDC_TITLE), "Immobilizer") << "the title along the top";
    EXPECT_LT(table.item(CContentsViewerDlg::IDC_TITLE)->y(), table.Tree()->y());
    auto* tree = static_cast<QWidget*>(table.Tree());
    EXPECT_EQ(tree->x(), 0);
    EXPECT_EQ(tree->width(), table.Client()->width());
    // QRect's bottom is y+height-1, so a bottom of the client's height minus 1 means the tree
    // reaches the client's last pixel row.
    EXPECT_EQ(tree->geometry().bottom(), table.Client()->height() - 1);
}
