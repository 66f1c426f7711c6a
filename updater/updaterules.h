#pragma once
// The updater's decisions over "update.ini": whether the web folder holds a
// newer desktop package, which files to fetch, and the installation date it
// records. Dates are read and written in the user's locale.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace vm {

// [Server] URL with "/" appended when missing; empty when not set.
QString ServerUrl(const QString& updateIniPath);

// The non-empty names of [Server] File1 to File16, in key order.
QStringList DownloadList(const QString& updateIniPath);

// Whether the server's [Update] VM is newer than the local one: always when
// the local one is empty; otherwise when the server's date is at least one
// day (to the half second) later. A text that is no date counts as 30
// December 1899, a date the calendar does not hold as the day before.
bool IsNewerDesktopPackage(const QString& localStamp, const QString& serverStamp, const QLocale& locale = QLocale());

// Whether the web folder's desktop package is older than the one installed
// (the manifest's [Update] VM recorded at the installation, or, before this
// updater installed anything, the day the installed programs were released):
// such a package, signed or not, is never taken. A server date that is no
// date counts as older.
bool IsOlderThanInstalled(const QString& serverStamp, const QString& installedStamp,
                          const QLocale& locale = QLocale(), const QDate& released = {});

// The day this build was released (the build's VM_RELEASE_DATE).
QDate BuildReleaseDate();

// Whether an entry of the desktop package is one of this installation's
// programs by its file name: the four programs, their language copies
// ("_atv" before the name) and the program [Program] Exe names.
bool IsInstallationProgram(const QString& storedName, const QString& exe = {});

// The date-time text recorded as [Update] VM after an installation: the
// time to the second in the locale's form, or "Invalid DateTime" when the
// date does not survive the trip through an OLE date.
QString InstallationDateText(const QDateTime& now, const QLocale& locale = QLocale());

// Percentage "%d%%" of part / whole, rounded half up.
QString UpdaterPercent(int part, int whole);

} // namespace vm
