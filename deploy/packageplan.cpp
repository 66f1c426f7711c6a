/*
 * Turns an open archive into the list of entries a run will extract, together with the room they
 * need. PlanPackage reads the entry count first, then each record in archive order. It drops
 * records that are unreadable, unsafe, turned down by the filter, or empty once "." levels are
 * removed. FileSizes and EntriesNeeded then give the byte sizes and directory-entry count the
 * target must have room for.
 */
#include "deploy/packageplan.h"

#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"

#include <QSet>

namespace vm {

std::vector<std::uint64_t> PackagePlan::FileSizes() const
{
    std::vector<std::uint64_t> sizes;
    for (const PlannedEntry& e : entries)
        if (!e.folder)
            sizes.push_back(e.size);
    return sizes;
}

std::uint64_t PackagePlan::EntriesNeeded() const
{
    QSet<QString> folders;
    std::uint64_t files = 0;
    for (const PlannedEntry& e : entries) {
        const QStringList levels = e.path.split(u'/');
        // Every parent prefix counts as a folder, and the entry itself counts only when it is a
        // folder. For example, file "a/b/c.txt" plus folder "a/B" gives the folders {a, a/b} after
        // case folding: 2 folders, 1 file, plus 4, so 7 entries.
        for (qsizetype i = 1; i <= levels.size(); ++i)
            if (i < levels.size() || e.folder)
                folders.insert(levels.mid(0, i).join(u'/').toCaseFolded());
        files += e.folder ? 0 : 1;
    }
    // The staging folder, the journal and its temporary file, the clean-up journal.
    constexpr std::uint64_t kSwitchEntries = 4;
    return files + std::uint64_t(folders.size()) + kSwitchEntries;
}

PackagePlan PlanPackage(ZipArchiveHandle* zip, const std::function<bool(const QString&)>& wanted)
{
    PackagePlan plan;
    ZipItemInfo counter{};
    // The record at index -1 carries the entry count in its index field. A null or unreadable
    // archive gives an empty plan with count 0.
    if (!zip || GetZipItem(zip, -1, &counter) != ZIP_OK)
        return plan;
    plan.count = counter.index;
    for (int i = 0; i < plan.count; ++i) {
        ZipItemInfo item{};
        if (GetZipItem(zip, i, &item) != ZIP_OK)
            continue;
        const QString name = QString::fromUtf16(item.name);
        if (name.isEmpty() || IsUnsafeZipName(name) || (wanted && !wanted(name)))
            continue;
        QStringList levels = SplitZipPath(name);
        // A name made only of "." levels, such as "./", ends up empty and is skipped.
        levels.removeAll(QStringLiteral("."));
        if (levels.isEmpty())
            continue;
        // The archive index i is kept, so the entry can later be extracted by its position even
        // after skipped entries.
        plan.entries.push_back({i, name, levels.join(u'/'), bool(item.attributes & ZIP_ATTR_DIRECTORY),
                                item.uncompressedSize, item.hostSystem});
    }
    return plan;
}

} // namespace vm
