// The reference table viewer and its row editor.
#include "framework/menu.h"
#include "platform/ansicodec.h"
#include "records/contentsviewerdlg.h"
#include "records/referencetable.h"
#include "tests/records/recordsfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

using namespace vm;
using vm::test::RecordsFixture;

namespace {

// The tree as text: each item indented by its level.
QStringList Outline(QTreeWidget* tree)
{
    // Walks the tree depth first, parents before children, indenting two spaces per level, so a
    // column line under a model under a maker reads "    chip:46".
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
        lines << QString(level * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

std::function<int(QDialog&)> EditTo(const QString& row, QStringList* seen = nullptr)
{
    // Runs as the next queued sub-dialog and must be the row editor. It records the title, header
    // and row the viewer filled in, then replaces the row and answers OK.
    return [row, seen](QDialog& d) {
        auto& editor = dynamic_cast<CContentsViewerEditorDlg&>(d);
        if (seen)
            *seen << editor.m_strTitle << editor.m_strHeader << editor.m_strRow;
        editor.m_strRow = row;
        return int(IDOK);
    };
}

class ContentsViewerTest : public RecordsFixture {
protected:
    // The code page is set for every test here; the saved file is later compared with
    // AnsiCodec::Encode of the expected text.
    ContentsViewerTest() { AnsiCodec::SetCodePage("GBK"); }
    void Open(const QByteArray& table)
    {
        // The viewer is opened on bytes written to table.csv just before, with a fixed title;
        // EnsureInitialized reads the file and reports through the scripted prompter.
        WriteFile("table.csv", table);
        m_dlg = std::make_unique<CContentsViewerDlg>();
        m_dlg->m_strFilePath = Path("table.csv");
        m_dlg->m_strTitle = QStringLiteral("이모빌라이져 키 재료표");
        m_dlg->EnsureInitialized();
    }
    QTreeWidgetItem* Find(const QString& text) const
    {
        // Finds the first exact match anywhere in the tree, or returns null so a test can assert
        // that an item is gone.
        const auto found = m_dlg->Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::unique_ptr<CContentsViewerDlg> m_dlg;
};

// The header is followed by rows whose first values differ in form, an empty line, a row with one
// cell more than the header names, and a row with a single value.
const QByteArray kTable = "maker,model,chip\r\n"
                          "Kia Motors,Rio,46\r\n"
                          "Hyundai,Sonata,\r\n"
                          "Kia,Soul,4D\r\n"
                          "\r\n"
                          "Hyundai,Avante,46,extra\r\n"
                          "Lone\r\n";

} // namespace

// Rows are grouped by their first value, then by their second. Each remaining non-empty cell
// becomes a "column:value" line named from the header. The extra cell, the empty chip of Sonata
// and the empty line produce no items, and "Lone" stands alone.
TEST_F(ContentsViewerTest, GroupsRowsByTheirFirstTwoValues)
{
    Open(kTable);
    EXPECT_EQ(m_dlg->ItemText(CContentsViewerDlg::IDC_TITLE), QStringLiteral("이모빌라이져 키 재료표"));
    EXPECT_TRUE(m_mainWindow.isHidden());
    // The row starting with Kia is listed under the Kia Motors label while the Rio row exists; the
    // deletion test below shows the label reading Kia once that row is gone.
    EXPECT_EQ(Outline(m_dlg->Tree()), (QStringList{"Hyundai",       "  Avante", "    chip:46", "  Sonata",
                                                   "Kia Motors",    "  Rio",    "    chip:46", "  Soul",
                                                   "    chip:4D",   "Lone"}));
    // Sonata's row, the second after the header, holds 2; a group item holds 0.
    EXPECT_EQ(Find("Sonata")->data(0, CContentsViewerDlg::DataRole).toInt(), 2);
    EXPECT_EQ(Find("Hyundai")->data(0, CContentsViewerDlg::DataRole).toInt(), 0);
    m_dlg.reset();
    EXPECT_FALSE(m_mainWindow.isHidden());
}

TEST_F(ContentsViewerTest, EditingAddingAndDeletingRewriteTheFile)
{
    Open(kTable);
    m_dlg->Tree()->setCurrentItem(Find("Soul"));
    QStringList seen;
    m_dialogs.push_back(EditTo("Kia,Soul,8A", &seen));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);
    // The editor receives a fixed title, the header line and the selected row's text as stored.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("편집"), "maker,model,chip", "Kia,Soul,4D"}));
    // rows.at(2) is the third row after the header, Soul's.
    EXPECT_EQ(ReadReferenceTable(ReadFile("table.csv"))->rows.at(2), "Kia,Soul,8A");
    EXPECT_TRUE(Find("chip:8A"));

    m_dialogs.push_back(EditTo(QStringLiteral("삼성,SM5,")));
    // A declined add shows nothing new in the tree.
    m_prompter.answers = {IDNO};
    m_dlg->SendCommand(CContentsViewerDlg::ID_ADD_ROW);
    EXPECT_FALSE(Find("SM5"));
    m_dialogs.push_back(EditTo(QStringLiteral("삼성,SM5,")));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_ADD_ROW);
    EXPECT_TRUE(Find("SM5"));

    // Deleting the only row of a group leaves the group out.
    m_dlg->Tree()->setCurrentItem(Find("Rio"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_DELETE_ROW);
    // The question quotes the whole row followed by fixed text.
    EXPECT_EQ(m_prompter.shown.back().text, QStringLiteral("Kia Motors,Rio,46 항목을 삭제하시겠습니까?"));
    EXPECT_FALSE(Find("Kia Motors"));
    EXPECT_TRUE(Find("Kia"));
    // The edited row stays in its place and the deleted row is gone. The added row is appended
    // last, and the empty line and the row with the extra cell are written unchanged.
    EXPECT_EQ(ReadFile("table.csv"), AnsiCodec::Encode(QStringLiteral("maker,model,chip\r\n"
                                                                      "Hyundai,Sonata,\r\n"
                                                                      "Kia,Soul,8A\r\n"
                                                                      "\r\n"
                                                                      "Hyundai,Avante,46,extra\r\n"
                                                                      "Lone\r\n"
                                                                      "삼성,SM5,\r\n")));

    // Groups and column lines are no rows: Edit and Delete do nothing there.
    for (const char* text : {"Hyundai", "chip:46"}) {
        m_dlg->Tree()->setCurrentItem(Find(text));
        const auto dialogs = m_runner.classNames.size();
        m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);
        m_dlg->SendCommand(CContentsViewerDlg::ID_DELETE_ROW);
        EXPECT_EQ(m_runner.classNames.size(), dialogs);
        std::unique_ptr<QMenu> menu = m_dlg->ContextMenu();
        for (QAction* a : menu->actions()) {
            if (CommandIdOf(a) == CContentsViewerDlg::ID_EDIT_ROW || CommandIdOf(a) == CContentsViewerDlg::ID_DELETE_ROW) {
                EXPECT_FALSE(a->isEnabled()) << text;
            }
        }
    }
}

// A missing table file is reported once and leaves an empty tree; an add still writes the file.
TEST_F(ContentsViewerTest, AMissingFileIsReportedAndAnAddWritesWhatTheDialogHolds)
{
    m_dlg = std::make_unique<CContentsViewerDlg>();
    m_dlg->m_strFilePath = Path("missing.csv");
    m_dlg->EnsureInitialized();
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, Path("missing.csv") + CContentsViewerDlg::CannotOpenText());
    EXPECT_EQ(m_dlg->Tree()->topLevelItemCount(), 0);
    m_dialogs.push_back(EditTo("a,b"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_ADD_ROW);
    // No header was read, so the new file starts with an empty header line before the added row.
    EXPECT_EQ(ReadFile("missing.csv"), QByteArray("\r\na,b\r\n"));
}

TEST_F(ContentsViewerTest, FindNextStepsThroughTheTree)
{
    Open(kTable);
    QTreeWidget* tree = m_dlg->Tree();
    auto step = [&](const char* keyword, int delta) {
        m_dlg->SetItemText(CContentsViewerDlg::IDC_KEYWORD, QString::fromUtf8(keyword));
        m_dlg->OnFindNext(delta);
        return tree->currentItem() ? tree->currentItem()->text(0) : QStringLiteral("<none>");
    };
    tree->setCurrentItem(nullptr);
    // An empty keyword matches any item, so the first row item is selected.
    EXPECT_EQ(step("", -1), "Avante"); // the first child of the first root
    tree->setCurrentItem(nullptr);
    // Matching is by containment: "46" is found inside the column line chip:46.
    EXPECT_EQ(step("46", -1), "chip:46");
    EXPECT_EQ(tree->currentItem()->parent()->text(0), "Avante");
    // A column line stands for its row: from the row after it.
    EXPECT_EQ(step("S", -1), "Sonata");
    EXPECT_EQ(step("S", -1), "Soul"); // from the group after Sonata's
    EXPECT_EQ(step("S", +1), "Soul"); // from Rio, before Soul
    // With no match the selection is cleared rather than kept.
    EXPECT_EQ(step("nothing", -1), "<none>");
}

// The editor lists one line per header column with trimmed names and the row's values. A fourth
// value with no column is not shown and is not written back by OK.
TEST(ContentsViewerEditor, EditsTheValuesOfARow)
{
    CContentsViewerEditorDlg editor;
    editor.m_strTitle = QStringLiteral("편집");
    editor.m_strHeader = "maker, model ,chip";
    editor.m_strRow = "Kia,Rio,46,dropped";
    editor.EnsureInitialized();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("편집"));
    QTreeWidget* list = editor.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "model");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Rio");
    // The value edit stays hidden until a line is chosen.
    EXPECT_FALSE(editor.IsItemShown(CContentsViewerEditorDlg::IDC_VALUE));

    // Choosing a row puts its value into the edit, shown over the cell when the timer comes.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(editor.ItemText(CContentsViewerEditorDlg::IDC_VALUE), "46");
    EXPECT_TRUE(editor.HasTimer(CContentsViewerEditorDlg::kShowEditTimer));
    editor.DeliverTimer(CContentsViewerEditorDlg::kShowEditTimer);
    EXPECT_TRUE(editor.IsItemShown(CContentsViewerEditorDlg::IDC_VALUE));
    // The show-edit timer runs once: after it is delivered it is no longer pending.
    EXPECT_FALSE(editor.HasTimer(CContentsViewerEditorDlg::kShowEditTimer));

    // A comma typed into a value is stored as a full stop.
    editor.itemAs<QLineEdit>(CContentsViewerEditorDlg::IDC_VALUE)->setText("4,6");
    // The comma becomes a full stop in the list so that the value cannot split into two cells when
    // the row is joined.
    EXPECT_EQ(list->topLevelItem(2)->text(1), "4.6");
    editor.SendCommand(IDOK);
    EXPECT_EQ(editor.result(), IDOK);
    EXPECT_EQ(editor.m_strRow, "Kia,Rio,4.6");
}

namespace {

// The operator in the row editor: picks the value of a column, types over
// it and clicks OK, as often as the texts say (each one after the editor
// refused the one before).
std::function<int(QDialog&)> TypeValue(int column, QStringList texts)
{
    // Drives the editor through its widgets. setResult(0) makes any nonzero result after a click
    // mean the editor closed. A refused text leaves it at 0, and then the next text is typed over
    // the selected value.
    return [column, texts](QDialog& d) {
        auto& editor = dynamic_cast<CContentsViewerEditorDlg&>(d);
        editor.EnsureInitialized();
        editor.List()->setCurrentItem(editor.List()->topLevelItem(column));
        editor.DeliverTimer(CContentsViewerEditorDlg::kShowEditTimer);
        auto* edit = editor.itemAs<QLineEdit>(CContentsViewerEditorDlg::IDC_VALUE);
        editor.setResult(0);
        for (const QString& text : texts) {
            edit->selectAll();
            // Key by key; a letter beyond ASCII comes as the text of its key.
            for (const QChar ch : text) {
                // ASCII characters go through keyClick; other characters are sent as a key event
                // that carries their text.
                if (ch.unicode() < 0x80)
                    QTest::keyClick(edit, char(ch.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            QTest::mouseClick(editor.item(IDOK), Qt::LeftButton);
            if (editor.result() != 0)
                break;
        }
        return editor.result();
    };
}

// Splits at LF only, so every line keeps its CR and the last element is the empty rest after the
// final LF.
QList<QByteArray> Lines(const QByteArray& file) { return file.split('\n'); }

} // namespace

// The lone lead bytes cannot be decoded in the code page, yet every untouched line must come back
// byte for byte after a save.
TEST_F(ContentsViewerTest, ATableSavedAfterOneEditDiffersFromTheFileOnlyInThatRow)
{
    // Lead bytes without their second byte are no characters of the code page.
    const QByteArray table = "maker,model,chip\r\n"
                             "Kia,R\x81 io,46\r\n"
                             "Hyundai,Sonata,\xfe\r\n"
                             "Kia,Soul,4D\r\n";
    Open(table);
    m_dlg->Tree()->setCurrentItem(Find("Soul"));
    m_dialogs.push_back(TypeValue(2, {"8A"}));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);

    const QList<QByteArray> before = Lines(table);
    const QList<QByteArray> after = Lines(ReadFile("table.csv"));
    // Equal sizes also show that no line was added or dropped.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Index 3 is Soul's line, counting the header as 0.
        if (i == 3)
            EXPECT_EQ(after[i], "Kia,Soul,8A\r");
        else
            EXPECT_EQ(after[i], before[i]) << "line " << i;
    }
}

// A row the editor would write back with cells lost (a spreadsheet's quoted
// cell holding a comma, more cells than the header names) is not opened in
// it: the operator is told, and the file keeps the row to the byte.
TEST_F(ContentsViewerTest, ARowTheEditorCannotShowAsItIsIsLeftWhole)
{
    const QByteArray table = "maker,model,chip\r\n"
                             "\"Ford, Inc\",Focus\r\n"
                             "Hyundai,Avante,46,extra\r\n"
                             "Kia,Soul,4D\r\n";
    const struct {
        // The quoted row's item is found as Inc" because the viewer splits at every comma, quotes
        // included.
        const char* item; // the row's item in the tree
        const char* row;
    } cases[] = {
        {"Inc\"", "\"Ford, Inc\",Focus"},
        {"Avante", "Hyundai,Avante,46,extra"},
    };
    Open(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        m_prompter.shown.clear();
        m_runner.classNames.clear();
        ASSERT_TRUE(Find(c.item));
        m_dlg->Tree()->setCurrentItem(Find(c.item));
        m_dialogs.push_back(EditTo("Ford,Focus,4D"));
        // IDOK acknowledges the message. The IDYES would answer a save question, but the unchanged
        // file shows that no save took place.
        m_prompter.answers = {IDOK, IDYES};
        m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);
        EXPECT_TRUE(m_runner.classNames.empty());
        ASSERT_EQ(m_prompter.shown.size(), 1u);
        EXPECT_TRUE(m_prompter.shown[0].text.contains(QString::fromLatin1(c.row)));
        EXPECT_TRUE(m_prompter.shown[0].text.endsWith("The row is left as it is."));
        EXPECT_EQ(ReadFile("table.csv"), table);
        // Drops the unused handler so that it cannot answer the next case's dialog.
        m_dialogs.clear();
    }
    // A row it can show is edited as ever.
    m_dlg->Tree()->setCurrentItem(Find("Soul"));
    m_dialogs.push_back(TypeValue(2, {"8A"}));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);
    EXPECT_EQ(ReadFile("table.csv"), "maker,model,chip\r\n"
                                     "\"Ford, Inc\",Focus\r\n"
                                     "Hyundai,Avante,46,extra\r\n"
                                     "Kia,Soul,8A\r\n");
}

// A change the file cannot take is said, with what the file keeps.
TEST_F(ContentsViewerTest, AChangeThatCannotBeWrittenIsSaid)
{
    Open(kTable);
    ASSERT_TRUE(QFile::remove(Path("table.csv")));
    ASSERT_TRUE(QDir().mkpath(Path("table.csv")));
    m_dialogs.push_back(EditTo(QStringLiteral("Kia,Ray,")));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_ADD_ROW);
    ASSERT_EQ(m_prompter.shown.size(), 2u);
    // The first message is the save question and the second is the failure; the added row stays
    // shown.
    EXPECT_TRUE(m_prompter.shown[1].text.startsWith(Path("table.csv") + " could not be saved:"));
    EXPECT_TRUE(m_prompter.shown[1].text.contains("The file keeps what it held before"));
    EXPECT_TRUE(Find("Ray"));
}

TEST_F(ContentsViewerTest, ATypedTextTheCodePageCannotHoldIsRefusedWhenEntered)
{
    Open(kTable);
    m_dlg->Tree()->setCurrentItem(Find("Soul"));
    // The first text holds two characters the code page lacks and is refused when OK is clicked,
    // so the editor stays open and the second text is typed.
    m_dialogs.push_back(TypeValue(1, {QStringLiteral("Türk İğ"), QStringLiteral("Türk Ig")}));
    // IDOK acknowledges the refusal and IDYES confirms the save of the accepted text.
    m_prompter.answers = {IDOK, IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_EDIT_ROW);
    ASSERT_EQ(m_prompter.shown.size(), 2u);
    // CannotHoldText is given only the characters that did not fit, and it lists each one with its
    // code point.
    EXPECT_EQ(m_prompter.shown[0].text, CannotHoldText(QStringLiteral("İğ")));
    EXPECT_TRUE(m_prompter.shown[0].text.contains(QStringLiteral("\"İ\" (U+0130), \"ğ\" (U+011F)")));
    // The second text is taken; its ü is one the code page holds.
    EXPECT_EQ(ReadReferenceTable(ReadFile("table.csv"))->rows.at(2), QStringLiteral("Kia,Türk Ig,4D"));
    EXPECT_TRUE(Find(QStringLiteral("Türk Ig")));
}

TEST_F(ContentsViewerTest, AFileThatIsNoTableIsNamedAndLeftAsItIs)
{
    const QByteArray binary = QByteArray::fromHex("d0cf11e0a1b11ae100000000000000003e000300feff0900");
    // These bytes are no table, so the viewer names the file once and shows nothing.
    Open(binary);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, NotATableText(Path("table.csv")));
    EXPECT_EQ(m_prompter.shown[0].text,
              Path("table.csv") + QStringLiteral(" is not a table this program can read.\r\nThe file is left as it is."));
    EXPECT_EQ(m_dlg->Tree()->topLevelItemCount(), 0);
    // The viewer closes itself; should a change come first, it is not written.
    m_dialogs.push_back(EditTo("a,b"));
    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CContentsViewerDlg::ID_ADD_ROW);
    QCoreApplication::processEvents();
    // The viewer has closed itself after events ran, and the add queued before that left the
    // file's bytes unchanged.
    EXPECT_EQ(m_dlg->result(), IDCANCEL);
    EXPECT_EQ(ReadFile("table.csv"), binary);
}
