#include "deploy/packageplan.h"

#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"

namespace vm {

std::vector<std::uint64_t> PackagePlan::FileSizes() const
{
    std::vector<std::uint64_t> sizes;
    for (const PlannedEntry& e : entries)
        if (!e.folder)
            sizes.push_back(e.size);
    return sizes;
}

PackagePlan PlanPackage(ZipArchiveHandle* zip, const std::function<bool(const QString&)>& wanted)
{
    PackagePlan plan;
    ZipItemInfo counter{};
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
        plan.entries.push_back({i, name, QString(name).replace(u'\\', u'/'), bool(item.attributes & ZIP_ATTR_DIRECTORY),
                                item.uncompressedSize, item.hostSystem});
    }
    return plan;
}

} // namespace vm
