/*
 * Decides per package from two INI files whether an update is offered, fills an UpdateCheck with
 * the two flags, and applies them to the launcher form's buttons. A package's stamps are compared
 * only when its archive lies in the update folder.
 */
#include "deploy/updatecheck.h"

#include "deploy/datestamp.h"
#include "deploy/packagepaths.h"
#include "framework/dialog.h"
#include "framework/privateprofile.h"

#include <QFileInfo>

#include <cmath>

namespace vm {
namespace {

// Half a second expressed in days, the unit of OLE date spans.
constexpr double kHalfSecond = 0.5 / 86400.0;

} // namespace

bool IsUpdateDue(const QString& localStamp, const QString& serverStamp, const QLocale& locale)
{
    if (localStamp.isEmpty())
        return true;
    if (serverStamp.isEmpty())
        return false;
    const double span = OleDateSpan(ParseDateStamp(serverStamp, locale).oleDate,
                                    ParseDateStamp(localStamp, locale).oleDate);
    // The span is rounded half away from zero to whole days before the test: 0.99999 days plus the
    // half second passes 1 and counts, while 0.9 truncates to 0 and does not.
    return std::trunc(span >= 0 ? span + kHalfSecond : span - kHalfSecond) > 0;
}

UpdateCheck CheckForUpdates(const QString& updateFolder, const QLocale& locale)
{
    const PrivateProfileFile local(UpdateIniPath(updateFolder));
    const PrivateProfileFile server(ServerUpdateIniPath(updateFolder));
    auto due = [&](Package package, const QString& key) {
        if (!QFileInfo(PackageArchivePath(updateFolder, package)).isFile())
            return false;
        const QString section = QStringLiteral("Update");
        return IsUpdateDue(local.GetString(section, key, {}), server.GetString(section, key, {}), locale);
    };
    UpdateCheck check;
    check.handheldUpdate = due(Package::Handheld, QStringLiteral("Tolvik"));
    check.sdCardUpdate = due(Package::SdCard, QStringLiteral("SDM"));
    return check;
}

void ApplyUpdateCheck(const UpdateCheck& check, Dialog& form)
{
    // Each button's enable and show state follow the same flag, so a hidden button is never left
    // enabled.
    for (const auto& [id, offered] : {std::pair{UpdateCheck::kHandheldButton, check.handheldUpdate},
                                      std::pair{UpdateCheck::kSdCardButton, check.sdCardUpdate}}) {
        form.EnableItem(id, offered);
        form.ShowItem(id, offered);
    }
    form.update();
}

} // namespace vm
