// The interchangeable-key groups: reading, choosing a name, editing and adding.
#include "framework/menu.h"
#include "records/compatfile.h"
#include "records/compatibilitydlg.h"
#include "tests/records/recordsfixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtEndian>

using namespace vm;
using vm::test::RecordsFixture;

namespace {

// Builds the groups file's expected bytes: two little-endian bytes per UTF-16 unit and no
// byte-order mark.
QByteArray Utf16(const QString& s)
{
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(s.utf16(), s.size(), b.data());
    return b;
}

// Collects only the direct children's column-0 texts in tree order; grandchildren are not visited.
QStringList Children(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Answers the editor with a text.
std::function<int(QDialog&)> Type(const QString& text, QString* shown = nullptr)
{
    // The fixture's queue runs this for the next sub-dialog. The dynamic_cast throws std::bad_cast
    // if that dialog is not the group editor. The handler records the text the editor was opened
    // with, replaces it and answers OK.
    return [text, shown](QDialog& d) {
        auto& editor = dynamic_cast<CCompatibilityEditDlg&>(d);
        if (shown)
            *shown = editor.m_strNames;
        editor.m_strNames = text;
        return int(IDOK);
    };
}

class CompatibilityDlgTest : public RecordsFixture {
protected:
    // Each call builds a fresh dialog, and EnsureInitialized reads compat.ifo there, so any
    // message about the file is already in m_prompter.shown when Open returns.
    void Open()
    {
        m_dlg = std::make_unique<CCompatibilityDlg>();
        m_dlg->EnsureInitialized();
    }
    QTreeWidget* Tree() const { return m_dlg->Tree(); }
    std::unique_ptr<CCompatibilityDlg> m_dlg;
};

} // namespace

// Opening with no compat.ifo gives exactly one message, with an empty caption, and an empty tree;
// the main window is hidden while the dialog exists.
TEST_F(CompatibilityDlgTest, AMissingFileIsReportedAndTheFirstChangeCreatesIt)
{
    Open();
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, Path("compat.ifo") + CCompatibilityDlg::MissingFileText());
    EXPECT_EQ(m_prompter.shown[0].caption, QString());
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(m_mainWindow.isHidden());

    m_dialogs.push_back(Type("A1, B2"));
    // The editor's text is confirmed by a yes from the prompter. The saved line has its names
    // trimmed and each followed by a comma: "A1, B2" becomes "A1,B2,\r\n".
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("A1,B2,\r\n"));
    // Destroying the dialog shows the main window again.
    m_dlg.reset();
    EXPECT_FALSE(m_mainWindow.isHidden());
}

TEST_F(CompatibilityDlgTest, AFileInUtf8IsNamedAndLeftAsItIs)
{
    // UTF-8 bytes are refused by ReadCompatLines, so the dialog names the file with the same text
    // NotAGroupsFileText builds.
    const QByteArray utf8 = QStringLiteral("HY15,현대,\r\nKIA7,기아,\r\n").toUtf8();
    WriteFile("compat.ifo", utf8);
    Open();
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text,
              Path("compat.ifo") + QStringLiteral(" is not a list of interchangeable keys this program can read.\r\n"
                                                  "The file is left as it is."));
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    // The dialog closes itself; should a change come first, it is not written.
    m_dialogs.push_back(Type("A1, B2"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    // Lets the queued close run; the group added before it must leave the UTF-8 bytes unchanged.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dlg->result(), IDCANCEL);
    EXPECT_EQ(ReadFile("compat.ifo"), utf8);
}

// A groups file with what no name can hold (a control character, a name
// without its comma at the very end) is read without it; the dialog stays
// open and the next change writes the groups clean.
TEST_F(CompatibilityDlgTest, WhatANameCannotHoldIsSkippedAndTheRestIsRead)
{
    // The literal is split after \x01 so that 9 is not taken into the hex escape, which in C++
    // would otherwise read \x019 as one character.
    WriteFile("compat.ifo", Utf16(QStringLiteral("HY15,X\x01" "9,\r\nABC")));
    Open();
    // The skipped control character and the comma-less last name cause no message.
    EXPECT_TRUE(m_prompter.shown.empty());
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    // The control character is dropped from inside the name, so "X\x01" "9" shows as X9.
    EXPECT_EQ(Children(Tree()->topLevelItem(0)), (QStringList{"HY15", "X9"}));
    EXPECT_EQ(Children(Tree()->topLevelItem(1)), QStringList{"ABC"});
    // Nothing closes it.
    QCoreApplication::processEvents();
    EXPECT_NE(m_dlg->result(), IDCANCEL);

    Tree()->setCurrentItem(Tree()->topLevelItem(1));
    m_dialogs.push_back(Type("ABC,DEF"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_EDIT_GROUP);
    // The whole file is rewritten from the groups in the tree, so the first line also loses its
    // control character.
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("HY15,X9,\r\nABC,DEF,\r\n"));
}

// A change that cannot be written is said, with what the file keeps; the
// tree shows it until the dialog closes.
TEST_F(CompatibilityDlgTest, AChangeThatCannotBeWrittenIsSaid)
{
    WriteFile("compat.ifo", Utf16("A,\r\n"));
    Open();
    // The file's place taken by a folder: no one, the administrator neither, can write it.
    ASSERT_TRUE(QFile::remove(Path("compat.ifo")));
    ASSERT_TRUE(QDir().mkpath(Path("compat.ifo")));
    m_dialogs.push_back(Type("N1"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    // The first message is the yes/no question before saving, and the second is the save failure.
    ASSERT_EQ(m_prompter.shown.size(), 2u);
    const QString told = m_prompter.shown[1].text;
    EXPECT_TRUE(told.startsWith(Path("compat.ifo") + " could not be saved:")) << told.toStdString();
    EXPECT_TRUE(told.contains("The file keeps what it held before")) << told.toStdString();
    // The tree keeps the new group although the file could not take it.
    EXPECT_EQ(Tree()->topLevelItemCount(), 2);
}

// Top-level items are labelled with their group number from 1. Names are trimmed, an empty line
// gives an empty group, and "7,,1" keeps the empty name between its commas.
TEST_F(CompatibilityDlgTest, ReadsGroupsByLineAndFindsTheFirstItemContainingAName)
{
    WriteFile("compat.ifo", Utf16(QStringLiteral("HY15, 현대 ,X9,\r\n\r\n7,,1\r\n")));
    Open();
    EXPECT_TRUE(m_prompter.shown.empty());
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(Children(Tree()->topLevelItem(0)), (QStringList{"HY15", QStringLiteral("현대"), "X9"}));
    EXPECT_EQ(Children(Tree()->topLevelItem(1)), QStringList{});
    EXPECT_EQ(Children(Tree()->topLevelItem(2)), (QStringList{"7", "", "1"}));
    EXPECT_TRUE(Tree()->topLevelItem(0)->isExpanded());
    QStringList combo;
    for (int i = 0; i < m_dlg->Names()->count(); ++i)
        combo << m_dlg->Names()->itemText(i);
    // The combo lists every name sorted by code unit, the empty name first and the Hangul name
    // last.
    EXPECT_EQ(combo, (QStringList{"", "1", "7", "HY15", "X9", QStringLiteral("현대")}));

    // The name "1" is found first in the label of group 1, "X9" as itself.
    m_dlg->Names()->setCurrentText("1");
    // The search for "1" reaches the label of group 1 before the name "1" in group 3, so labels
    // are searched along with names in tree order.
    m_dlg->SendNotify(CCompatibilityDlg::IDC_NAMES, Notify::SelChange);
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(0));
    m_dlg->Names()->setCurrentText("X9");
    m_dlg->SendNotify(CCompatibilityDlg::IDC_NAMES, Notify::SelChange);
    // Child 2 of the first group is X9, found as a name item rather than through its group.
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(0)->child(2));
}

// The edited group's line is replaced in place; the lines before and after it keep their order.
TEST_F(CompatibilityDlgTest, EditingAGroupKeepsItsPlaceInTheFile)
{
    WriteFile("compat.ifo", Utf16("A,B,\r\nC,\r\nD,\r\n"));
    Open();
    std::unique_ptr<QMenu> menu = m_dlg->ContextMenu();
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions()) {
        if (CommandIdOf(a) == CCompatibilityDlg::ID_EDIT_GROUP) {
            // With no current item the Edit action is disabled, and sending the command anyway
            // runs no editor.
            EXPECT_FALSE(a->isEnabled()); // nothing selected
        }
    }
    m_dlg->SendCommand(CCompatibilityDlg::ID_EDIT_GROUP);
    EXPECT_TRUE(m_runner.classNames.empty());

    Tree()->setCurrentItem(Tree()->topLevelItem(1)->child(0)); // a name stands for its group
    QString shown;
    // Commas, CR LF and a lone LF all separate the typed names.
    m_dialogs.push_back(Type(" C , E\r\nF", &shown));
    // Declining the save after the editor leaves the tree unchanged; the editor was opened with
    // the group's names, each followed by a comma.
    m_prompter.answers = {IDNO};
    m_dlg->SendCommand(CCompatibilityDlg::ID_EDIT_GROUP);
    EXPECT_EQ(shown, "C,");
    EXPECT_EQ(Children(Tree()->topLevelItem(1)), QStringList{"C"});

    m_dialogs.push_back(Type(" C , E\r\nF"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_EDIT_GROUP);
    EXPECT_EQ(Children(Tree()->topLevelItem(1)), (QStringList{"C", "E", "F"}));
    // After a saved edit the group item itself becomes current, even though one of its names was
    // selected.
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(1));
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("A,B,\r\nC,E,F,\r\nD,\r\n"));

    // A list cleared completely is deleted.
    m_dialogs.push_back(Type(""));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_EDIT_GROUP);
    EXPECT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("A,B,\r\nD,\r\n"));
}

TEST_F(CompatibilityDlgTest, AddingNeedsATextAndAYes)
{
    WriteFile("compat.ifo", Utf16("A,\r\n"));
    Open();
    m_dialogs.push_back(Type(""));
    // An empty text in the editor adds nothing, and a declined N1 adds nothing either; the tree
    // and the file stay as read.
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    m_dialogs.push_back(Type("N1"));
    m_prompter.answers = {IDNO};
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    EXPECT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("A,\r\n"));

    m_dialogs.push_back(Type("N1,N2"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCompatibilityDlg::ID_ADD_GROUP);
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    // A new group carries a fixed label instead of a number until LoadList reads the file again
    // and numbers it 2 like the rest.
    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), QStringLiteral("새 항목"));
    EXPECT_EQ(ReadFile("compat.ifo"), Utf16("A,\r\nN1,N2,\r\n"));
    m_dlg->LoadList();
    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), "2");
}

TEST(CompatibilityEditDlg, ClearEmptiesTheText)
{
    CCompatibilityEditDlg editor;
    // The editor has a fixed title. It shows m_strNames once initialized, and IDC_CLEAR empties
    // both the edit and m_strNames at once.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("동일키 목록 편집"));
    editor.m_strNames = "A,B,";
    editor.EnsureInitialized();
    EXPECT_EQ(editor.ItemText(CCompatibilityEditDlg::IDC_TEXT), "A,B,");
    editor.SendCommand(CCompatibilityEditDlg::IDC_CLEAR);
    EXPECT_EQ(editor.ItemText(CCompatibilityEditDlg::IDC_TEXT), "");
    EXPECT_EQ(editor.m_strNames, "");
}
