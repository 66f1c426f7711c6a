// The key database browser headless, on the sample key data and on small
// folders of its own.
#include "browser/databasedlg.h"
#include "browser/advancedkeyinfopane.h"
#include "framework/propertysheet.h"
#include "framework/fonts.h"
#include "framework/menu.h"
#include "framework/profile.h"
#include "browser/keytreeview.h"
#include "widgets/cebuttonst.h"
#include "widgets/inputdialog.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "platform/filenames.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/link/transmit.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/contrast.h"
#include "tests/support/boxwatcher.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <tuple>

using vm::KeyDatabase;

namespace {

// Fixture for the browser dialog tests; the base class supplies the program folder `f`, the
// runtime folder and the `prompter` that records message boxes and input prompts, and this class
// adds the recording launcher and sleeper.
class DatabaseDlgTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
    }
    bool MakeSampleData()
    {
        // Runs the sample-key tool on the program folder; QProcess::execute returns the exit code,
        // or a negative value when the tool cannot start or crashes, so only a clean exit 0 counts
        // as success.
        return QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {f.Program()}) == 0;
    }
    QStandardItem* Find(CDatabaseDlg& dlg, const QString& text)
    {
        // Searches the key tree from its root (the null start) for text; callers check the result
        // against null, so a missing key fails at an assertion instead of being dereferenced
        // later.
        return dlg.Database().Tree(KeyDatabase::KeyTreeId).FindItemContaining(nullptr, text);
    }

    // Each recorder is declared before its scope, so members are destroyed in reverse order and
    // the scope ends while the object it points at still exists.
    vm::test::RecordingLauncher launcher;
    vm::SeamScope<vm::Launcher> launchScope{&launcher};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
};

} // namespace

TEST_F(DatabaseDlgTest, OpensOnTheSampleDataWithItsControlsInTheirFirstStates)
{
    // The sample data provides the "1.Automobile" folder and the blank-maker folders that the
    // checks below look for.
    ASSERT_TRUE(MakeSampleData());
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    // The tree fills in steps on the event loop, so every check on its items must wait until both
    // trees report they are done.
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    EXPECT_EQ(dlg.windowTitle(), "Velmor 5");
    ASSERT_NE(dlg.MenuBar(), nullptr);
    EXPECT_EQ(dlg.MenuBar()->actions().size(), 2);
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE));
    EXPECT_EQ(dlg.IsChecked(CDatabaseDlg::IDC_SHOW_ALL), 1);
    EXPECT_EQ(dlg.IsChecked(CDatabaseDlg::IDC_MATCHING_KEYS), 0);
    // With no key open (CurrentKey is null at the end of this test), every control that edits,
    // previews, saves or cuts a key starts disabled.
    for (int id : {CDatabaseDlg::IDC_BITTING, CDatabaseDlg::IDC_MEMO, CDatabaseDlg::IDC_SAVE_TO_SD,
                   CDatabaseDlg::IDC_DECODE, CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_DIGIT5,
                   CDatabaseDlg::IDC_DIGIT9, CDatabaseDlg::IDC_CARET_LEFT, CDatabaseDlg::IDC_CARET_RIGHT,
                   CDatabaseDlg::IDC_RESET, CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_PREVIEW,
                   CDatabaseDlg::IDC_SAVE_RECORD, CDatabaseDlg::IDC_START_CUT})
        EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
    for (int id : std::initializer_list<int>{CDatabaseDlg::IDC_SAVE_TO_MACHINE, CDatabaseDlg::IDC_BITTING_FROM_CODE,
                                             CDatabaseDlg::IDC_KEY_INFO_PANE, CDatabaseDlg::IDC_JUMP1,
                                             CDatabaseDlg::IDC_JUMP_ALL, CDatabaseDlg::IDC_KEY_FILE_MENU,
                                             CDatabaseDlg::IDC_MENU_BUTTON, vm::IDOK, CDatabaseDlg::IDC_MAKER_NOTICE,
                                             CDatabaseDlg::IDC_NEW_KEY, CDatabaseDlg::IDC_HIDDEN_TEXT})
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;
    // Only the search field, its button, the two tree switches and the info line are both shown
    // and usable before a key is chosen.
    for (int id : {CDatabaseDlg::IDC_SEARCH, CDatabaseDlg::IDC_SEARCH_BUTTON, CDatabaseDlg::IDC_SHOW_ALL,
                   CDatabaseDlg::IDC_MATCHING_KEYS, CDatabaseDlg::IDC_KEY_INFO})
        EXPECT_TRUE(dlg.IsItemShown(id) && dlg.IsItemEnabled(id)) << id;

    auto* digit = dlg.itemAs<CCeButtonST>(CDatabaseDlg::IDC_DIGIT1);
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->GetInactiveBgColor(), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(digit->GetActiveBgColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(digit->font().bold());
    EXPECT_EQ(dlg.item(CDatabaseDlg::IDC_DIGIT1)->font(), vm::GuiFont(32, 700));
    EXPECT_EQ(dlg.item(CDatabaseDlg::IDC_BITTING)->font(), vm::GuiFont(24, 700));

    // The key tree: "model" with its top level expanded, the first item
    // selected, icons by key type; the blank-maker folders there.
    const QStandardItemModel& model = dlg.Database().Tree(KeyDatabase::KeyTreeId).Model();
    ASSERT_EQ(model.item(0)->text(), "1.Automobile");
    EXPECT_TRUE(dlg.KeyTreeView()->isExpanded(model.item(0)->index()));
    EXPECT_EQ(dlg.KeyTreeView()->CurrentItem(), model.item(0));
    EXPECT_EQ(dlg.Database().SelectedPath(), f.Model() + "1.Automobile/");
    // Any item containing "CD7" is enough; the check is that the key-type icon reached the item's
    // decoration role.
    QStandardItem* tibbe = Find(dlg, "CD7");
    ASSERT_NE(tibbe, nullptr);
    EXPECT_FALSE(tibbe->data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_NE(Find(dlg, "SILCA"), nullptr);
    EXPECT_EQ(dlg.CurrentKey(), nullptr);
    // Opening on the sample data raises no message box.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DatabaseDlgTest, TheTreeSwitchesCanBeReadOnTheirBackground)
{
    // No sample data here: only the dialog's own painting is measured, so an empty program folder
    // is enough.
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    // The grab is converted to RGB32 so that pixel reads in CaptionContrast see one fixed format
    // whatever the platform returns.
    const QImage shot = dlg.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int id : {CDatabaseDlg::IDC_SHOW_ALL, CDatabaseDlg::IDC_MATCHING_KEYS}) {
        auto* box = dlg.itemAs<QCheckBox>(id);
        ASSERT_NE(box, nullptr);
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The style reports the caption rectangle in the box's own coordinates; translating by the
        // box's position places it on the client grab.
        const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        const double contrast = vm::test::CaptionContrast(shot, caption.translated(box->pos()));
        // At least the 4.5 to 1 that text of this size needs to be read.
        EXPECT_GE(contrast, 4.5) << id;
    }
}

TEST_F(DatabaseDlgTest, EveryEntryOfTheTableHasItsHandler)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    // The raw numbers are table entries that have no named constant here; every entry in the list
    // must map to a handler, named or not.
    const int commands[] = {CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_DIGIT6, CDatabaseDlg::IDC_NEW_KEY,
                            CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_PREVIEW,
                            CDatabaseDlg::IDC_SAVE_RECORD, CDatabaseDlg::IDC_RESET, CDatabaseDlg::IDC_MEMO,
                            CDatabaseDlg::IDC_JUMP1, CDatabaseDlg::IDC_JUMP_ALL, 32846, 57634, 57637, 32842, 32843,
                            32844, 32909, 32845, 32817, 32818, 32819, 32826, 32796, CDatabaseDlg::IDC_KEY_FILE_MENU,
                            CDatabaseDlg::IDC_MENU_BUTTON, 32872, CDatabaseDlg::IDC_SHOW_ALL,
                            CDatabaseDlg::IDC_MATCHING_KEYS, CDatabaseDlg::IDC_SEARCH_BUTTON, CDatabaseDlg::IDC_DECODE,
                            CDatabaseDlg::IDC_SAVE_TO_SD, 32885, 32887, CDatabaseDlg::ID_VIDEO, 32890, 32892,
                            CDatabaseDlg::IDC_SAVE_TO_MACHINE, 32896, CDatabaseDlg::IDC_BITTING_FROM_CODE, 32899,
                            CDatabaseDlg::IDC_KEY_INFO_PANE, CDatabaseDlg::IDC_HIDE_KEY_PAGE,
                            CDatabaseDlg::IDC_SHOW_KEY_PAGE, CDatabaseDlg::IDC_REFERENCE_PICTURE};
    for (int id : commands)
        EXPECT_TRUE(dlg.HasCommandHandler(id)) << id;
}

// Each number of the table does what the desktop means by it, with a key
// open: the dialog it opens, the question it asks, the page it shows, the
// setting it writes or the state it leaves. The handheld's menus give some
// of these numbers other meanings; the desktop keeps its own.
TEST_F(DatabaseDlgTest, EveryEntryOfTheTableDoesWhatTheDesktopMeans)
{
    // The sample data provides the AV21 key and the blank-maker search target; the remark is saved
    // into AV21 before any dialog loads it, and the inner block destroys the loaded key once it
    // has been written back.
    ASSERT_TRUE(MakeSampleData());
    const QString av21 = f.Model() + "1.Automobile/Arvena/AV21.vif";
    {
        std::unique_ptr<CKey> key = CKey::LoadFromFile(av21);
        ASSERT_NE(key, nullptr);
        key->m_strRemark = "Cut the tip last.";
        ASSERT_TRUE(CKey::SaveToFile(av21, key.get()));
    }
    // An extra top-level folder with a non-ASCII name; IDC_JUMP1 is expected to end on it, and
    // section(u'/', -2) of a path ending in "현대 Motors/" keeps just that last folder with its
    // slash.
    ASSERT_TRUE(f.Folder(f.Model() + QString::fromUtf8("현대 Motors")));
    vm::Profile& profile = vm::Profile::App();
    // PORT names COM8:, and COM8 is mapped to a path that does not exist, so commands that talk to
    // the machine report a failure in a box instead of reaching a device.
    profile.WriteString("MACHINING", "PORT", "COM8:");
    profile.WriteString("SerialPorts", "COM8", runtime.path() + "/no-such-port");
    // The runner takes the place of the modal loop for every dialog the dialog opens; its handler
    // is set anew for each case below.
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};

    using Probe = std::function<QString(CDatabaseDlg&)>;
    // Expected texts are built from the same string table the dialog uses and are compared as
    // prefixes, so wording after them may vary.
    const auto text = [](int id) { return vm::LoadString(id); };
    const QString sheetForNew = "CKeyDescriptionSheet " + text(154);
    const QString sheetForEdit = "CKeyDescriptionSheet " + text(153) + "AV21";
    // One command per case: `does` lists the expected prefixes in the order they are gathered
    // below (dialogs, then boxes, then input prompts, then launched documents); `probe` reads
    // state afterwards and must equal `left`; `before` prepares the dialog and runs before the
    // recorders are cleared, so whatever it shows is not counted.
    const struct Case {
        int id;
        QStringList does;  // what it shows, each entry the start of one
        Probe probe = {};  // what it leaves
        QString left = {};
        std::function<void(CDatabaseDlg&)> before = {};
    } cases[] = {
        {CDatabaseDlg::IDC_DIGIT2, {}, [](CDatabaseDlg& d) { return d.ItemText(CDatabaseDlg::IDC_BITTING).left(1); },
         "2"},
        {CDatabaseDlg::IDC_CARET_RIGHT, {}, [](CDatabaseDlg& d) { return QString::number(d.CurrentCut()); }, "1"},
        {CDatabaseDlg::IDC_FINE_ADJUST, {"CCodeAdjustDlg"}},
        {CDatabaseDlg::IDC_START_CUT, {"box " + text(157) + "COM8:", "box " + text(160)}},
        {CDatabaseDlg::IDC_PREVIEW, {"CKeyPreviewDlg"}},
        {CDatabaseDlg::IDC_SAVE_RECORD, {"CCRMDlg"}},
        {CDatabaseDlg::IDC_RESET, {}, [](CDatabaseDlg& d) { return d.ItemText(CDatabaseDlg::IDC_BITTING).left(1); },
         "_", [](CDatabaseDlg& d) { d.SendCommand(CDatabaseDlg::IDC_DIGIT2); }},
        {CDatabaseDlg::IDC_MEMO, {"CImageViewerDlg"}},
        {CDatabaseDlg::IDC_JUMP1, {}, [](CDatabaseDlg& d) { return d.Database().SelectedPath().section(u'/', -2); },
         QString::fromUtf8("현대 Motors/")},
        {CDatabaseDlg::IDC_JUMP_ALL, {},
         [](CDatabaseDlg& d) {
             // The top level starts expanded, as the first test checks, so JUMP_ALL is expected to
             // leave it collapsed.
             return vm::KeyTree::IsExpanded(d.Database().Tree(KeyDatabase::KeyTreeId).TopLevelItem(0)) ? "open"
                                                                                                        : "closed";
         },
         "closed"},
        {CDatabaseDlg::ID_INPUT_BITTING, {}, [](CDatabaseDlg& d) { return d.isVisible() ? "open" : "closed"; }, "open"},
        {CDatabaseDlg::ID_EDIT_COPY, {}, [](CDatabaseDlg& d) { return d.Database().CopiedPath(); }, av21},
        {CDatabaseDlg::ID_EDIT_PASTE, {"input " + text(152)}, {}, {},
         [](CDatabaseDlg& d) { d.SendCommand(CDatabaseDlg::ID_EDIT_COPY); }},
        {CDatabaseDlg::ID_EDIT_KEY, {sheetForEdit}},
        {CDatabaseDlg::ID_NEW_CUSTOM_KEY, {sheetForNew}},
        {CDatabaseDlg::ID_NEW_FOLDER, {"input " + text(155)}},
        {CDatabaseDlg::ID_NEW_TOP_LEVEL_FOLDER, {"input " + text(155)}},
        {CDatabaseDlg::ID_DELETE, {"box AV21.vif" + text(185)}},
        {CDatabaseDlg::ID_MODEL_FIRST, {},
         [](CDatabaseDlg&) { return vm::Profile::App().GetString("MACHINING", "OrgX1", ""); }, "65.00mm"},
        {CDatabaseDlg::ID_MODEL_LAST, {},
         [](CDatabaseDlg&) { return vm::Profile::App().GetString("MACHINING", "OrgX2", ""); }, "26.00mm"},
        {CDatabaseDlg::ID_COM_LAST, {"box COM8: "},
         [](CDatabaseDlg&) { return vm::Profile::App().GetString("MACHINING", "PORT", ""); }, "COM8:"},
        {CDatabaseDlg::ID_CLAMP_ORIGIN, {"CViseOriginDlg"}},
        {CDatabaseDlg::ID_DEPTH_CALIBRATION, {"CDepthCalibrationDlg"}},
        {CDatabaseDlg::IDC_MATCHING_KEYS, {},
         [](CDatabaseDlg& d) { return d.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE) ? "search" : "keys"; }, "search"},
        {CDatabaseDlg::IDC_SHOW_ALL, {},
         [](CDatabaseDlg& d) { return d.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE) ? "search" : "keys"; }, "keys",
         [](CDatabaseDlg& d) { d.SendCommand(CDatabaseDlg::IDC_MATCHING_KEYS); }},
        {CDatabaseDlg::IDC_SEARCH_BUTTON, {},
         [](CDatabaseDlg& d) {
             vm::test::WaitForKeyTrees(d.Database());
             const QStandardItem* found = vm::test::FindItemWithText(
                 d.Database().Tree(KeyDatabase::SearchTreeId).Model().invisibleRootItem(), "HU66SI");
             return found && found->parent() ? found->parent()->text() + u'/' + found->text() : QString();
         },
         "SILCA/HU66SI", [](CDatabaseDlg& d) { d.SetItemText(CDatabaseDlg::IDC_SEARCH, "hu66"); }},
        {CDatabaseDlg::IDC_DECODE, {"CDecodeDlg"}},
        {CDatabaseDlg::IDC_SAVE_TO_SD, {"QFileDialog"}},
        {CDatabaseDlg::ID_EXIT, {}, [](CDatabaseDlg& d) { return QString::number(d.result()); },
         QString::number(vm::IDOK)},
        {CDatabaseDlg::ID_VISIT_WEB_SITE, {"open https://www.velmor.example/"}},
        {CDatabaseDlg::ID_VIDEO, {"box The video is not installed with this program"}},
        {CDatabaseDlg::ID_NEW_DIMPLE_KEY, {sheetForNew}},
        {CDatabaseDlg::ID_EDIT_DIMPLE_KEY, {sheetForEdit}},
        {CDatabaseDlg::IDC_SAVE_TO_MACHINE, {"CInputDialog " + text(152)}},
        {CDatabaseDlg::ID_COMPOSE_SD_MEMORY, {"QFileDialog"}},
        {CDatabaseDlg::IDC_BITTING_FROM_CODE, {"CInputDialog " + text(247)}},
        {CDatabaseDlg::ID_FAVORITE_BLANK_MAKER, {"CFavoriteBlankMaker"}},
        {CDatabaseDlg::IDC_KEY_INFO_PANE, {},
         [](CDatabaseDlg& d) { return d.KeyInfoPane() && d.KeyInfoPane()->isVisible() ? "pane" : "none"; }, "pane",
         [](CDatabaseDlg& d) { d.SetChecked(CDatabaseDlg::IDC_KEY_INFO_PANE, 1); }},
        {CDatabaseDlg::IDC_HIDE_KEY_PAGE, {}, [](CDatabaseDlg& d) { return d.IsKeyPageHidden() ? "hidden" : "shown"; },
         "hidden"},
        {CDatabaseDlg::IDC_SHOW_KEY_PAGE, {}, [](CDatabaseDlg& d) { return d.IsKeyPageHidden() ? "hidden" : "shown"; },
         "shown", [](CDatabaseDlg& d) { d.SendCommand(CDatabaseDlg::IDC_HIDE_KEY_PAGE); }},
        {CDatabaseDlg::IDC_REFERENCE_PICTURE, {"CKeyRefPictureDlg"}},
    };
    // A new dialog for each case, so the state one command leaves cannot change what the next case
    // sees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.show();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
        // Selecting AV21 opens it as the current key; Find is dereferenced directly because the
        // sample data always has this key, and the assertion below confirms the key opened.
        dlg.KeyTreeView()->setCurrentIndex(Find(dlg, "AV21")->index());
        ASSERT_NE(dlg.CurrentKey(), nullptr);
        if (c.before)
            c.before(dlg);
        // Lets any work posted by the selection or by `before` run now, so it is not counted
        // against the command under test.
        QCoreApplication::processEvents();
        runner.classNames.clear();
        prompter.shown.clear();
        prompter.prompts.clear();
        launcher.opened.clear();
        // Every dialog is cancelled; its class, and the prompt of an input
        // box or the caption of a sheet, say which it was.
        std::vector<QString> dialogs;
        // Every dialog is answered with IDCANCEL, so no dialog writes anything; an input dialog
        // adds its prompt and a property sheet its caption, which tells apart dialogs sharing one
        // class.
        runner.handler = [&dialogs](QDialog& d) {
            QString name = d.metaObject()->className();
            if (auto* input = qobject_cast<CInputDialog*>(&d))
                name += u' ' + input->m_strPrompt;
            else if (qobject_cast<vm::PropertySheet*>(&d))
                name += u' ' + d.windowTitle();
            dialogs.push_back(name);
            return int(vm::IDCANCEL);
        };
        dlg.SendCommand(c.id);
        QCoreApplication::processEvents(); // the keypad's keys reach the entry
        // Commands that start a transmit thread finish asynchronously; waiting until none are
        // running makes sure any box they raise is recorded before the count is checked and that
        // no thread outlives this dialog.
        ASSERT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
        QStringList seen(dialogs.begin(), dialogs.end());
        for (const auto& box : prompter.Snapshot())
            seen << "box " + box.text;
        for (const QString& prompt : prompter.prompts)
            seen << "input " + prompt;
        for (const QString& doc : launcher.opened)
            seen << "open " + doc;
        // The count must match exactly, so an unexpected extra box or dialog fails; the message
        // lists everything seen, joined by " | ".
        ASSERT_EQ(seen.size(), c.does.size()) << seen.join(" | ").toStdString();
        for (qsizetype i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i].startsWith(c.does[i])) << seen[i].toStdString();
        if (c.probe) {
            EXPECT_EQ(c.probe(dlg), c.left);
        }
    }
}

TEST_F(DatabaseDlgTest, ClampOriginAndDepthCalibrationOpenTheirDialogs)
{
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    // Each sub-dialog is initialized and confirmed with IDOK as it stands, so whatever it writes
    // comes from its default values.
    runner.handler = [](QDialog& d) {
        auto& sub = static_cast<vm::Dialog&>(d);
        sub.EnsureInitialized();
        sub.SendCommand(vm::IDOK);
        return sub.result();
    };
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    // The two commands are expected to open the vise-origin and depth-calibration dialogs in that
    // order, and the accepted defaults leave OrgX4 as "29" and DEPTH_CALIBRATION as "-0.10mm".
    dlg.SendCommand(32796);
    dlg.SendCommand(32872);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CViseOriginDlg", "CDepthCalibrationDlg"}));
    EXPECT_EQ(vm::Profile::App().GetString("MACHINING", "OrgX4", ""), "29");
    EXPECT_EQ(vm::Profile::App().GetString("MACHINING", "DEPTH_CALIBRATION", ""), "-0.10mm");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DatabaseDlgTest, TheFavouriteBlankMakersAreAskedOnceWhenNeverSet)
{
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runnerScope(&runner);
    // Set = 0 marks the favourite blank makers as never chosen, which is what makes initialization
    // ask for them.
    vm::Profile::App().WriteInt("FavoriteBlankMaker", "Set", 0);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    EXPECT_TRUE(runner.classNames.empty());  // posted, not sent
    // Pumping the event loop runs the posted request; exactly one run of the maker dialog is
    // expected.
    EXPECT_TRUE(vm::test::PumpUntil([&] { return runner.classNames.size() == 1; }));
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CFavoriteBlankMaker"});
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DatabaseDlgTest, TheFavouriteBlankMakersRebuildTheKeyTreeOnOk)
{
    // Two maker folders directly under the model folder, so the top level of the tree is exactly
    // these two.
    ASSERT_TRUE(f.Key(f.Model() + "Arvena/a1.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "Ilco/i1.vif"));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    // Reads the texts of the top-level rows as the tree shows them now, in row order.
    auto topLevel = [&] {
        QStringList texts;
        const vm::KeyTree& tree = dlg.Database().Tree(KeyDatabase::KeyTreeId);
        for (int r = 0; r < tree.Model().rowCount(); ++r)
            texts << tree.TopLevelItem(r)->text();
        return texts;
    };
    EXPECT_EQ(topLevel(), (QStringList{"Arvena", "Ilco"}));

    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runnerScope(&runner);
    // The first run cancels: the tree and the stored choice must stay as they were, with GetInt's
    // default 1 meaning no value was stored or it is still 1.
    int answer = vm::IDCANCEL;
    // The handler unchecks the second maker's box and answers with whatever `answer` holds at the
    // time, so the same handler serves both runs.
    runner.handler = [&](QDialog& d) {
        auto& maker = static_cast<vm::Dialog&>(d);
        maker.EnsureInitialized();
        maker.SetChecked(CFavoriteBlankMaker::IDC_ILCO, 0);
        maker.SendCommand(answer);
        return maker.result();
    };
    dlg.SendCommand(32899);
    EXPECT_EQ(topLevel(), (QStringList{"Arvena", "Ilco"}));
    EXPECT_EQ(vm::Profile::App().GetInt("FavoriteBlankMaker", "Ilco", 1), 1);

    // With OK, the unchecked folder drops out of the rebuilt tree and its stored value becomes 0;
    // the rebuild fills in steps, hence the wait.
    answer = vm::IDOK;
    dlg.SendCommand(32899);
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_EQ(topLevel(), QStringList{"Arvena"});
    EXPECT_EQ(vm::Profile::App().GetInt("FavoriteBlankMaker", "Ilco", 1), 0);
    EXPECT_EQ(runner.classNames.size(), 2u);
}

TEST_F(DatabaseDlgTest, SelectingInTheTreeOpensTheKeyAndShowsItsLines)
{
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/AV21.vif", 0));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    QStandardItem* key = Find(dlg, "AV21");
    ASSERT_NE(key, nullptr);
    // Setting the current index goes through the same selection path as a click, which opens the
    // key.
    dlg.KeyTreeView()->setCurrentIndex(key->index());  // as a click does
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_KEY_INFO), "[ Arvena ] -> AV21");
    // The opened key's lines appear as four child rows under its item, which is expanded to show
    // them.
    EXPECT_EQ(key->rowCount(), 4);
    EXPECT_TRUE(dlg.KeyTreeView()->isExpanded(key->index()));
    EXPECT_TRUE(dlg.GetKeyProgram(0).startsWith("!SB"));

    // The search tree replaces it, and the check boxes follow.
    ASSERT_TRUE(f.Key(f.Blanks() + "SILCA/AV21SI.vif", 0));
    dlg.SetItemText(CDatabaseDlg::IDC_SEARCH, "av");
    dlg.SendCommand(CDatabaseDlg::IDC_SEARCH_BUTTON);
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE));
    // Searching switches to the search tree and moves the check from "show all" to "matching
    // keys"; IDC_SHOW_ALL switches back.
    EXPECT_EQ(dlg.IsChecked(CDatabaseDlg::IDC_MATCHING_KEYS), 1);
    EXPECT_EQ(dlg.IsChecked(CDatabaseDlg::IDC_SHOW_ALL), 0);
    EXPECT_EQ(dlg.Database().Tree(KeyDatabase::SearchTreeId).Model().item(0)->child(0)->text(), "AV21SI");
    dlg.SendCommand(CDatabaseDlg::IDC_SHOW_ALL);
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
}

TEST_F(DatabaseDlgTest, DocumentPresetOpensTheKeyAndShowsTheBitting)
{
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/HU66.vif", 0));
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/AHU66.vif", 0));
    CDatabaseDlg dlg(nullptr, f.Program());
    // The presets must be set before initialization, which is when they are applied.
    dlg.m_strPresetKeyPath = f.Model() + "1.Automobile/Arvena/HU66.vif";
    dlg.m_strPresetBitting = "1234";
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_EQ(dlg.Database().OpenKeyPath(), f.Model() + "1.Automobile/Arvena/HU66.vif");
    EXPECT_EQ(dlg.KeyTreeView()->CurrentItem()->text(), "HU66");
    // "1234" fills the first four of the key's eight cuts and the other four stay "_", giving
    // "1234____".
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1234____");  // through the mask of the key's 8 cuts
    // The preset path is cleared once used, so a later rebuild does not reopen it.
    EXPECT_TRUE(dlg.m_strPresetKeyPath.isEmpty());
}

TEST_F(DatabaseDlgTest, ContextMenuOnlyOnAnItemOfTheKeyTree)
{
    ASSERT_TRUE(f.Key(f.Model() + "A/k.vif", 0));
    CDatabaseDlg dlg(nullptr, f.Program());
    // Sized to its hint so the tree has a visible area and its first row a real rectangle to click
    // on.
    dlg.resize(dlg.sizeHint());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    vm::KeyTreeView* tree = dlg.KeyTreeView();
    const QRect first = tree->visualRect(tree->model()->index(0, 0));
    // The view reports the row in viewport coordinates; ContextMenuAt expects points in the client
    // widget, so the centre is mapped there.
    const QPoint onItem = tree->viewport()->mapTo(dlg.Client(), first.center());
    std::unique_ptr<QMenu> menu = dlg.ContextMenuAt(onItem);
    ASSERT_NE(menu, nullptr);
    std::map<int, bool> enabled;
    // Keyed by command number; at() throws for a command that is absent, so a missing menu entry
    // fails the test as well.
    for (QAction* a : menu->actions())
        enabled[vm::CommandIdOf(a)] = a->isEnabled();
    EXPECT_TRUE(enabled.at(57634));   // a folder is selected
    EXPECT_FALSE(enabled.at(57637));  // nothing copied
    EXPECT_FALSE(enabled.at(32842));
    EXPECT_TRUE(enabled.at(32843) && enabled.at(32844) && enabled.at(32845));

    // No menu on the picture, and none on the empty space under the rows.
    EXPECT_EQ(dlg.ContextMenuAt(dlg.item(CDatabaseDlg::IDC_PICTURE)->geometry().center()), nullptr);
    // bottomLeft minus (-2, 2) moves 2 pixels right and 2 up, e.g. (0, h-1) becomes (2, h-3):
    // inside the viewport but below the single folder row.
    const QPoint belowItems = tree->viewport()->mapTo(dlg.Client(), tree->viewport()->rect().bottomLeft() - QPoint(-2, 2));
    EXPECT_EQ(dlg.ContextMenuAt(belowItems), nullptr);
}

TEST_F(DatabaseDlgTest, MachineModelAndPortMenus)
{
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    // COM3 is mapped to the simulator's port path, so choosing COM3 reaches the simulated machine.
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    // CmdUI gathers what the update handler decides for one menu entry; Check() reads back 1 for
    // checked and 0 for unchecked.
    vm::CmdUI com8(32826), com3(32821);
    dlg.OnUpdateCmdMsg(com8);
    dlg.OnUpdateCmdMsg(com3);
    EXPECT_EQ(com8.Check(), 1);  // PORT reads "COM8:" when not set
    EXPECT_EQ(com3.Check(), 0);

    // Choosing COM3 stores "COM3:", resets PORT_CHECKED to 0 and sends one transmission; the wait
    // also requires the port to be released before the bytes are compared.
    dlg.SendCommand(32821);
    EXPECT_EQ(vm::Profile::App().GetString("MACHINING", "PORT", ""), "COM3:");
    EXPECT_EQ(vm::Profile::App().GetInt("MACHINING", "PORT_CHECKED", -1), 0);
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 1 && !machine.PortHeld(); }));
    EXPECT_EQ(machine.Transmissions()[0].bytes, QByteArray("!BP1;", 6));
    vm::CmdUI again(32821);
    dlg.OnUpdateCmdMsg(again);
    EXPECT_EQ(again.Check(), 1);

    // Each model command rewrites MODEL and the origin values together; after the second, its menu
    // entry is the checked one.
    dlg.SendCommand(32817);
    vm::Profile& p = vm::Profile::App();
    EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), 0);
    EXPECT_EQ(p.GetString("MACHINING", "OrgX1", ""), "65.00mm");
    EXPECT_EQ(p.GetString("MACHINING", "OrgX2", ""), "91.00mm");
    dlg.SendCommand(32818);
    EXPECT_EQ(p.GetString("MACHINING", "OrgX1", ""), "0.00mm");
    EXPECT_EQ(p.GetString("MACHINING", "OrgX2", ""), "26.00mm");
    EXPECT_EQ(p.GetString("MACHINING", "VISE_INTERVAL", ""), "5.00mm");
    vm::CmdUI model1(32818);
    dlg.OnUpdateCmdMsg(model1);
    EXPECT_EQ(model1.Check(), 1);
    machine.Stop();
}

// A box the program raises without a caption of its own carries the
// program's name, not the name of its file: the port the operator chose in
// the menu is not there, and the real box says so.
TEST_F(DatabaseDlgTest, ABoxWithoutACaptionOfItsOwnCarriesTheProgramsName)
{
    const struct {
        vm::Edition edition;
        const char* title;
    } cases[] = {{vm::Edition::Desktop, "Velmor 5"}, {vm::Edition::SecondDesktop, "Velmor 5"}};
    // A null Prompter lets real message boxes appear, which the BoxWatcher reads; COM3 points at a
    // missing path so selecting it fails and raises a box.
    vm::SeamScope<vm::Prompter> realBoxes(nullptr);
    vm::Profile::App().WriteString("SerialPorts", "COM3", runtime.path() + "/no-such-port");
    for (const auto& c : cases) {
        // Both editions are expected to give the same caption, set for the life of each loop pass
        // by the edition scope.
        vm::EditionScope edition(c.edition);
        vm::test::BoxWatcher watcher;
        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
        dlg.SendCommand(32821);
        // The box comes from the port attempt, not from the command itself, so the loop is pumped
        // until one appears.
        ASSERT_TRUE(vm::test::PumpUntil([&] { return !watcher.boxes.empty(); }));
        EXPECT_EQ(watcher.boxes[0].title, c.title);
        EXPECT_TRUE(watcher.boxes[0].text.startsWith("COM3: ")) << watcher.boxes[0].text.toStdString();
    }
}

TEST_F(DatabaseDlgTest, BackgroundPlacementVideoAndExit)
{
    QWidget owner;
    owner.show();
    {
        CDatabaseDlg dlg(&owner, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
        // The owner is hidden while the dialog lives and shown again once it is destroyed at the
        // end of the block.
        EXPECT_FALSE(owner.isVisible());  // hidden while the dialog is open

        dlg.resize(700, 520);
        const QImage shot = dlg.Client()->grab().toImage();
        const int h = dlg.Client()->height();
        // The background is checked at column 2 on the top, middle and bottom rows against
        // BackgroundRow for the same height, so the painting and the function must agree.
        for (int row : {0, h / 2, h - 1})
            EXPECT_EQ(QColor(shot.pixel(2, row)), CDatabaseDlg::BackgroundRow(row, h)) << row;
        EXPECT_EQ(CDatabaseDlg::BackgroundRow(300, 400), QColor(48, 80, 88));

        // Without the video the operator is told so; with it, it opens.
        dlg.SendCommand(CDatabaseDlg::ID_VIDEO);
        EXPECT_TRUE(launcher.opened.empty());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "The video is not installed with this program:\n" + f.Program() + "movie/movie.html is missing.");
        ASSERT_TRUE(QDir(f.Program()).mkpath("movie"));
        QFile page(f.Program() + "movie/movie.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.close();
        dlg.SendCommand(CDatabaseDlg::ID_VIDEO);
        EXPECT_EQ(launcher.opened, std::vector<QString>({f.Program() + "movie/movie.html"}));
        // This command closes the dialog with IDOK; destroying it then writes the window state and
        // rectangle under "DLG".
        dlg.SendCommand(32885);
        EXPECT_EQ(dlg.result(), vm::IDOK);
    }
    EXPECT_TRUE(owner.isVisible());
    vm::Profile& p = vm::Profile::App();
    EXPECT_EQ(p.GetInt("DLG", "Status", 0), 1);
    EXPECT_GT(p.GetInt("DLG", "Right", 0), p.GetInt("DLG", "Left", 0));
    EXPECT_GT(p.GetInt("DLG", "Bottom", 0), p.GetInt("DLG", "Top", 0));
}

namespace {

// Counts the ticks of a 10 ms timer on this thread: each one is a return
// to the event loop.
class Ticker {
public:
    // A timer on this thread fires only while the event loop runs, so ticks counted during a fill
    // show that control went back to the loop.
    Ticker()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++ticks;
            if (onTick)
                onTick();
        });
        m_timer.start(10);
    }
    // Optional; called after the count is updated on every tick.
    std::function<void()> onTick;
    int ticks = 0;

private:
    QTimer m_timer;
};

// One line per item, so that a difference prints as one.
std::string Lines(const QStringList& items)
{
    // Joined with newlines so that a mismatch in a gtest comparison shows line by line.
    return items.join(u'\n').toStdString();
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returns false so paint events still reach the widget; the filter only counts them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

TEST_F(DatabaseDlgTest, TheKeyTreeFillsWhileTheInterfaceKeepsTickingAndEndsAsAFillHere)
{
    // Large enough that a fill on this thread would stop it for much longer.
    const int keys = vm::test::MakeKeyTree(f.Model(), 20000);
    ASSERT_GT(keys, 18000);
    CDatabaseDlg dlg(nullptr, f.Program());
    // The last key of the last folder, as the command line names it.
    dlg.m_strPresetMaker = "Maker 19";
    dlg.m_strPresetModel = "K019995";
    dlg.m_strPresetCodeBitting = "123";
    PaintCounter painted(dlg.KeyTreeView()->viewport());
    // What each step hands to the view: one insertion of rows at a time.
    int insertions = 0;
    int largestInsertion = 0;
    // Counts each rowsInserted signal and the largest block of rows any one of them adds.
    QObject::connect(&dlg.Database().Tree(KeyDatabase::KeyTreeId).Model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         ++insertions;
                         largestInsertion = std::max(largestInsertion, last - first + 1);
                     });

    Ticker ticker;
    bool waitCursor = false;
    QStringList lines;
    // Ticks served while the tree already holds keys and more are to come:
    // the thread went back to its events between the steps of the fill.
    int ticksBetweenSteps = 0;
    // Only ticks during the fill are looked at; a wait cursor seen once stays recorded, and the
    // fill text is kept only when it changes, so `lines` lists each distinct message in order.
    ticker.onTick = [&] {
        if (!dlg.Database().IsFilling())
            return;
        if (dlg.Database().Tree(KeyDatabase::KeyTreeId).FilledKeys() > 0)
            ++ticksBetweenSteps;
        waitCursor = waitCursor || (QGuiApplication::overrideCursor()
                                    && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        const QString line = dlg.KeyTreeView()->FillText();
        if (!line.isEmpty() && (lines.isEmpty() || lines.back() != line))
            lines << line;
    };
    dlg.show();
    const int paintsBefore = painted.paints;
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    const int ticksWhileFilling = ticker.ticks;

    // The structure that keeps the interface responsive (the pauses
    // themselves are measured by bench_keytree): small insertions, and the
    // event loop running between them.
    EXPECT_LE(largestInsertion, 512);
    // At most 512 rows per insertion means at least keys/512 insertions; with 19000 keys that is
    // 37 or more.
    EXPECT_GE(insertions, keys / 512);
    EXPECT_GE(ticksBetweenSteps, 3);
    EXPECT_GE(ticksWhileFilling, 3);
    EXPECT_GT(painted.paints, paintsBefore) << "the tree is painted while it fills";
    EXPECT_TRUE(waitCursor);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().startsWith("Reading key files: ")) << lines.back().toStdString();
    EXPECT_TRUE(dlg.KeyTreeView()->FillText().isEmpty());
    // After the fill the progress text is empty and the override cursor has been removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // What a fill on this thread gives, presets applied on the whole tree.
    KeyDatabase here(f.Program(), vm::Profile::App());
    here.RebuildKeyTree(KeyDatabase::Fill::Here);
    // Two empty leading fields, then maker, model and code bitting, as set on the dialog above.
    vm::KeyPresets presets{{}, {}, "Maker 19", "K019995", "123"};
    here.ApplyPresets(presets);
    const vm::KeyTree& shown = dlg.Database().Tree(KeyDatabase::KeyTreeId);
    const vm::KeyTree& reference = here.Tree(KeyDatabase::KeyTreeId);
    // Every key created is in the tree: none lost between the steps of the fill.
    EXPECT_EQ(shown.FilledKeys(), keys);
    EXPECT_EQ(Lines(vm::test::TreeSnapshot(shown)), Lines(vm::test::TreeSnapshot(reference)));
    ASSERT_NE(here.SelectedItem(KeyDatabase::KeyTreeId), nullptr);
    EXPECT_EQ(shown.GetItemPath(dlg.Database().SelectedItem(KeyDatabase::KeyTreeId)),
              reference.GetItemPath(here.SelectedItem(KeyDatabase::KeyTreeId)));
    EXPECT_EQ(dlg.Database().OpenKeyPath(), here.OpenKeyPath());
    EXPECT_EQ(dlg.Database().Bitting(), "123");
    EXPECT_EQ(dlg.KeyTreeView()->CurrentItem(), dlg.Database().SelectedItem(KeyDatabase::KeyTreeId));
}

TEST_F(DatabaseDlgTest, AClickAndASearchDuringTheFillAreServedAndTheClickWins)
{
    ASSERT_GT(vm::test::MakeKeyTree(f.Model(), 10000), 0);
    ASSERT_GT(vm::test::MakeKeyTree(f.Blanks(), 2000), 0);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.m_strPresetMaker = "Maker 19";
    dlg.m_strPresetModel = "K009995";
    dlg.m_strPresetCodeBitting = "123";
    dlg.show();
    KeyDatabase& db = dlg.Database();

    // The operator clicks a key of the first folder while the rest arrives.
    QStandardItem* key = nullptr;
    // The assignment inside the condition keeps the found item; the loop also stops if the fill
    // ends first, which the next two assertions then catch.
    ASSERT_TRUE(vm::test::PumpUntil([&] { return (key = Find(dlg, "K000001")) || !db.IsFilling(); }));
    ASSERT_NE(key, nullptr);
    // The click must happen while the fill is still running, or the test would not cover it.
    ASSERT_TRUE(db.IsFilling()) << "the tree was whole before the click";
    dlg.KeyTreeView()->setCurrentIndex(key->index());  // as a click does
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    EXPECT_EQ(db.OpenKeyPath(), f.Model() + "Maker 00/K000001.vif");

    // And searches before the tree is whole.
    ASSERT_TRUE(db.IsFilling());
    dlg.SetItemText(CDatabaseDlg::IDC_SEARCH, "k0001");
    dlg.SendCommand(CDatabaseDlg::IDC_SEARCH_BUTTON);
    // The search tree is shown at once, before either tree has finished filling.
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_SEARCH_TREE));
    ASSERT_TRUE(vm::test::WaitForKeyTrees(db));

    // The click stands: the preset that was waiting for its item is dropped.
    EXPECT_EQ(db.SelectedItem(KeyDatabase::KeyTreeId), key);
    EXPECT_EQ(db.OpenKeyPath(), f.Model() + "Maker 00/K000001.vif");
    EXPECT_EQ(db.InfoLine(), "[ Maker 00 ] -> K000001");
    EXPECT_TRUE(db.Bitting().isEmpty());

    // Both trees as a fill here gives them, with the same key selected.
    KeyDatabase here(f.Program(), vm::Profile::App());
    here.RebuildKeyTree(KeyDatabase::Fill::Here);
    here.SelectItem(KeyDatabase::KeyTreeId, here.Tree(KeyDatabase::KeyTreeId).FindItemContaining(nullptr, "K000001"));
    here.OnSearch("k0001", KeyDatabase::Fill::Here);
    EXPECT_EQ(Lines(vm::test::TreeSnapshot(db.Tree(KeyDatabase::KeyTreeId))),
              Lines(vm::test::TreeSnapshot(here.Tree(KeyDatabase::KeyTreeId))));
    const QStringList found = vm::test::TreeSnapshot(db.Tree(KeyDatabase::SearchTreeId));
    EXPECT_EQ(Lines(found), Lines(vm::test::TreeSnapshot(here.Tree(KeyDatabase::SearchTreeId))));
    EXPECT_EQ(found.filter(" |1|").size(), 92) << "K000100 to K000199 but the damaged ones";
}
