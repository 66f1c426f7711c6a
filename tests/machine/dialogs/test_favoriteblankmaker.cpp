/*
 * Checks the favourite blank maker dialog: it shows the four maker switches from the key-database
 * settings, writes them on OK, and writes nothing on Cancel. Run opens the dialog through
 * RunFavoriteBlankMaker, with a scripted dialog runner standing in for the real one. The runner's
 * handler reads the check boxes as shown and hands the open dialog to a test lambda, which clicks.
 * Run then returns the dialog's result, and Stored reads the switches back. The last test ties the
 * stored switches to the top-level folders that the key tree's BlankMakerFilter lets through.
 */
#include "framework/profile.h"
#include "keydb/keytree.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/link/machinesettings.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/fakes.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// kChecks and kSwitches pair up by position: the i-th check box stores into the i-th setting, in
// the order Silca, Ilco, Jma, KeyLine. This is why the shown vector and Stored() can be compared
// element by element.
constexpr int kChecks[] = {CFavoriteBlankMaker::IDC_SILCA, CFavoriteBlankMaker::IDC_ILCO, CFavoriteBlankMaker::IDC_JMA,
                           CFavoriteBlankMaker::IDC_KEYLINE};
constexpr SettingKey kSwitches[] = {setting::FavoriteSilca, setting::FavoriteIlco, setting::FavoriteJma,
                                    setting::FavoriteKeyLine};

class FavoriteBlankMaker : public ::testing::Test {
protected:
    // Each test writes to a profile file in its own fresh temporary directory, so no switch stored
    // by one test is seen by the next.
    void SetUp() override { Profile::UseFile(m_dir.filePath("profile.ini")); }

    // Opens the dialog as its openers do; `operate` sees the checks as
    // shown and acts on the open dialog.
    int Run(const std::function<void(CFavoriteBlankMaker&, std::vector<int> shown)>& operate)
    {
        // The runner is installed only for the single RunFavoriteBlankMaker call, through the
        // SeamScope below, and is uninstalled when Run returns.
        test::ScriptedDialogRunner runner;
        runner.handler = [&](QDialog& d) {
            auto& dlg = static_cast<CFavoriteBlankMaker&>(d);
            // The result is cleared before the lambda runs, so the value returned can only come
            // from the OK or Cancel clicked inside it.
            dlg.setResult(0);
            dlg.show();
            std::vector<int> shown;
            for (int id : kChecks)
                shown.push_back(dlg.IsChecked(id));
            operate(dlg, shown);
            return dlg.result();
        };
        SeamScope<DialogRunner> scope(&runner);
        return RunFavoriteBlankMaker(nullptr);
    }
    static void Click(CFavoriteBlankMaker& dlg, int id)
    {
        // Near the left edge: a check box or radio button takes clicks only
        // on its indicator and its text.
        QWidget* w = dlg.item(id);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    std::vector<int> Stored()
    {
        std::vector<int> v;
        for (SettingKey k : kSwitches)
            v.push_back(ReadSettingInt(k, ReadSite::KeyDatabase));
        return v;
    }

    QTemporaryDir m_dir;
};

TEST_F(FavoriteBlankMaker, SwitchesRoundTrip)
{
    // Only Ilco is stored off beforehand. Shown starts as {1,0,1,1}; clicking Silca, Ilco and
    // KeyLine toggles each one, giving {0,1,1,0}.
    WriteSetting(setting::FavoriteIlco, 0);
    EXPECT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int> shown) {
                  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 1})); // absent switches read as on
                  Click(dlg, CFavoriteBlankMaker::IDC_SILCA);
                  Click(dlg, CFavoriteBlankMaker::IDC_ILCO);
                  Click(dlg, CFavoriteBlankMaker::IDC_KEYLINE);
                  Click(dlg, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(ReadSettingInt(setting::FavoriteSet, ReadSite::KeyDatabase), 1);

    // The second opening shows what the first stored. Toggling JMA turns {0,1,1,0} into {0,1,0,0}.
    EXPECT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int> shown) {
                  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 0}));
                  Click(dlg, CFavoriteBlankMaker::IDC_JMA);
                  Click(dlg, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(FavoriteBlankMaker, AllClearedStoresFourZerosAndSet)
{
    EXPECT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int> shown) {
                  EXPECT_EQ(shown, std::vector<int>(4, 1));
                  for (int id : kChecks)
                      Click(dlg, id);
                  Click(dlg, IDOK);
              }),
              IDOK);
    // All four clicks turn every switch off, and OK writes each zero.
    EXPECT_EQ(Stored(), std::vector<int>(4, 0));
    EXPECT_EQ(ReadSettingInt(setting::FavoriteSet, ReadSite::KeyDatabase), 1);
    // The zeros must be written, not left out: an absent switch reads back as on.
    for (SettingKey k : kSwitches)
        EXPECT_TRUE(Profile::App().Contains("FavoriteBlankMaker", k.key)) << k.key;
}

TEST_F(FavoriteBlankMaker, CancelStoresNothing)
{
    EXPECT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int>) {
                  Click(dlg, CFavoriteBlankMaker::IDC_SILCA);
                  Click(dlg, IDCANCEL);
              }),
              IDCANCEL);
    // Cancel leaves the group empty and FavoriteSet at 0, even though Silca was clicked.
    EXPECT_TRUE(Profile::App().Keys("FavoriteBlankMaker").isEmpty());
    EXPECT_EQ(ReadSettingInt(setting::FavoriteSet, ReadSite::KeyDatabase), 0);
}

TEST_F(FavoriteBlankMaker, TheSwitchesAreWhatTheKeyTreeLeavesOut)
{
    test::KeyFolders f;
    // Arvena has no switch of its own, so it stays in the tree whatever is cleared.
    for (const char* maker : {"Silca", "ILCO", "JMA", "KeyLine", "Arvena"})
        ASSERT_TRUE(f.Key(f.Model() + QString::fromLatin1(maker) + "/k.vif"));
    // The profile is switched to the key folders' own file, so the dialog and the filter read the
    // same settings.
    Profile::UseFile(f.ProfilePath());
    // A new KeyTree is built on each call, so it reflects the switches as currently stored.
    auto topLevel = [&] {
        KeyTree tree(f.Model());
        tree.FillKeyTree(f.Model(), nullptr, BlankMakerFilter::FromProfile(Profile::App()));
        QStringList texts;
        for (int r = 0; r < tree.Model().rowCount(); ++r)
            texts << tree.TopLevelItem(r)->text();
        return texts;
    };
    EXPECT_EQ(topLevel(), (QStringList{"Arvena", "ILCO", "JMA", "KeyLine", "Silca"}));

    ASSERT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int>) {
                  Click(dlg, CFavoriteBlankMaker::IDC_ILCO);
                  Click(dlg, CFavoriteBlankMaker::IDC_KEYLINE);
                  Click(dlg, IDOK);
              }),
              IDOK);
    // Clearing ILCO and KeyLine drops exactly those two folders.
    EXPECT_EQ(topLevel(), (QStringList{"Arvena", "JMA", "Silca"}));

    ASSERT_EQ(Run([](CFavoriteBlankMaker& dlg, std::vector<int> shown) {
                  // The second run opens with ILCO and KeyLine off, {1,0,1,0}. Toggling Silca and
                  // ILCO swaps which of them the tree leaves out.
                  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0}));
                  Click(dlg, CFavoriteBlankMaker::IDC_SILCA);
                  Click(dlg, CFavoriteBlankMaker::IDC_ILCO);
                  Click(dlg, IDOK);
              }),
              IDOK);
    EXPECT_EQ(topLevel(), (QStringList{"Arvena", "ILCO", "JMA"}));
}

} // namespace
