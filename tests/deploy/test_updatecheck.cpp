/*
 * Tests the rules that decide whether an update package is offered. IsUpdateDue compares the
 * applied stamp with the server's stamp, both read in a given locale. CheckForUpdates combines
 * that result with the presence of each package archive and the keys of the local and server INI
 * files in the update folder. ApplyUpdateCheck turns the resulting flags into the shown and
 * enabled state of two launcher buttons.
 */
#include "deploy/updatecheck.h"

#include "framework/dialog.h"
#include "framework/privateprofile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;

namespace {

// American month/day order, so "12/10/2026 3:00:00 PM" is read as the tenth of December, in the
// afternoon.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(UpdateCheck, ThePackageIsOfferedWhenTheServersStampIsADayLater)
{
    struct Case {
        const char* what;
        QString local;
        QString server;
        bool offered;
    };
    // An empty local stamp is offered whatever the server holds. Otherwise the server must be at
    // least 24 hours later. For example, 3:00 PM on the 10th against 2:59:59 PM on the 11th is one
    // second short and not offered, while 3:00 PM on the 11th is offered. With a local stamp
    // present, an unreadable server stamp is not offered.
    const Case cases[] = {
        {"never applied, server anything", "", "12/11/2026 3:00:00 PM", true},
        {"never applied, no server stamp", "", "", true},
        {"never applied, server no date", "", "soon", true},
        {"applied, no server stamp", "12/10/2026 3:00:00 PM", "", false},
        {"one day before the server", "12/10/2026 3:00:00 PM", "12/11/2026 3:00:00 PM", true},
        {"a year before the server", "12/10/2025 3:00:00 PM", "12/11/2026 9:00:00 AM", true},
        {"the same stamp", "12/10/2026 3:00:00 PM", "12/10/2026 3:00:00 PM", false},
        {"the same day", "12/10/2026 8:00:00 AM", "12/10/2026 11:59:59 PM", false},
        {"server 23 hours later", "12/10/2026 3:00:00 PM", "12/11/2026 2:00:00 PM", false},
        {"server one second short of a day", "12/10/2026 3:00:00 PM", "12/11/2026 2:59:59 PM", false},
        {"server older", "12/11/2026 3:00:00 PM", "12/10/2026 3:00:00 PM", false},
        {"server much older", "12/11/2026 3:00:00 PM", "1/1/2020", false},
        {"local no date, server valid", "Invalid DateTime", "12/10/2026 3:00:00 PM", true},
        {"local valid, server no date", "12/10/2026 3:00:00 PM", "Invalid DateTime", false},
        {"dates without a time", "12/10/2026", "12/11/2026", true},
        {"date without a time, same day", "12/10/2026", "12/10/2026 11:00:00 PM", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateDue(c.local, c.server, kUs), c.offered) << c.what;
}

TEST(UpdateCheck, TheStampsAreReadInTheLocaleGiven)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    // In the German format the day comes first and the clock has 24 hours: 24 hours later is
    // offered, 23 hours later is not.
    EXPECT_TRUE(IsUpdateDue("10.12.2026 15:00:00", "11.12.2026 15:00:00", de));
    EXPECT_FALSE(IsUpdateDue("10.12.2026 15:00:00", "11.12.2026 14:00:00", de));
    // Read as an American date, 11.12 is no date: the server counts as 1899.
    EXPECT_FALSE(IsUpdateDue("12/10/2026", "11.12.2026 15:00:00", kUs));
}

namespace {

// Creates the file and writes two bytes into it. Returns false if either step fails, so no test
// runs on a file that was not made.
bool Touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("PK", 2) == 2;
}

} // namespace

TEST(UpdateCheck, APackageIsOfferedOnlyWhileItsArchiveIsThere)
{
    // A fresh installation: no update folder, no "update.ini", no package.
    QTemporaryDir dir;
    // The folder does not exist yet. CheckForUpdates must then report nothing, and must report
    // nothing again once the folder exists but is empty.
    const QString update = dir.path() + "/update/";
    UpdateCheck check = CheckForUpdates(update, kUs);
    EXPECT_FALSE(check.handheldUpdate);
    EXPECT_FALSE(check.sdCardUpdate);
    ASSERT_TRUE(QDir().mkpath(update));
    check = CheckForUpdates(update, kUs);
    EXPECT_FALSE(check.handheldUpdate);
    EXPECT_FALSE(check.sdCardUpdate);

    // The card's package arrives (any case), never applied: offered alone.
    ASSERT_TRUE(Touch(update + "SDM_Update.lcf"));
    check = CheckForUpdates(update, kUs);
    EXPECT_FALSE(check.handheldUpdate);
    EXPECT_TRUE(check.sdCardUpdate);
    ASSERT_TRUE(Touch(update + "tolvik_update.lcf"));
    check = CheckForUpdates(update, kUs);
    EXPECT_TRUE(check.handheldUpdate);
    EXPECT_TRUE(check.sdCardUpdate);

    // Notes or an entry list without the archive offer nothing.
    ASSERT_TRUE(QFile::remove(update + "SDM_Update.lcf"));
    // These files share the archive's stem, but only the .lcf file itself makes a package count.
    ASSERT_TRUE(Touch(update + "sdm_update.nfo"));
    ASSERT_TRUE(Touch(update + "sdm_update.old"));
    ASSERT_TRUE(QDir().mkpath(update + "sdm_update.lcf.d"));
    EXPECT_FALSE(CheckForUpdates(update, kUs).sdCardUpdate);
}

TEST(UpdateCheck, EachPackageIsDecidedFromItsOwnKeys)
{
    QTemporaryDir dir;
    const QString update = dir.path() + u'/';
    ASSERT_TRUE(Touch(update + "tolvik_update.lcf"));
    ASSERT_TRUE(Touch(update + "sdm_update.lcf"));
    const QString local = update + "update.ini";
    // The server file's name, section and keys differ in case from the local ones and are still
    // matched. Tolvik's server stamp is two days later and is offered; SDM's is one hour later and
    // is not.
    const QString server = update + "Server_Update.INI";
    ASSERT_TRUE(WritePrivateProfileString("Update", "Tolvik", "12/10/2026 3:00:00 PM", local));
    ASSERT_TRUE(WritePrivateProfileString("Update", "SDM", "12/10/2026 3:00:00 PM", local));
    ASSERT_TRUE(WritePrivateProfileString("update", "tolvik", "12/12/2026 3:00:00 PM", server));
    ASSERT_TRUE(WritePrivateProfileString("update", "sdm", "12/10/2026 4:00:00 PM", server));
    UpdateCheck check = CheckForUpdates(update, kUs);
    EXPECT_TRUE(check.handheldUpdate);
    EXPECT_FALSE(check.sdCardUpdate);

    ASSERT_TRUE(WritePrivateProfileString("Update", "Tolvik", "12/12/2026 3:00:00 PM", local));
    // An empty local SDM stamp counts as never applied, so SDM is offered although the server is
    // only an hour ahead.
    ASSERT_TRUE(WritePrivateProfileString("Update", "SDM", "", local));
    check = CheckForUpdates(update, kUs);
    EXPECT_FALSE(check.handheldUpdate);
    EXPECT_TRUE(check.sdCardUpdate);
}

TEST(UpdateCheck, TheLauncherShowsTheButtonsOfTheOfferedPackages)
{
    // The card button starts hidden and disabled, so the first apply must both show and enable it.
    static constexpr ControlTemplate controls[] = {
        {UpdateCheck::kHandheldButton, ControlKind::PushButton, "handheld", 7, 7, 80, 20},
        {UpdateCheck::kSdCardButton, ControlKind::PushButton, "card", 7, 30, 80, 20, CF_HIDDEN | CF_DISABLED},
    };
    static constexpr DialogTemplate form{101, "", 200, 80, controls};
    Dialog dialog(form);
    dialog.show();

    ApplyUpdateCheck(UpdateCheck{false, true}, dialog);
    EXPECT_FALSE(dialog.IsItemShown(UpdateCheck::kHandheldButton));
    EXPECT_FALSE(dialog.IsItemEnabled(UpdateCheck::kHandheldButton));
    EXPECT_TRUE(dialog.IsItemShown(UpdateCheck::kSdCardButton));
    EXPECT_TRUE(dialog.IsItemEnabled(UpdateCheck::kSdCardButton));

    // A second result reverses both buttons, so each button's state is set outright, not only
    // switched on.
    ApplyUpdateCheck(UpdateCheck{true, false}, dialog);
    EXPECT_TRUE(dialog.IsItemShown(UpdateCheck::kHandheldButton));
    EXPECT_TRUE(dialog.IsItemEnabled(UpdateCheck::kHandheldButton));
    EXPECT_FALSE(dialog.IsItemShown(UpdateCheck::kSdCardButton));
    EXPECT_FALSE(dialog.IsItemEnabled(UpdateCheck::kSdCardButton));
}
