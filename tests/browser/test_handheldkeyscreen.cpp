// The key database on the handheld's screen: its three screens, the letter
// strip and groups, the search and the setup.
#include "browser/databasedlg.h"
#include "keydb/keytree.h"
#include "keydb/keytreeitem.h"
#include "browser/keytreeview.h"
#include "browser/letterstrip.h"
#include "framework/profile.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "machine/dialogs/handheldsetupdlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "machine/link/bluetoothportlist.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/captionfaults.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tests/machine/dialogs/typedlengths.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "tests/support/screenfit.h"
#include "widgets/inputdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using vm::KeyDatabase;

namespace {

// Fixture for the handheld edition. Each test gets its own key folders and profile file. Prompts
// go to a scripted prompter, and modal dialogs go to a scripted runner. The runner records each
// dialog's class name in opened and then takes its result from onDialog, or 0 when onDialog is
// unset.
class HandheldKeyScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        // Points the application profile at the fixture's own file, so the settings these tests
        // write stay inside the fixture's folders.
        vm::Profile::UseFile(f.ProfilePath());
        vm::Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
        // The runner's handler is installed once and reads onDialog on every call, so a test can
        // reassign onDialog between commands and the next dialog sees the new answer.
        runner.handler = [this](QDialog& d) {
            opened.push_back(d.metaObject()->className());
            return onDialog ? onDialog(d) : 0;
        };
    }
    // Returns the captions of the soft key bar's actions in bar order, or an empty list when the
    // dialog has no bar. ClickSoftKey uses it to list what was on offer when a caption is missing.
    QStringList SoftKeys(CDatabaseDlg& dlg)
    {
        QStringList keys;
        if (QMenuBar* bar = dlg.SoftKeyBar())
            for (QAction* a : bar->actions())
                keys << a->text();
        return keys;
    }
    // Taps the soft key of that caption where the bar shows it.
    void ClickSoftKey(CDatabaseDlg& dlg, const QString& caption)
    {
        QMenuBar* bar = dlg.SoftKeyBar();
        ASSERT_NE(bar, nullptr);
        for (QAction* a : bar->actions())
            if (a->text() == caption) {
                // Clicks the centre of the action's own geometry, so the tap goes through the
                // bar's mouse handling as an operator's tap would, rather than triggering the
                // action directly.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
                return;
            }
        // Reached only when no action carries that exact caption. The padded "[Filter]" caption
        // must therefore be passed with its spaces.
        FAIL() << "no soft key " << caption.toStdString() << " in " << SoftKeys(dlg).join(' ').toStdString();
    }
    // Returns the texts of the direct children of parent in the key tree's model, or of the top
    // level when parent is null. Rows come in model order, so tests that care only about
    // membership sort the result first.
    QStringList TopTexts(CDatabaseDlg& dlg, QStandardItem* parent = nullptr)
    {
        QStandardItemModel& m = dlg.Database().Tree(KeyDatabase::KeyTreeId).Model();
        QStandardItem* p = parent ? parent : m.invisibleRootItem();
        QStringList texts;
        for (int r = 0; r < p->rowCount(); ++r)
            texts << p->child(r)->text();
        return texts;
    }
    // Searches the key tree from its root (null start item). Callers assert the result is not null
    // before dereferencing it.
    QStandardItem* Find(CDatabaseDlg& dlg, const QString& text)
    {
        return dlg.Database().Tree(KeyDatabase::KeyTreeId).FindItemContaining(nullptr, text);
    }

    // Members are built in declaration order, so the handheld edition is in force before the
    // folders, prompter and runner exist. Each SeamScope installs its scripted object for the
    // fixture's lifetime, and they are removed again in reverse order.
    vm::EditionScope edition{vm::Edition::Handheld};
    vm::test::KeyFolders f;
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> promptScope{&prompter};
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runnerScope{&runner};
    // Per-test hook that the runner calls for each dialog; its return value becomes the dialog's
    // result code.
    std::function<int(QDialog&)> onDialog;
    // Class names of the dialogs run, in order. Several tests compare the whole sequence, so an
    // extra or missing dialog fails them.
    std::vector<QString> opened;
};

} // namespace

// TapOnLetterStrip maps a tap at (x, y) on a strip of the given height to a search, a letter-group
// filter or nothing. The bands scale with the height. At 268 pixels, y 32 to 50 is ABCD and 51
// starts BCDE. At 536 pixels, that bound moves to 101/102, and the search column widens from 14 to
// 28 pixels.
TEST(LetterStrip, TapsFallIntoTheirBands)
{
    struct Case {
        int x, y, height;
        vm::LetterStripTap::Kind kind;
        const char* letters;
    } cases[] = {
        {0, 0, 268, vm::LetterStripTap::Search, ""},
        {13, 31, 268, vm::LetterStripTap::Search, ""},
        {14, 100, 268, vm::LetterStripTap::Nothing, ""},
        {5, 32, 268, vm::LetterStripTap::Filter, "ABCD"},
        {5, 50, 268, vm::LetterStripTap::Filter, "ABCD"},
        {5, 51, 268, vm::LetterStripTap::Filter, "BCDE"}, // on a bound: the next band
        {5, 104, 268, vm::LetterStripTap::Filter, "HIJK"},
        {5, 241, 268, vm::LetterStripTap::Filter, "WXYZ"},
        {5, 242, 268, vm::LetterStripTap::Filter, ""},    // all
        {5, 101, 536, vm::LetterStripTap::Filter, "ABCD"}, // twice as high: bounds doubled
        {5, 102, 536, vm::LetterStripTap::Filter, "BCDE"},
        {27, 10, 536, vm::LetterStripTap::Search, ""},
        {28, 10, 536, vm::LetterStripTap::Nothing, ""},
    };
    // Each case reports its x, y and height, so a failing band is easy to identify.
    for (const Case& c : cases) {
        const vm::LetterStripTap tap = vm::TapOnLetterStrip(c.x, c.y, c.height);
        EXPECT_EQ(tap.kind, c.kind) << c.x << "," << c.y << "/" << c.height;
        EXPECT_EQ(tap.letters, c.letters) << c.x << "," << c.y << "/" << c.height;
    }
    // The command-to-group mapping is checked under the handheld edition. 32883 gives the first
    // group, 32888 the six-letter last group, and 32889 no group at all.
    vm::EditionScope handheld(vm::Edition::Handheld);
    EXPECT_EQ(vm::LetterGroupOfCommand(32883), "ABCD");
    EXPECT_EQ(vm::LetterGroupOfCommand(32888), "UVWXYZ");
    EXPECT_EQ(vm::LetterGroupOfCommand(32889), "");
}

// LetterExcludes decides whether a folder name falls outside the chosen letter group.
TEST(LetterStrip, LetterGroupsLeaveOutFoldersAsWritten)
{
    vm::BlankMakerFilter filter;
    filter.letters = "ABCD";
    struct Case {
        const char* name;
        bool excluded;
    } cases[] = {
        {"Audi", false}, {"Ford", true}, {"1Series", false}, {"audi", true}, {"SILCA", false},
        {"Clover", false}, {"minit", false}, {"_x", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.LetterExcludes(c.name), c.excluded) << c.name;
    // With no letters chosen the filter excludes nothing, which is how "All" and "Show All"
    // restore the full list.
    filter.letters.clear();
    EXPECT_FALSE(filter.LetterExcludes("Ford"));
}

TEST_F(HandheldKeyScreen, TheLetterGroupFiltersFoldersBelowTheTopLevel)
{
    // "bmw" is lowercase and so drops under ABCD, like "audi" in the previous test. "Ford/SILCA"
    // nests a folder under a maker that the group leaves out.
    for (const char* path : {"1.Automobile/Audi/A1.vif", "1.Automobile/Ford/F1.vif", "1.Automobile/9er/N1.vif",
                             "1.Automobile/bmw/B1.vif", "1.Automobile/Ford/SILCA/S1.vif", "Zeta/Z1.vif"})
        ASSERT_TRUE(f.Key(f.Model() + path, CKey::TypeBitDouble));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    // The trees fill asynchronously, so every command that refills them is followed by a wait
    // before the model is read.
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    QStandardItem* automobile = Find(dlg, "1.Automobile");
    ASSERT_NE(automobile, nullptr);
    EXPECT_EQ(TopTexts(dlg, automobile), (QStringList{"9er", "Audi", "bmw", "Ford"}));

    dlg.SendCommand(32883); // A B C D
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    // The item is looked up again after the refill instead of reusing the earlier pointer, since
    // the refill may rebuild the items.
    automobile = Find(dlg, "1.Automobile");
    EXPECT_EQ(TopTexts(dlg), (QStringList{"1.Automobile", "Zeta"})) << "the top level is always listed";
    EXPECT_EQ(TopTexts(dlg, automobile), (QStringList{"9er", "Audi"}));

    // Clearing the group brings all four makers back under 1.Automobile.
    dlg.SendCommand(CDatabaseDlg::IDC_JUMP_ALL); // the "All" letter button
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_EQ(TopTexts(dlg, Find(dlg, "1.Automobile")).size(), 4);
}

// Every item of the [Filter] soft key, chosen on the menu as the operator
// taps it: the list keeps the makers of that letter group (a name that
// begins with a digit and a blank maker's folder stand in every group) and
// the key database stays open. The desktop gives the numbers of two of these
// items other meanings (its exit and its web site).
TEST_F(HandheldKeyScreen, EachFilterItemOfTheMenuFiltersTheListAndKeepsItOpen)
{
    // "9er" starts with a digit and "Clover" with C. The expected lists below show both of them
    // kept in every group.
    for (const char* maker : {"9er", "Audi", "Clover", "Ford", "Isuzu", "Mazda", "Subaru", "Volvo"})
        ASSERT_TRUE(f.Key(f.Model() + QStringLiteral("1.Automobile/%1/K1.vif").arg(maker), CKey::TypeBitDouble));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    const struct {
        const char* item;
        QStringList makers;
    } cases[] = {
        {"A B C D", {"9er", "Audi", "Clover"}},
        {"E F G H", {"9er", "Clover", "Ford"}},
        {"I J K L", {"9er", "Clover", "Isuzu"}},
        {"M N O P", {"9er", "Clover", "Mazda"}},
        {"Q R S T", {"9er", "Clover", "Subaru"}},
        {"U V W X Y Z", {"9er", "Clover", "Volvo"}},
        {"Show All", {"9er", "Audi", "Clover", "Ford", "Isuzu", "Mazda", "Subaru", "Volvo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Each case reopens the menu, because choosing an item closes it.
        ClickSoftKey(dlg, "   [Filter]   ");
        // The menu opened by the soft key is looked up as the application's active popup widget.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the [Filter] menu is open";
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(c.item))
                chosen = a;
        ASSERT_NE(chosen, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        // Waits until the menu has closed and the list has finished filling. Reading the tree
        // earlier could see the old contents.
        ASSERT_TRUE(vm::test::PumpUntil([&] { return !menu->isVisible() && !dlg.Database().IsFilling(); }));
        EXPECT_TRUE(dlg.isVisible()) << "the key database is still open";
        // Screen 0 is the key list. Choosing a filter must neither close the dialog nor leave the
        // list.
        EXPECT_EQ(dlg.ScreenMode(), 0);
        // A filter choice must not raise any prompt.
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text.toStdString();
        QStandardItem* automobile = Find(dlg, "1.Automobile");
        ASSERT_NE(automobile, nullptr);
        EXPECT_EQ(TopTexts(dlg, automobile).join(", ").toStdString(), c.makers.join(", ").toStdString());
    }
}

// The handheld's key list shows the handheld's own images: a folder of
// each blank maker its own.
TEST_F(HandheldKeyScreen, TheKeyListShowsTheHandheldsImages)
{
    const struct {
        const char* path;
        int type;
    } keys[] = {
        {"1.Automobile/Audi/A1.vif", CKey::TypeBitDouble}, {"1.Automobile/Audi/L1.vif", CKey::TypeLaserInside},
        {"1.Automobile/Audi/T1.vif", CKey::TypeTibbe},     {"1.Automobile/Audi/D1.vif", CKey::TypeDimple},
        {"1.Automobile/Audi/U1.vif", CKey::TypeTubular},   {"1.Automobile/Audi/SILCA/S1.vif", CKey::TypeBitDouble},
        {"1.Automobile/Audi/JMA/J1.vif", CKey::TypeBitSingle},
    };
    for (const auto& k : keys)
        ASSERT_TRUE(f.Key(f.Model() + k.path, k.type));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    QStandardItem* audi = Find(dlg, "Audi");
    ASSERT_NE(audi, nullptr);
    QStringList texts = TopTexts(dlg, audi);
    texts.sort();
    // The list is sorted because only membership matters here, not the model's row order.
    EXPECT_EQ(texts, (QStringList{"A1", "D1", "JMA", "L1", "SILCA", "T1", "U1"}));
    // Images by the handheld's list: folder 1, flat key 2, Tibbe 10, other
    // keys 9, SILCA 8, JMA 14.
    const struct {
        const char* text;
        int image;
    } images[] = {{"Audi", 1}, {"A1", 2}, {"L1", 9}, {"T1", 10}, {"D1", 9}, {"U1", 9}, {"SILCA", 8}, {"JMA", 14}};
    for (const auto& i : images) {
        QStandardItem* item = Find(dlg, i.text);
        ASSERT_NE(item, nullptr) << i.text;
        // ImageRole carries the handheld image number, and the decoration role must also hold a
        // real icon.
        EXPECT_EQ(item->data(vm::ImageRole).toInt(), i.image) << i.text;
        EXPECT_FALSE(item->data(Qt::DecorationRole).value<QIcon>().isNull()) << i.text;
    }
}

TEST_F(HandheldKeyScreen, ScreensSoftKeysAndOk)
{
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Audi/A1.vif", CKey::TypeBitDouble));
    // Model 2 in the profile is what makes the decode button appear for a flat key on the picture
    // screen.
    vm::Profile::App().WriteInt("MACHINING", "MODEL", 2);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_EQ(dlg.ScreenMode(), 0);
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_JUMP1));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING));
    EXPECT_EQ(SoftKeys(dlg), (QStringList{"[MENU]", "   [Filter]   ", "[Input Bitting]"}));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_DECODE)) << "no key open";

    // A folder selected: the picture is refused.
    dlg.KeyTreeView()->setCurrentIndex(Find(dlg, "Audi")->index());
    // Command 32846 moves to the picture screen (1) only when a key is selected. With the Audi
    // folder selected, the dialog stays on the list.
    dlg.SendCommand(32846);
    EXPECT_EQ(dlg.ScreenMode(), 0);

    dlg.KeyTreeView()->setCurrentIndex(Find(dlg, "A1")->index());
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    dlg.SendCommand(32846);
    EXPECT_EQ(dlg.ScreenMode(), 1);
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_KEY_TREE));
    EXPECT_EQ(SoftKeys(dlg), (QStringList{"[MENU]", "[Input]", "[New Key]", "[Reset]"}));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_DECODE)) << "model 2, a flat key";

    // 32893 goes from the picture to the details screen (2), which shows the bitting entry and the
    // New Key button.
    dlg.SendCommand(32893);
    EXPECT_EQ(dlg.ScreenMode(), 2);
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_NEW_KEY));
    EXPECT_EQ(SoftKeys(dlg), (QStringList{"[MENU]", "[Preview]", "[New Key]"}));

    // OK from the details goes back to the list, not to the picture.
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(dlg.ScreenMode(), 0);
    EXPECT_TRUE(dlg.isVisible());

    // The model is re-read when the picture screen is entered again. Under model 3 the decode
    // button stays hidden even for the flat key.
    vm::Profile::App().WriteInt("MACHINING", "MODEL", 3);
    dlg.SendCommand(32846);
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_DECODE)) << "model 3";

    // 32895 returns to the list. OK there closes the dialog with IDOK, unlike OK on the details
    // screen.
    dlg.SendCommand(32895);
    dlg.SendCommand(vm::IDOK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), vm::IDOK);
}

TEST_F(HandheldKeyScreen, TheSearchListsMatchingKeysUnderTheirFolders)
{
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Audi/HU66.vif", CKey::TypeBitDouble));
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Audi/hu66x.vif", CKey::TypeTibbe));
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Ford/HU101.vif", CKey::TypeBitDouble));
    ASSERT_TRUE(f.Key(f.Model() + "2.Dimple/HU66D.vif", CKey::TypeDimple));
    // A damaged file whose name still matches the search text, so the search can be shown skipping
    // keys that fail to load.
    ASSERT_TRUE(f.Damaged(f.Model() + "1.Automobile/Ford/HU66bad.vif"));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    // The matching ignores case. HU66, hu66x, HU66D and the damaged HU66bad give four matches, and
    // an empty text matches all five files.
    const QStringList matches = CDatabaseDlg::FindKeyFiles(dlg.Database().ModelFolder(), "hu66");
    EXPECT_EQ(matches.size(), 4);
    EXPECT_EQ(CDatabaseDlg::FindKeyFiles(dlg.Database().ModelFolder(), "").size(), 5);

    // ShowSearchResults replaces the tree with a heading item followed by the folders of the
    // matched keys that load.
    dlg.ShowSearchResults("hu66", matches);
    const QStringList top = TopTexts(dlg);
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], "\"hu66\" search results");
    EXPECT_EQ(top[1], "1.Automobile");
    QStandardItem* automobile = Find(dlg, "1.Automobile");
    // Ford's only match is the damaged file, so no Ford folder appears under 1.Automobile.
    ASSERT_EQ(automobile->rowCount(), 1) << "Ford's only match does not load";
    QStandardItem* audi = automobile->child(0);
    EXPECT_EQ(audi->text(), "Audi");
    QStringList keys = TopTexts(dlg, audi);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"HU66", "hu66x"}));
    // The heading row is marked as a folder item.
    EXPECT_EQ(vm::KeyTree::ItemData(dlg.Database().Tree(KeyDatabase::KeyTreeId).Model().item(0)), vm::ItemFolder);
}

TEST_F(HandheldKeyScreen, SetupStoresPortModelAndTheModelsOrigins)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    // Fills the setup dialog's fields directly and answers OK. Any other dialog gets 0.
    onDialog = [](QDialog& d) {
        auto* setup = qobject_cast<handheld::CInitialSetupDlg*>(&d);
        if (!setup)
            return 0;
        setup->m_strPort = "COM7:";
        setup->m_nModel = 0;
        return int(vm::IDOK);
    };
    // 32867 opens the setup. On OK it stores the port and model, marks the port as checked, and
    // writes the chosen model's factory origins.
    dlg.SendCommand(32867);
    vm::Profile& p = vm::Profile::App();
    EXPECT_EQ(p.GetString("MACHINING", "PORT", ""), "COM7:");
    EXPECT_EQ(p.GetInt("MACHINING", "PORT_CHECKED", -1), 1);
    EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), 0);
    EXPECT_EQ(p.GetInt("MACHINING", "MODEL_CHECKED", -1), 0);
    EXPECT_EQ(p.GetString("MACHINING", "OrgX1", ""), "65mm");
    EXPECT_EQ(p.GetString("MACHINING", "OrgX5", ""), "96mm");
    EXPECT_EQ(p.GetString("MACHINING", "OrgY", ""), "0mm");

    // A cancelled setup leaves the port that was written to the profile just before it.
    onDialog = [](QDialog&) { return int(vm::IDCANCEL); };
    p.WriteString("MACHINING", "PORT", "COM1:");
    dlg.SendCommand(32867);
    EXPECT_EQ(p.GetString("MACHINING", "PORT", ""), "COM1:");
}

// The setup's OK stores the model's factory origins only where none are
// stored or when the model changes: the corrections the clamp origin setting
// stored stay through the setup's OK, and through the clamp origin setting's
// own OK when nothing was changed there. Both dialogs are answered through
// their controls.
TEST_F(HandheldKeyScreen, TheSetupKeepsTheClampOriginsUnlessTheModelChanges)
{
    // A simulated machine on a serial port. The setup's beep is sent to it, and its transmissions
    // are counted at the end.
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    vm::Profile& p = vm::Profile::App();
    // Maps the port name COM7 to the simulator's port, so a setup that picks COM7 talks to the
    // simulator.
    p.WriteString("SerialPorts", "COM7", machine.PortPath());
    // No active serial drivers and one configured Bluetooth port, COM7. These sources feed the
    // setup's port list. The guard resets them when the test ends.
    vm::SetBluetoothPortSources({[] { return QList<vm::ActiveSerialDriver>{}; },
                                 [] { return QList<vm::ConfiguredBluetoothPort>{QString("COM7")}; }});
    const auto restore = qScopeGuard([] { vm::SetBluetoothPortSources({}); });
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    bool modelK2 = false;            // the setup: reveal and take the second model
    QString typedX, typedY;          // the clamp origins: what is typed (nothing when empty)
    // Shows each dialog and answers it through its controls before clicking OK, then returns the
    // dialog's own result. Values typed this way pass through the dialogs' own validation and
    // storing code.
    onDialog = [&](QDialog& d) {
        auto& sub = static_cast<vm::Dialog&>(d);
        sub.show();
        if (auto* setup = qobject_cast<handheld::CInitialSetupDlg*>(&d)) {
            auto* ports = setup->itemAs<QComboBox>(handheld::CInitialSetupDlg::IDC_PORT);
            ports->setFocus();
            // The Down key in the port combo picks the port after the current one.
            QTest::keyClick(ports, Qt::Key_Down);
            if (modelK2) {
                // The second model's button is clicked only after kRevealTaps taps on the K3
                // button.
                for (int i = 0; i < handheld::CInitialSetupDlg::kRevealTaps; ++i)
                    QTest::mouseClick(setup->item(handheld::CInitialSetupDlg::IDC_MODEL_K3), Qt::LeftButton);
                QTest::mouseClick(setup->item(handheld::CInitialSetupDlg::IDC_MODEL_K2), Qt::LeftButton);
            }
        } else if (qobject_cast<CViseOriginDlg*>(&d)) {
            // Leaving a field untyped keeps whatever the clamp origin dialog loaded from the
            // profile.
            if (!typedX.isEmpty())
                vm::test::TypeInto(sub, CViseOriginDlg::IDC_X, typedX);
            if (!typedY.isEmpty())
                vm::test::TypeInto(sub, CViseOriginDlg::IDC_Y, typedY);
        }
        vm::test::ClickButton(sub, vm::IDOK);
        return sub.result();
    };
    // Joins OrgX1, OrgX4 and OrgY with spaces, so one comparison covers all three stored origins.
    const auto origins = [&] {
        return p.GetString("MACHINING", "OrgX1", "") + ' ' + p.GetString("MACHINING", "OrgX4", "") + ' ' +
               p.GetString("MACHINING", "OrgY", "");
    };

    // Each setup beeps on the port picked; the next waits until that is out.
    const auto runSetup = [&] {
        dlg.SendCommand(32867);
        // Waits for the beep's transmit thread to finish. The next setup's beep can then reach the
        // port, and the final count of three holds.
        EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
    };
    runSetup(); // none stored: the factory origins of model 2
    EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), 2);
    EXPECT_EQ(origins(), "0mm 29mm 0mm");
    typedX = "0.456";
    typedY = "0.123";
    dlg.SendCommand(32796); // the clamp origin setting
    // Typing 0.456 and 0.123 adds corrections to the stored origins. OrgX4 goes from 29mm to
    // 29.456 and OrgY from 0mm to 0.123. OrgX1 is rewritten as a plain 0, and all three are now
    // stored without units.
    EXPECT_EQ(origins(), "0 29.456 0.123");
    runSetup(); // the same model again
    // The same model chosen again keeps the corrected origins instead of restoring the factory
    // ones.
    EXPECT_EQ(origins(), "0 29.456 0.123");
    typedX.clear();
    typedY.clear();
    dlg.SendCommand(32796); // opened and left as it is
    // An OK with nothing typed rewrites nothing.
    EXPECT_EQ(origins(), "0 29.456 0.123");
    modelK2 = true;
    runSetup(); // another model: its own factory origins
    // Choosing the second model stores model 1 and replaces the corrections with that model's
    // factory origins.
    EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), 1);
    EXPECT_EQ(origins(), "0mm 26mm 0mm");
    EXPECT_EQ(opened, (std::vector<QString>{"handheld::CInitialSetupDlg", "CViseOriginDlg", "handheld::CInitialSetupDlg",
                                            "CViseOriginDlg", "handheld::CInitialSetupDlg"}));
    // One transmission per setup, three in all, and the simulator's port released afterwards.
    EXPECT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == 3 && !machine.PortHeld(); }));
    EXPECT_TRUE(prompter.shown.empty());
}

// The key list takes the whole screen; the key's buttons and keypad belong
// to the other two screens. Nothing lies over anything on any of them.
TEST_F(HandheldKeyScreen, EachScreenFitsWithTheKeysButtonsOffTheList)
{
    // A flat key with two cuts and three depths (0.5, 1.0 and 1.5), so the details screen has
    // bitting content to lay out.
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Audi/A1.vif", CKey::TypeBitDouble, [](CKey& k) {
        k.m_nCutCount = 2;
        k.m_nDepthCount = 3;
        for (size_t i = 0; i < 3; ++i)
            k.m_dDepthA[i] = 0.5 * static_cast<double>(i + 1);
    }));
    vm::Profile::App().WriteInt("MACHINING", "MODEL", 2);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    EXPECT_EQ(dlg.size(), vm::HandheldScreenSize());
    dlg.KeyTreeView()->setCurrentIndex(Find(dlg, "A1")->index());
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    // Passed to ScreenFaults to single out the letter strip's buttons, IDC_JUMP1 through
    // IDC_JUMP_ALL.
    const auto letters = [](const vm::test::VisibleControl& c) {
        return c.id >= CDatabaseDlg::IDC_JUMP1 && c.id <= CDatabaseDlg::IDC_JUMP_ALL;
    };

    // The soft keys share the bar out from edge to edge; the maker's notice
    // lies whole above them.
    const auto barAndNotice = [&dlg] {
        QMenuBar* bar = dlg.SoftKeyBar();
        ASSERT_NE(bar, nullptr);
        int from = 0;
        for (QAction* a : bar->actions()) {
            const QRect key = bar->actionGeometry(a);
            // from starts at 0, so the first key must begin within 2 pixels of the bar's left
            // edge, and each later key within 2 pixels of the previous key's right edge.
            EXPECT_LE(key.left() - from, 2) << a->text().toStdString() << " after a gap";
            from = key.right() + 1;
        }
        EXPECT_GE(from, bar->width() - 8) << "the last key at the right edge";
        QWidget* client = dlg.Client();
        int notice = 0;
        // Only the two texts of the maker's notice are counted. Each must end at or above the
        // client's bottom, where the soft key bar begins.
        for (const vm::PaintedItem& p : vm::test::PaintedBy(*client))
            if (p.text == "Quintar Machines" || p.text == "www.velmor.example") {
                ++notice;
                EXPECT_LE(p.rect.bottom(), client->height()) << p.text.toStdString() << " under the bar";
            }
        EXPECT_EQ(notice, 2);
    };
    // Buttons that belong to a key. They must all be hidden on the list and all shown on the
    // details screen.
    const int keyButtons[] = {CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_DIGIT2, CDatabaseDlg::IDC_DIGIT3,
                              CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_SAVE_RECORD, CDatabaseDlg::IDC_DECODE,
                              CDatabaseDlg::IDC_CODE};
    EXPECT_EQ(dlg.ScreenMode(), 0);
    for (int id : keyButtons)
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;
    EXPECT_EQ(vm::test::ScreenFaults(dlg, vm::HandheldScreenSize(), letters), QStringList());
    EXPECT_EQ(vm::test::CaptionFaults(dlg), QStringList()) << "every soft key whole";
    barAndNotice();
    vm::test::SaveScreenshot(dlg, "key-list");

    // Picture first, then details, following the order the operator would take.
    dlg.SendCommand(32846);
    dlg.SendCommand(32893);
    ASSERT_EQ(dlg.ScreenMode(), 2);
    for (int id : keyButtons)
        EXPECT_TRUE(dlg.IsItemShown(id)) << id;
    EXPECT_EQ(vm::test::ScreenFaults(dlg, vm::HandheldScreenSize(), letters), QStringList());
    EXPECT_EQ(vm::test::CaptionFaults(dlg), QStringList());
    barAndNotice();
    vm::test::SaveScreenshot(dlg, "key-details");
    // 32892 shows the picture screen, where the [Reset] soft key appears. 32893 then returns to
    // the details screen.
    dlg.SendCommand(32892);
    EXPECT_EQ(vm::test::ScreenFaults(dlg, vm::HandheldScreenSize(), letters), QStringList());
    EXPECT_EQ(vm::test::CaptionFaults(dlg), QStringList()) << "[Reset] too";
    barAndNotice();
    vm::test::SaveScreenshot(dlg, "key-picture");
    dlg.SendCommand(32893);

    // "Code" is the key-code entry; the depth calibration is the menu's 32870.
    onDialog = [](QDialog& d) {
        if (auto* input = qobject_cast<CInputDialog*>(&d)) {
            EXPECT_EQ(input->m_strPrompt, "Input Code.");
        }
        return int(vm::IDCANCEL);
    };
    // The Code button opens an input dialog with the key-code prompt. Each dialog is cancelled, so
    // neither changes the key.
    dlg.itemAs<QAbstractButton>(CDatabaseDlg::IDC_CODE)->click();
    dlg.SendCommand(32870);
    EXPECT_EQ(opened, (std::vector<QString>{"CInputDialog", "CDepthCalibrationDlg"}));

    // The list's menu opens wherever the list is held.
    dlg.SendCommand(32895);
    ASSERT_EQ(dlg.ScreenMode(), 0);
    const QRect list = dlg.KeyTreeView()->geometry();
    // The menu is requested two pixels above the list's bottom edge, a point that may lie below
    // the last item. It must still give the full list menu.
    const std::unique_ptr<QMenu> menu = dlg.ContextMenuAt(QPoint(list.center().x(), list.bottom() - 2));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Copy", "Paste", "Edit...", "Add New Custom Key...", "Add New Folder...", "Delete..."}));

    // A key handed over (by the customer book) opens on the key picture.
    CDatabaseDlg preset(nullptr, f.Program());
    // A preset key path set before showing makes the dialog open that key on the picture screen
    // once the list is in.
    preset.m_strPresetKeyPath = f.Model() + "1.Automobile/Audi/A1.vif";
    preset.show();
    EXPECT_TRUE(vm::test::PumpUntil([&preset] { return preset.ScreenMode() == 1; }));
    ASSERT_NE(preset.CurrentKey(), nullptr);
    EXPECT_EQ(preset.CurrentKey()->m_strName, "A1");
    EXPECT_EQ(vm::test::CaptionFaults(preset), QStringList());
}

// A key handed over by the customer book opens every time, on the key
// picture, with its bitting; a key with a password asks for it once and
// shows its notice once. The key list fills in steps, and the window shows
// (and takes the focus) before the fill, while the list's first folders are
// in, and after it: the moments a busy machine moves.
TEST_F(HandheldKeyScreen, AKeyHandedOverOpensEveryTimeAskingItsPasswordOnce)
{
    QTemporaryDir samples;
    // Sample keys are made by a helper program named at build time into a temporary folder. It
    // must exit with 0.
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {samples.path()}), 0);
    const struct {
        const char* path;
        const char* bitting;
        int passwords;  // asked for, and notices shown
    } presets[] = {
        {"1.Automobile/Caldera/CD7", "234", 0},
        {"1.Automobile/Dovrin/DV9", "1234", 1},
        {"1.Automobile/Borsk/Ilco/BK10IL", "12", 0},
    };
    for (const auto& p : presets) {
        std::unique_ptr<CKey> key;
        {
            // The samples are loaded with the desktop edition in force, then saved under Zeta in
            // the fixture's model folder.
            vm::EditionScope desktop(vm::Edition::Desktop);
            key = CKey::LoadFromFile(samples.filePath(QStringLiteral("model/%1.vif").arg(p.path)));
        }
        ASSERT_NE(key, nullptr) << p.path;
        const QString path = f.Model() + QStringLiteral("Zeta/%1.vif").arg(p.path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(CKey::SaveToFile(path, key.get())) << p.path;
    }
    // Many makers without keys before the keys' own: the list's first
    // folders are in well before its first keys.
    for (int maker = 0; maker < 1000; ++maker)
        ASSERT_TRUE(f.Folder(f.Model() + QStringLiteral("Maker %1").arg(maker, 4, 10, QChar(u'0'))));

    int passwords = 0;
    int notices = 0;
    // Answers every input dialog with the password 1234 and counts the greeting notices. A preset
    // with a password must show exactly one of each.
    onDialog = [&](QDialog& d) {
        if (auto* input = qobject_cast<CInputDialog*>(&d)) {
            ++passwords;
            input->m_strValue = "1234";
            return int(vm::IDOK);
        }
        if (QString(d.metaObject()->className()) == "CGreetingDlg")
            ++notices;
        return int(vm::IDOK);
    };
    enum Shown { AtOnce, WithTheFirstFolders, AfterTheFill };
    constexpr int kRounds = 1;
    int openings = 0;
    int misses = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (Shown shown : {AtOnce, WithTheFirstFolders, AfterTheFill}) {
            for (const auto& p : presets) {
                SCOPED_TRACE(testing::Message() << p.path << ", shown " << shown << ", round " << round);
                // The counters are reset for each opening, so each expectation covers one dialog
                // only.
                passwords = notices = 0;
                const QString path = f.Model() + QStringLiteral("Zeta/%1.vif").arg(p.path);
                CDatabaseDlg dlg(nullptr, f.Program());
                dlg.m_strPresetKeyPath = path;
                dlg.m_strPresetBitting = QString::fromLatin1(p.bitting);
                dlg.EnsureInitialized();
                const QStandardItemModel& list = dlg.Database().Tree(KeyDatabase::KeyTreeId).Model();
                // For AfterTheFill the whole list is in before the window shows. The other two
                // moments show it earlier.
                if (shown == AfterTheFill) {
                    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
                }
                dlg.show();
                if (shown == WithTheFirstFolders) {
                    // The window's activation waits with the window system
                    // while the list's first folders come in, as on a machine
                    // too busy to handle it sooner.
                    ASSERT_TRUE(vm::test::PumpPostedUntil([&] { return list.rowCount() > 0; }));
                }
                ASSERT_TRUE(vm::test::PumpUntil([&] { return dlg.isActiveWindow(); }));
                ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
                // What the opening posted runs too.
                QCoreApplication::processEvents();
                ++openings;
                // An opening counts only when a key is current, the database's open path is this
                // preset, and the picture screen (1) is showing.
                const bool opened =
                    dlg.CurrentKey() && dlg.Database().OpenKeyPath() == path && dlg.ScreenMode() == 1;
                // Misses are also totalled, so the last expectation reports how many of all
                // openings failed.
                misses += opened ? 0 : 1;
                EXPECT_TRUE(opened) << "key " << (dlg.CurrentKey() ? "open" : "none") << ", screen "
                                    << dlg.ScreenMode();
                EXPECT_EQ(passwords, p.passwords);
                EXPECT_EQ(notices, p.passwords);
                if (opened) {
                    EXPECT_EQ(dlg.KeyTreeView()->CurrentItem()->text(), QFileInfo(path).baseName());
                    // The preset bitting must start the key's bitting. The bitting may run on
                    // beyond the preset digits.
                    EXPECT_TRUE(dlg.Database().Bitting().startsWith(p.bitting))
                        << dlg.Database().Bitting().toStdString();
                }
            }
        }
    }
    EXPECT_EQ(misses, 0) << "of " << openings << " openings";
}

// The key details' title shows its line whole, on one line, inside its
// band and large enough to read, for a short key name and a long one.
TEST_F(HandheldKeyScreen, TheKeyDetailsTitleShowsItsLineWholeOnOneLine)
{
    // The long name contains a comma and is thirty characters long. The screenshot names below are
    // built from that length.
    const QString names[] = {"A1", "Double-sided AV21, Arvena 2004"};
    for (const QString& name : names)
        ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/" + name + ".vif", CKey::TypeBitDouble, [](CKey& k) {
            k.m_nCutCount = 2;
            k.m_nDepthCount = 3;
            for (size_t i = 0; i < 3; ++i)
                k.m_dDepthA[i] = 0.5 * static_cast<double>(i + 1);
        }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        dlg.KeyTreeView()->setCurrentIndex(Find(dlg, name)->index());
        // [Input Bitting] on the list opens the picture screen, and [Input] there opens the
        // details.
        ClickSoftKey(dlg, "[Input Bitting]");
        ClickSoftKey(dlg, "[Input]");
        ASSERT_EQ(dlg.ScreenMode(), 2);
        // The title shows the folder in brackets, then an arrow, then the key name.
        const QString line = "[ Arvena ] -> " + name;
        EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_KEY_INFO), line);
        QWidget* title = dlg.item(CDatabaseDlg::IDC_KEY_INFO);
        std::vector<vm::PaintedItem> texts;
        // Keeps only the title's painted texts. A single piece means the line was neither wrapped
        // nor split.
        for (const vm::PaintedItem& p : vm::test::PaintedBy(*title))
            if (!p.text.isEmpty())
                texts.push_back(p);
        ASSERT_EQ(texts.size(), 1u) << "one line";
        EXPECT_EQ(texts[0].text, line);
        // The text's ink must lie inside the title's own rectangle, and its font must be at least
        // 8 pixels.
        EXPECT_TRUE(QRectF(title->rect()).contains(texts[0].ink))
            << texts[0].ink.top() << ".." << texts[0].ink.bottom() << " in " << title->height() << " pixels";
        EXPECT_GE(texts[0].fontPixels, 8.0);
        vm::test::SaveScreenshot(dlg, QStringLiteral("key-details-%1").arg(name.size()));
        // [New Key] returns to the list, ready for the next name.
        ClickSoftKey(dlg, "[New Key]");
        ASSERT_EQ(dlg.ScreenMode(), 0);
    }
}

// The key picture of the handheld's key screen: the sample keys with cut
// texts on both sides need more than the picture's height at the screen's
// own scale. The key's name stays clear of every cut text, and the texts
// stay inside the picture's frame, above the keypad.
TEST_F(HandheldKeyScreen, TheKeyPictureKeepsTheNameClearOfTheCutTexts)
{
    QTemporaryDir samples;
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {samples.path()}), 0);
    // The last one is AV21 under a long name (a key is named by its file).
    const char* names[] = {"Arvena/AV21", "Arvena/AV30 Laser", "Dovrin/DV40", "Borsk/BK12",
                           "Arvena/Double-sided AV21, Arvena 2004"};
    for (const char* name : names) {
        // The long-named key is loaded from the AV21 sample and saved under the long name. The key
        // therefore takes its name from its file.
        const bool renamed = QString::fromUtf8(name).startsWith("Arvena/Double");
        std::unique_ptr<CKey> key;
        {
            vm::EditionScope desktop(vm::Edition::Desktop);
            key = CKey::LoadFromFile(samples.filePath(
                QStringLiteral("model/1.Automobile/%1.vif").arg(renamed ? "Arvena/AV21" : name)));
        }
        ASSERT_NE(key, nullptr) << name;
        // The password is cleared before saving, so opening these keys raises no prompt.
        key->m_strPassword.clear();
        const QString path = f.Model() + QStringLiteral("1.Automobile/%1.vif").arg(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(CKey::SaveToFile(path, key.get())) << name;
    }
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    for (const char* name : names) {
        // The list shows the part after the maker's folder.
        const QString shown = QString::fromUtf8(name).section(u'/', 1);
        SCOPED_TRACE(shown.toStdString());
        QStandardItem* item = Find(dlg, shown);
        ASSERT_NE(item, nullptr);
        dlg.KeyTreeView()->setCurrentIndex(item->index());
        ClickSoftKey(dlg, "[Input Bitting]");
        ASSERT_EQ(dlg.ScreenMode(), 1);
        QWidget* client = dlg.Client();
        const QWidget* digit1 = dlg.item(CDatabaseDlg::IDC_DIGIT1);
        // The keypad's top edge in client coordinates, taken from the first digit button.
        // Everything above it belongs to the picture.
        const QRect keypad(digit1->mapTo(client, QPoint(0, 0)), digit1->size());
        const std::vector<vm::PaintedItem> painted = vm::test::PaintedBy(*client);
        // The name's text, and the smallest shape around it: the frame.
        const auto name = std::find_if(painted.begin(), painted.end(),
                                       [&](const vm::PaintedItem& p) { return p.text == dlg.CurrentKey()->m_strName; });
        ASSERT_NE(name, painted.end());
        QRectF frame;
        // The frame is the smallest textless shape that contains the name's centre and is more
        // than twice as tall as the name.
        for (const vm::PaintedItem& p : painted)
            if (p.text.isEmpty() && p.rect.contains(name->rect.center()) && p.rect.height() > 2 * name->rect.height() &&
                (frame.isNull() || p.rect.width() * p.rect.height() < frame.width() * frame.height()))
                frame = p.rect;
        ASSERT_FALSE(frame.isNull());
        EXPECT_TRUE(frame.contains(name->rect)) << "the whole name";
        EXPECT_LE(frame.bottom(), keypad.top()) << "the frame above the keypad";
        int cutTexts = 0;
        for (const vm::PaintedItem& p : painted) {
            // Texts at or below the keypad's top are skipped. Every other text is treated as a cut
            // text.
            if (p.text.isEmpty() || &p == &*name || p.rect.top() >= keypad.top())
                continue; // the maker's notice lies below the keypad
            ++cutTexts;
            EXPECT_FALSE(p.rect.intersects(name->rect)) << p.text.toStdString() << " under the name";
            // Each cut text must lie wholly below the name, not just clear of it.
            EXPECT_GT(p.rect.top(), name->rect.bottom()) << p.text.toStdString() << " beside the name";
            EXPECT_TRUE(frame.contains(p.rect)) << p.text.toStdString() << " outside the frame";
        }
        // At least one painted text per cut. The existing message says each cut has a label and a
        // number.
        EXPECT_GE(cutTexts, dlg.CurrentKey()->m_nCutCount) << "a label and a number for each cut";
        vm::test::SaveScreenshot(dlg, QStringLiteral("key-picture-%1").arg(shown));
        ClickSoftKey(dlg, "[New Key]");
        ASSERT_EQ(dlg.ScreenMode(), 0);
    }
}
