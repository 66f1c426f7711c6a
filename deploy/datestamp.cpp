/*
 * Converts between local date-times, OLE date numbers and stamp text written in a locale, and
 * writes a stamp into the update folder's ini file. Formatting forces a four-digit year and drops
 * the time-zone name from the long time format, both through MapFields, which rewrites runs of
 * format letters outside quoted text. Parsing tries the locale's date formats with each time
 * format, then each date alone, then ISO. If all of these fail, a shape comparison tells a date of
 * the locale's shape that the calendar lacks from text that is no date. OLE values count whole
 * days from the epoch and keep the time as a forward fraction even before it, so OleDateSpan makes
 * both values linear before subtracting.
 */
#include "deploy/datestamp.h"

#include "deploy/packagepaths.h"
#include "framework/privateprofile.h"

#include <QRegularExpression>

#include <cmath>

namespace vm {

namespace {

// Empty until SetUserLocale stores a locale; UserLocale then falls back to the system locale on
// every call.
std::optional<QLocale> g_userLocale;

} // namespace

QLocale UserLocale() { return g_userLocale.value_or(QLocale::system()); }

void SetUserLocale(const std::optional<QLocale>& locale) { g_userLocale = locale; }

namespace {

// Day 0 of OLE dates; negative day counts lie before it.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// Runs of a format letter outside quoted text, replaced through `change`.
template <class F>
QString MapFields(const QString& format, F change)
{
    // Each quote flips the quoted state and is copied. Inside quotes, characters are copied one by
    // one. Outside quotes, a run of one letter goes to change as a single piece, and any other
    // character goes to change alone: "dd.MM.yy" calls change with "dd", ".", "MM", "." and "yy".
    // Each lambda must therefore return a non-letter unchanged.
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (!quoted && c.isLetter())
            while (j < format.size() && format[j] == c)
                ++j;
        out += quoted ? QString(c) : change(format.mid(i, j - i));
        i = j;
    }
    return out;
}

// Only a run of exactly "yy" becomes "yyyy": "dd.MM.yy" gives "dd.MM.yyyy", while "y" or "yyyy"
// stay as they are.
QString DateFormat(const QLocale& locale)
{
    // A two-digit year would read back a century early.
    return MapFields(locale.dateFormat(QLocale::ShortFormat),
                     [](const QString& run) { return run == u"yy" ? QStringLiteral("yyyy") : run; });
}

// Runs of 't' become empty, "()" left from a "(t)" goes, and simplified collapses the spaces left
// behind: "HH:mm:ss t" ends as "HH:mm:ss".
QString TimeFormat(const QLocale& locale)
{
    // The long time without its time-zone name.
    QString format = MapFields(locale.timeFormat(QLocale::LongFormat),
                               [](const QString& run) { return run.startsWith(u't') ? QString() : run; });
    format.replace(QStringLiteral("()"), QString());
    return format.simplified();
}

// The format's numbers as "9" and its other text as it is, for telling a
// date of the wrong calendar from a text that is no date.
QString Shape(const QString& text)
{
    // Built once; each run of digits becomes one "9", so "12 ab 345" has the shape "9 ab 9".
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString shape = text;
    shape.replace(digits, QStringLiteral("9"));
    return shape.simplified();
}

QString FormatShape(const QString& format)
{
    // Numeric day and month fields of one or two letters, and any year run, become "0", which
    // Shape turns into "9". "dd.MM.yyyy" gives "9.9.9"; a month name such as "MMM" stays as
    // letters.
    return Shape(MapFields(format, [](const QString& run) {
        const QChar c = run[0];
        return (c == u'd' && run.size() <= 2) || (c == u'M' && run.size() <= 2) || c == u'y' ? QStringLiteral("0")
                                                                                             : run;
    }));
}

} // namespace

// Whole days from the epoch, plus the time as a fraction of a day. Before the epoch the fraction
// is subtracted: day -1 at 6:00 gives -1 - 0.25 = -1.25.
double OleDateFromDateTime(const QDateTime& local)
{
    const double days = double(kEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

// trunc gives the day and the absolute remainder gives the time. Rounding to milliseconds can
// reach a full day (2.9999999999 rounds to 86400000 ms). That day is carried away from zero,
// giving day 3 at 0:00.
QDateTime DateTimeFromOleDate(double oleDate)
{
    const double days = std::trunc(oleDate);
    const double fraction = std::fabs(oleDate - days);
    int ms = int(std::lround(fraction * kMsPerDay));
    qint64 dayCount = qint64(days);
    if (ms >= int(kMsPerDay)) {
        ms -= int(kMsPerDay);
        dayCount += oleDate < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(ms));
}

// Example: linear(-1.25) is -1 + (-1 - -1.25) = -0.75, which is 6:00 on the day before the epoch,
// counted on one line with positive values.
double OleDateSpan(double later, double earlier)
{
    // Before the epoch the fraction runs the other way: make both linear.
    auto linear = [](double d) {
        const double days = std::trunc(d);
        return d >= 0 ? d : days + (days - d);
    };
    return linear(later) - linear(earlier);
}

QString FormatDateStamp(const QDateTime& local, const QLocale& locale)
{
    const QTime time = local.time();
    // Milliseconds are dropped, so a time under one second past midnight counts as midnight and
    // only the date is written.
    const QTime seconds(time.hour(), time.minute(), time.second());
    const QString date = locale.toString(local.date(), DateFormat(locale));
    if (seconds == QTime(0, 0))
        return date;
    return date + u' ' + locale.toString(seconds, TimeFormat(locale));
}

QString CurrentDateStamp(const QLocale& locale)
{
    return FormatDateStamp(QDateTime::currentDateTime(), locale);
}

DateStampValue ParseDateStamp(const QString& stamp, const QLocale& locale)
{
    // Leading and trailing spaces are trimmed and inner runs collapsed, so stray spacing still
    // matches the formats.
    const QString text = stamp.simplified();
    const QString date = DateFormat(locale);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    // Order matters: the forced four-digit date comes first, then the locale's own short and long
    // forms.
    const QString dateFormats[] = {date, shortDate, locale.dateFormat(QLocale::LongFormat)};
    const QString timeFormats[] = {TimeFormat(locale), locale.timeFormat(QLocale::ShortFormat)};
    auto value = [&](const QString& format, QDate day, QTime time) {
        // A two-digit year means 1930 to 2029, as the system's date parser
        // takes it by default.
        if (format == shortDate && shortDate != date && day.year() < 1930)
            day = day.addYears(100);
        return DateStampValue{true, OleDateFromDateTime(QDateTime(day, time))};
    };
    for (const QString& d : dateFormats) {
        for (const QString& t : timeFormats) {
            const QDateTime dt = locale.toDateTime(text, d + u' ' + t);
            if (dt.isValid())
                return value(d, dt.date(), dt.time());
        }
        const QDate day = locale.toDate(text, d);
        if (day.isValid())
            return value(d, day, QTime(0, 0));
    }
    // The text is tried as given, then with each space turned into 'T', so an ISO date and time
    // separated by a space also parses.
    for (const QString& iso : {text, QString(text).replace(u' ', u'T')}) {
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        if (dt.isValid())
            return {true, OleDateFromDateTime(QDateTime(dt.date(), dt.time()))};
    }
    // Numbers where the locale's date has them, but no day the calendar holds.
    const QString shape = Shape(text);
    const QString expected = FormatShape(date);
    // The text's shape must begin with the forced date's shape, and that shape must hold a number:
    // with "dd.MM.yyyy" the text "99.99.9999" gives -1. Text such as "none", or empty text, gives
    // 0.
    if (!text.isEmpty() && shape.startsWith(expected) && expected.contains(u'9'))
        return {false, -1};
    return {false, 0};
}

bool WriteUpdateStamp(const QString& updateFolder, const QString& key, const QLocale& locale)
{
    // The stamp uses the current time, and the result is whatever WritePrivateProfileString
    // reports.
    return WritePrivateProfileString(QStringLiteral("Update"), key, CurrentDateStamp(locale),
                                     UpdateIniPath(updateFolder));
}

} // namespace vm
