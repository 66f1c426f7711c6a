/*
 * Checks the updater's rules as pure functions: whether a server package is newer, how the
 * installation date is written and read back, which files an update.ini names and at what address,
 * how progress percent rounds, which names are programs of the installation, and when a package is
 * older than the installed one. Each test feeds fixed inputs and compares against expected
 * results; no server or files beyond a temporary ini are involved.
 */
#include "updater/updaterules.h"

#include "deploy/datestamp.h"
#include "framework/privateprofile.h"

#include "ziptools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;

namespace {

// The local stamp every row of the decision table is measured from.
const QDateTime kLocal(QDate(2026, 12, 10), QTime(15, 0, 0));

} // namespace

// The decision of the start-up, with the dates written as each locale writes them.
TEST(UpdaterRules, NewerPackageDecisionTable)
{
    // Both locales are run because the stamps are written in each locale's own date format.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        const QString local = FormatDateStamp(kLocal, locale);
        auto server = [&](const QDateTime& t) { return FormatDateStamp(t, locale); };
        // The table expects a server stamp to count as newer only at a full day or more past the
        // local one: one day later updates, one second less does not. An empty local stamp always
        // updates; an unreadable local stamp updates only when the server stamp parses.
        struct Case {
            QString local, server;
            bool update;
        } cases[] = {
            {"", "", true},
            {"", "whatever", true},
            {local, server(kLocal.addDays(1)), true},
            {local, server(kLocal.addDays(1).addSecs(-1)), false},
            {local, server(kLocal.addSecs(23 * 3600)), false},
            {local, server(kLocal), false},
            {local, server(kLocal.addDays(-3)), false},
            {local, "not a date", false},
            {local, "", false},
            {"Invalid DateTime", server(kLocal), true},
            {"Invalid DateTime", "not a date", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(IsNewerDesktopPackage(c.local, c.server, locale), c.update)
                << locale.name().toStdString() << " local=" << c.local.toStdString()
                << " server=" << c.server.toStdString();
    }
}

TEST(UpdaterRules, InstallationDateReadsBackAsTheSameSecond)
{
    const QLocale locale(QLocale::German, QLocale::Germany);
    // The 900 ms are expected to be dropped, so the text parses back to 18:05:07 exactly.
    const QDateTime now(QDate(2026, 12, 14), QTime(18, 5, 7, 900));
    const QString text = InstallationDateText(now, locale);
    const DateStampValue value = ParseDateStamp(text, locale);
    ASSERT_TRUE(value.valid) << text.toStdString();
    EXPECT_EQ(DateTimeFromOleDate(value.oleDate), QDateTime(QDate(2026, 12, 14), QTime(18, 5, 7)));
    // An invalid time is written as the literal text the decision table treats as an unreadable
    // local stamp.
    EXPECT_EQ(InstallationDateText(QDateTime(), locale), "Invalid DateTime");
}

TEST(UpdaterRules, FilesToFetchAndServerAddress)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("update.ini");
    ASSERT_TRUE(ziptest::WriteFile(ini, "[Server]\r\nURL=http://example.test/web\r\nFile5=b.lcf\r\nFile1=a.lcf\r\n"
                                        "File2=\r\nFile16=p.lcf\r\nFile17=q.lcf\r\nFile0=r.lcf\r\n"));
    // The expected list takes File1, File5 and File16 in number order, skipping the empty File2
    // and leaving out File0 and File17.
    EXPECT_EQ(DownloadList(ini), (QStringList{"a.lcf", "b.lcf", "p.lcf"}));
    // The trailing slash is added to the URL; a missing ini gives an empty address.
    EXPECT_EQ(ServerUrl(ini), "http://example.test/web/");
    EXPECT_EQ(ServerUrl(dir.filePath("missing.ini")), "");
}

TEST(UpdaterRules, PercentRoundsHalfUp)
{
    EXPECT_EQ(UpdaterPercent(1, 2), "50%");
    EXPECT_EQ(UpdaterPercent(2, 2), "100%");
    // 1 of 8 is 12.5%, which rounds half up to 13%; 0 of 0 counts as done, 100%.
    EXPECT_EQ(UpdaterPercent(1, 8), "13%");
    EXPECT_EQ(UpdaterPercent(1, 3), "33%");
    EXPECT_EQ(UpdaterPercent(0, 0), "100%");
}

TEST(UpdateRules, ProgramsOfTheInstallationByName)
{
    // Matching expects upper case, a language subfolder and the running program's own relative
    // path to count.
    for (const char* name : {"velmor5", "key-selvik", "tolvik5", "lorrow", "language/tr/velmor5", "_atvvelmor5",
                             "VELMOR5", "bin/start-velmor"})
        EXPECT_TRUE(IsInstallationProgram(name, "/opt/velmor/bin/start-velmor")) << name;
    for (const char* name : {"velmor5.txt", "model/a.vif", "lorrow/", "", "mat.ini"})
        EXPECT_FALSE(IsInstallationProgram(name, "/opt/velmor/bin/start-velmor")) << name;
}

TEST(UpdateRules, OlderThanTheInstalledPackage)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // With no installed stamp and no release day, nothing counts as older.
    EXPECT_FALSE(IsOlderThanInstalled("6/1/2026 9:00:00 AM", "", en));
    EXPECT_TRUE(IsOlderThanInstalled("6/1/2026 9:00:00 AM", "6/1/2026 9:00:01 AM", en));
    EXPECT_FALSE(IsOlderThanInstalled("6/1/2026 9:00:01 AM", "6/1/2026 9:00:01 AM", en));
    EXPECT_FALSE(IsOlderThanInstalled("6/2/2026 9:00:00 AM", "6/1/2026 9:00:01 AM", en));
    EXPECT_TRUE(IsOlderThanInstalled("no date", "6/1/2026 9:00:01 AM", en));
    // Before anything was installed here, the programs' release day counts.
    EXPECT_TRUE(IsOlderThanInstalled("5/31/2026 11:59:59 PM", "", en, QDate(2026, 6, 1)));
    EXPECT_FALSE(IsOlderThanInstalled("6/1/2026 12:00:00 AM", "", en, QDate(2026, 6, 1)));
    EXPECT_TRUE(IsOlderThanInstalled("no date", "", en, QDate(2026, 6, 1)));
    // What this updater installed counts over the release day.
    EXPECT_FALSE(IsOlderThanInstalled("5/1/2026 9:00:00 AM", "4/1/2026 9:00:00 AM", en, QDate(2026, 6, 1)));
}
