#pragma once
// Date stamps of "update.ini" and "server_update.ini": a local date and
// time written as the user's locale writes it, compared as OLE dates (days
// since 30 December 1899 0:00, the time of day as the fraction).

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vm {

// OLE dates of a local calendar date and time; before the epoch the
// fraction still counts forward from midnight (-1.25 is 29 December 1899
// 6:00), as OLE dates do.
double OleDateFromDateTime(const QDateTime& local);
QDateTime DateTimeFromOleDate(double oleDate);
// later - earlier in days.
double OleDateSpan(double later, double earlier);

// The locale's short date with a four-digit year and its time with seconds;
// the time is left out at midnight.
QString FormatDateStamp(const QDateTime& local, const QLocale& locale = QLocale::system());
// Now, to the second.
QString CurrentDateStamp(const QLocale& locale = QLocale::system());

// A stamp read back as an OLE date. The locale's date with or without a
// time is taken, and the ISO form. A text that is no date at all gives 0 (30
// December 1899); a date of the locale's shape that the calendar does not
// hold gives -1.
struct DateStampValue {
    bool valid = false;
    double oleDate = 0;
};
DateStampValue ParseDateStamp(const QString& text, const QLocale& locale = QLocale::system());

// Writes [Update] key = the current stamp into the update folder's
// "update.ini", keeping the rest of the file.
bool WriteUpdateStamp(const QString& updateFolder, const QString& key, const QLocale& locale = QLocale::system());

} // namespace vm
