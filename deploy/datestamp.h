#pragma once
// Date stamps of "update.ini" and "server_update.ini": a local date and
// time written as the user's locale writes it, compared as OLE dates (days
// since 30 December 1899 0:00, the time of day as the fraction).

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace vm {

// The user's locale, in which the stamps are written: the system's, not the
// language build's (every build and the updater read the same files). Tests
// put in their own (nothing: the system's again).
QLocale UserLocale();
void SetUserLocale(const std::optional<QLocale>& locale);

// OLE dates of a local calendar date and time; before the epoch the
// fraction still counts forward from midnight (-1.25 is 29 December 1899
// 6:00), as OLE dates do.
double OleDateFromDateTime(const QDateTime& local);
QDateTime DateTimeFromOleDate(double oleDate);
// later - earlier in days.
double OleDateSpan(double later, double earlier);

// The locale's short date with a four-digit year and its time with seconds;
// the time is left out at midnight.
QString FormatDateStamp(const QDateTime& local, const QLocale& locale = UserLocale());
// Now, to the second.
QString CurrentDateStamp(const QLocale& locale = UserLocale());

// A stamp read back as an OLE date. The locale's date with or without a
// time is taken, and the ISO form. A text that is no date at all gives 0 (30
// December 1899); a date of the locale's shape that the calendar does not
// hold gives -1.
struct DateStampValue {
    bool valid = false;
    double oleDate = 0;
};
DateStampValue ParseDateStamp(const QString& text, const QLocale& locale = UserLocale());

// Writes [Update] key = the current stamp into the update folder's
// "update.ini", keeping the rest of the file.
bool WriteUpdateStamp(const QString& updateFolder, const QString& key, const QLocale& locale = UserLocale());

} // namespace vm
