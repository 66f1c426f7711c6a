#pragma once
// Where the update files live: the update folder beside the program, the
// package files in it, the key-data archive beside the program. Names beside
// the program are found without regard to case ("update" and "Update" are
// one folder).

#include <QString>

namespace vm {

// The packages an installation receives, by who applies them.
enum class Package {
    Desktop,  // "vm_update": the program folder, by the online updater
    Handheld, // "tolvik_update": the handheld program's folder on the device
    SdCard,   // "sdm_update": the root folder of a removable drive
};

QString PackageBaseName(Package package);
// The package's archive (".lcf"), release notes (".nfo") and entry list
// (".old") in the update folder.
QString PackageArchivePath(const QString& updateFolder, Package package);
QString PackageNotesPath(const QString& updateFolder, Package package);
QString PackageEntryListPath(const QString& updateFolder, Package package);

// The program folder followed by "update/" (GetUpdateFolder for the running
// program). The desktop program does not create it.
QString UpdateFolderOf(const QString& programFolder);
QString UpdateIniPath(const QString& updateFolder);
QString ServerUpdateIniPath(const QString& updateFolder);
// "tolvik.lcf" in the program folder.
QString KeyDataArchivePath(const QString& programFolder);

// base + relative, each level that exists matched without regard to case
// (the exact spelling first); levels that do not exist keep the spelling
// given. Separators "/" and "\" are both taken; the result uses "/".
QString ResolveNoCase(const QString& base, const QString& relative);
// The same, giving only the relative part.
QString ResolveRelativeNoCase(const QString& base, const QString& relative);

// Whether anything (file, folder or link) answers to the name in the
// folder, without regard to case.
bool EntryExistsNoCase(const QString& folder, const QString& name);

} // namespace vm
