#pragma once
// Folders of the key database: where "model" and "blanks" are, how their
// entries are listed, and which names the operator may give a new entry.

#include "platform/programfolder.h"

#include <QString>
#include <QStringList>

namespace vm {

// The entry of that name in the folder, found without regard to case ("model"
// and "Model" are one folder), ending in '/'. When there is none, the name as
// given, so that a folder made later lands where it is looked for.
QString ResolveDataFolder(const QString& folder, const QString& name);

// One entry of a folder. Symbolic links are neither folders nor files here:
// walks never follow them.
struct FolderEntry {
    enum Kind { Folder, File, Other };
    QString name;
    Kind kind = Other;
};

// The entries of a folder other than "." and "..", hidden ones included, in
// no particular order; empty when the folder cannot be listed.
std::vector<FolderEntry> ListFolder(const QString& folder);

// Whether the folder holds any entry other than "." and ".." (a link too).
bool FolderHasEntries(const QString& folder);

// The same operations as QFile and QDir offer, on paths whose names keep
// the file system's bytes (platform/filenames.h): a name that is not UTF-8
// still leads to its file.
// A file, folder or link by that name is there (a trailing '/' is ignored).
bool EntryExists(const QString& path);
bool RemoveFile(const QString& path);
bool RemoveEmptyFolder(const QString& path);
// Makes every missing level of the folder path; true when it is a folder.
bool MakeFolderPath(const QString& path);
// Copies a file of at most limit bytes to a new file; never replaces one.
bool CopyToNewFile(const QString& from, const QString& to, qint64 limit);
// The same file, by device and node when both are there.
bool IsSameFile(const QString& a, const QString& b);

// A name typed for a new folder or key file: not empty or blank, not "." or
// "..", free of path separators and control characters (a line break would
// make a file no listing shows as typed), and, with the suffix the entry
// gets (".vif" for a key file), no longer than a file name may be.
bool IsAcceptableEntryName(const QString& name, const QString& suffix = {});

// The entry of the folder that the name stands for: names that differ only
// in case are one name, as on the file systems the key data also lives on
// (a memory card, the handheld). The spelling found in the folder, or the
// name as given when nothing there answers to it.
QString EntryNameNoCase(const QString& folder, const QString& name);

// The folder part of a path, ending in '/'; the path itself when it ends in '/'.
QString FolderOfPath(const QString& path);

// The last part of a path, without a trailing '/'.
QString LastPathPart(const QString& path);

} // namespace vm
