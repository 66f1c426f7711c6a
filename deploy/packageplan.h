#pragma once
// What a run will bring from a package: the entries that pass its filters, in
// archive order, and the room their files take on the target.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct ZipArchiveHandle;

namespace vm {

struct PlannedEntry {
    int index = 0;
    QString name; // as stored
    QString path; // the stored name with "/" between its levels, "." levels left out
    bool folder = false;
    std::uint64_t size = 0;
    std::uint32_t hostSystem = 0; // of ZipItemInfo
};

struct PackagePlan {
    int count = 0; // entries in the archive, wanted or not
    std::vector<PlannedEntry> entries;

    std::vector<std::uint64_t> FileSizes() const;
    // The folder entries the files and folders take where they are staged:
    // one each, one for every folder level, and a few for the switch's own.
    std::uint64_t EntriesNeeded() const;
};

// Entries whose record cannot be read, whose stored name is unsafe, or that
// `wanted` turns down are left out.
PackagePlan PlanPackage(ZipArchiveHandle* zip, const std::function<bool(const QString& storedName)>& wanted);

} // namespace vm
