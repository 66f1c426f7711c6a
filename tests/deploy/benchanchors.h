#pragma once
// The plain extractions the deployment benchmarks measure against: every
// entry of an archive through the extraction layer under its stored name,
// and Info-ZIP's unzip on the same archive.

#include "deploy/zipextractor.h"

#include <QProcess>
#include <QString>

namespace ziptest {

// False when the archive cannot be opened, an entry fails, or (when given)
// the archive does not list that many entries.
inline bool ExtractWithLayer(const QString& archive, const QString& target, int entries = -1)
{
    CZipExtractor x;
    if (x.Open(archive) != ZIP_OK || x.SetBaseDir(target) != ZIP_OK)
        return false;
    ZipItemInfo item{};
    x.GetItem(-1, &item);
    const int count = item.index;
    if (entries >= 0 && count != entries)
        return false;
    for (int i = 0; i < count; ++i)
        if (x.GetItem(i, &item) != ZIP_OK || x.ExtractItem(i, QString::fromUtf16(item.name)) != ZIP_OK)
            return false;
    return true;
}

// False when unzip fails or is missing.
inline bool ExtractWithUnzip(const QString& archive, const QString& target)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), target});
    return unzip.waitForFinished(-1) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

} // namespace ziptest
