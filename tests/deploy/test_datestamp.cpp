/*
 * Tests the date stamps kept in update.ini: conversion between QDateTime and OLE day counts, where
 * the whole part counts days from the epoch day and the fraction is the time of day. It also
 * covers writing and reading stamps in a locale, the values returned for text that does not parse,
 * and WriteUpdateStamp leaving the other keys of the file alone. Every case is built as local time
 * with At and compared in OLE days.
 */
#include "deploy/datestamp.h"

#include "framework/privateprofile.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;

namespace {

// Whole seconds at most, so no case carries milliseconds.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST(DateStamp, OleDatesCountDaysFromTheLastDaysOf1899)
{
    struct Case {
        QDateTime at;
        double ole;
    };
    // The fraction is the time: .5 is noon, .625 is 15:00 and .75 is 18:00. For -1.25 the whole
    // part is one day back and .25 adds 06:00 forward, rather than counting back to 18:00.
    const Case cases[] = {
        {At(1899, 12, 30), 0.0},
        {At(1900, 1, 1), 2.0},
        {At(2000, 1, 1, 12), 36526.5},
        {At(2026, 12, 10, 15), 46366.625},
        {At(1899, 12, 29, 6), -1.25},
        {At(1899, 12, 30, 18), 0.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(OleDateFromDateTime(c.at), c.ole) << c.at.toString().toStdString();
        EXPECT_EQ(DateTimeFromOleDate(c.ole), c.at) << c.ole;
    }
    // Before the epoch the fraction still runs forward from midnight.
    EXPECT_DOUBLE_EQ(OleDateSpan(0.25, -1.25), 1.0);
    // Spans are differences in real time, so one day apart after the epoch gives the same 1.0 as
    // before it.
    EXPECT_DOUBLE_EQ(OleDateSpan(46367.625, 46366.625), 1.0);
}

TEST(DateStamp, StampsReadBackInEveryLocaleWithTheirFullYear)
{
    const QDateTime at = At(2026, 12, 10, 15, 4, 5);
    // Locales with different date orders and scripts, and the C locale.
    for (const char* name : {"en_US", "de_DE", "zh_CN", "ko_KR", "ja_JP", "fr_FR", "ar_EG", "C"}) {
        const QLocale locale(QString::fromLatin1(name));
        const QString stamp = FormatDateStamp(at, locale);
        const DateStampValue value = ParseDateStamp(stamp, locale);
        EXPECT_TRUE(value.valid) << name << ": " << stamp.toStdString();
        // A tolerance of 1e-9 days is under a tenth of a millisecond.
        EXPECT_NEAR(value.oleDate, OleDateFromDateTime(at), 1e-9) << name << ": " << stamp.toStdString();
        // Short dates with a two-digit year would come back in 1926.
        EXPECT_TRUE(stamp.contains(locale.toString(at.date(), "yyyy")))
            << name << ": " << stamp.toStdString();
    }
}

TEST(DateStamp, TheUsLocaleWritesItsOwnDateAndTimeText)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatDateStamp(At(2026, 12, 10, 15, 4, 5), us), "12/10/2026 3:04:05 PM");
    // The 900 ms are dropped, not rounded up to the next second.
    EXPECT_EQ(FormatDateStamp(At(2026, 12, 10, 15, 4, 5).addMSecs(900), us), "12/10/2026 3:04:05 PM");
    // At midnight only the date is written.
    EXPECT_EQ(FormatDateStamp(At(2026, 12, 10), us), "12/10/2026");
    const QLocale de(QLocale::German, QLocale::Germany);
    // German writes the date with dots and the time on a 24-hour clock.
    EXPECT_EQ(FormatDateStamp(At(2026, 12, 10, 15, 4, 5), de), "10.12.2026 15:04:05");
}

TEST(DateStamp, AStampIsWrittenInTheSystemsLocaleWhateverLanguageTheBuildSpeaks)
{
    // Every language build, and the updater, read the same update.ini: a
    // German build's own locale must not change how it writes a stamp.
    const QLocale old;
    const QDateTime at = At(2026, 12, 10, 15, 4, 5);
    // The expected text is taken from the system locale before any default is changed.
    const QString systems = FormatDateStamp(at, QLocale::system());
    for (const char* build : {"de_DE", "ja_JP", "tr_TR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(build)));
        EXPECT_EQ(FormatDateStamp(at), systems) << build;
        EXPECT_TRUE(ParseDateStamp(systems).valid) << build;
    }
    // Put back, so later tests see the default they started with.
    QLocale::setDefault(old);
}

TEST(DateStamp, ADateWithoutATimeAndTheIsoFormAreAccepted)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const double day = OleDateFromDateTime(At(2026, 12, 10));
    // Surrounding spaces, a two-digit year, the ISO form and a written midnight all give the same
    // day.
    for (const QString text : {"12/10/2026", " 12/10/2026 ", "12/10/26", "2026-12-10", "12/10/2026 12:00:00 AM"}) {
        const DateStampValue value = ParseDateStamp(text, us);
        EXPECT_TRUE(value.valid) << text.toStdString();
        EXPECT_DOUBLE_EQ(value.oleDate, day) << text.toStdString();
    }
    // Two-digit years run from 1930 to 2029.
    EXPECT_EQ(DateTimeFromOleDate(ParseDateStamp("1/2/29", us).oleDate).date(), QDate(2029, 1, 2));
    EXPECT_EQ(DateTimeFromOleDate(ParseDateStamp("1/2/30", us).oleDate).date(), QDate(1930, 1, 2));
    // A time without seconds is read as well.
    EXPECT_DOUBLE_EQ(ParseDateStamp("12/10/2026 3:04 PM", us).oleDate, OleDateFromDateTime(At(2026, 12, 10, 15, 4)));
    EXPECT_DOUBLE_EQ(ParseDateStamp("2026-12-10 15:04:05", us).oleDate,
                     OleDateFromDateTime(At(2026, 12, 10, 15, 4, 5)));
}

TEST(DateStamp, TextThatIsNoDateCountsAsTheEpochAndABadDateAsTheDayBefore)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        QString text;
        const QLocale* locale;
        double ole;
    };
    // Two outcomes: 0 for text with no date shape, and -1 for text shaped as a date whose day
    // cannot exist, such as month 13 or February 30. US text read as German gives 0.
    const Case cases[] = {
        {"Invalid DateTime", &us, 0},
        {"yesterday", &us, 0},
        {"12345", &us, 0},
        {"13/45/2026", &us, -1},
        {"2/30/2026 3:00:00 PM", &us, -1},
        {"31.02.2026", &de, -1},
        {"12/10/2026", &de, 0},
    };
    for (const Case& c : cases) {
        const DateStampValue value = ParseDateStamp(c.text, *c.locale);
        EXPECT_FALSE(value.valid) << c.text.toStdString();
        EXPECT_EQ(value.oleDate, c.ole) << c.text.toStdString();
    }
}

TEST(DateStamp, WritingAStampKeepsTheRestOfUpdateIni)
{
    QTemporaryDir dir;
    // WriteUpdateStamp takes the folder, with its trailing slash, and writes update.ini inside it.
    const QString update = dir.path() + u'/';
    const QString ini = update + "update.ini";
    ASSERT_TRUE(WritePrivateProfileString("Server", "URL", "http://example.invalid/web/", ini));
    const QLocale de(QLocale::German, QLocale::Germany);
    // A second of slack on each side covers a stamp that keeps whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(WriteUpdateStamp(update, "SDM", de));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const DateStampValue written = ParseDateStamp(GetPrivateProfileString("Update", "SDM", {}, ini), de);
    ASSERT_TRUE(written.valid);
    EXPECT_GE(written.oleDate, OleDateFromDateTime(before));
    EXPECT_LE(written.oleDate, OleDateFromDateTime(after));
    // The key written before the stamp is still there unchanged.
    EXPECT_EQ(GetPrivateProfileString("Server", "URL", {}, ini), "http://example.invalid/web/");
}
