/*
 * Answers the updater's questions from update.ini and date stamps: the server's base URL, which
 * files to fetch, and whether a package is newer or older. Stamps are parsed in a locale into OLE
 * day counts, so comparisons work in days. It also recognises program names and formats the
 * recorded date and progress percentages.
 */
#include "updater/updaterules.h"

#include "deploy/datestamp.h"
#include "framework/privateprofile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vm {
namespace {

// Half a second in OLE days, added before truncating so a span a fraction under one day from
// rounding still counts as one day.
constexpr double kHalfSecond = 0.5 / 86400.0;
const QString kServer = QStringLiteral("Server");

} // namespace

QString ServerUrl(const QString& updateIniPath)
{
    QString url = GetPrivateProfileString(kServer, QStringLiteral("URL"), {}, updateIniPath);
    // Callers append file names directly; an unset URL stays empty so it can be tested.
    if (!url.isEmpty() && !url.endsWith(u'/'))
        url += u'/';
    return url;
}

QStringList DownloadList(const QString& updateIniPath)
{
    const PrivateProfileFile ini(updateIniPath);
    QStringList names;
    // Gaps are skipped: File1 and File3 set gives two names, in key order.
    for (int k = 1; k <= 16; ++k) {
        const QString name = ini.GetString(kServer, QStringLiteral("File%1").arg(k), {});
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool IsNewerDesktopPackage(const QString& localStamp, const QString& serverStamp, const QLocale& locale)
{
    if (localStamp.isEmpty())
        return true;
    const double span = OleDateSpan(ParseDateStamp(serverStamp, locale).oleDate,
                                    ParseDateStamp(localStamp, locale).oleDate);
    // Example: a span of 0.999996 days becomes 1.0000018, truncates to 1, so the package is newer;
    // 0.5 days truncates to 0.
    return std::trunc(span >= 0 ? span + kHalfSecond : span - kHalfSecond) > 0;
}

bool IsOlderThanInstalled(const QString& serverStamp, const QString& installedStamp, const QLocale& locale,
                          const QDate& released)
{
    // No recorded stamp and no release date leaves nothing to compare against.
    if (installedStamp.isEmpty() && !released.isValid())
        return false;
    const DateStampValue server = ParseDateStamp(serverStamp, locale);
    const double installed = installedStamp.isEmpty() ? OleDateFromDateTime(released.startOfDay())
                                                      : ParseDateStamp(installedStamp, locale).oleDate;
    return !server.valid || server.oleDate < installed;
}

QDate BuildReleaseDate() { return QDate::fromString(QStringLiteral(VM_RELEASE_DATE), Qt::ISODate); }

bool IsInstallationProgram(const QString& storedName, const QString& exe)
{
    // Both separators are cut; "bin\_atv_atvlorrow" loses "bin\" and then each "_atv", leaving
    // "lorrow".
    QString name = storedName.mid(std::max(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\')) + 1);
    while (name.startsWith(QStringLiteral("_atv"), Qt::CaseInsensitive))
        name = name.mid(4);
    QStringList programs = {QStringLiteral("velmor5"), QStringLiteral("key-selvik"), QStringLiteral("tolvik5"),
                            QStringLiteral("lorrow")};
    const QString exeName = QFileInfo(exe).fileName();
    if (!exeName.isEmpty())
        programs << exeName;
    return !name.isEmpty() && programs.contains(name, Qt::CaseInsensitive);
}

QString InstallationDateText(const QDateTime& now, const QLocale& locale)
{
    // Milliseconds are dropped so the round trip can be compared to the second.
    const QDateTime local(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QDateTime back = DateTimeFromOleDate(OleDateFromDateTime(local));
    if (!local.isValid() || back.date() != local.date() || back.time().hour() != local.time().hour()
        || back.time().minute() != local.time().minute() || back.time().second() != local.time().second())
        return QStringLiteral("Invalid DateTime");
    return FormatDateStamp(local, locale);
}

QString UpdaterPercent(int part, int whole)
{
    // Example: part 1 of 3 gives floor(33.83) = "33%"; whole 0 gives "100%".
    const int percent = whole <= 0 ? 100 : int(std::floor(double(part) / double(whole) * 100.0 + 0.5));
    return QStringLiteral("%1%").arg(percent);
}

} // namespace vm
