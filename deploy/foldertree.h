#pragma once
// Clean-up of a destination folder before a package goes in: deleting a
// whole tree, or only the folders that have become empty. Links are removed
// as links and never followed, and a volume mounted below the folder is
// left alone, so a clean-up stays inside its folder.

#include <QString>
#include <QStringList>

#include <functional>

namespace vm {

// Makes a file or folder writable for its owner (the read-only attribute
// cleared). A link is left alone. False when nothing is there or the mode
// cannot be changed.
bool ClearReadOnly(const QString& path);

// What becomes of the folder a clean-up starts from: a card's root or the
// program folder stays whatever is left in it.
enum class TreeTop { Remove, Keep };

// Deletes everything below the folder and then the folder itself unless
// kept. Read-only entries are made writable first. Failures are not reported.
// Files for which keep says yes (asked with the path relative to the folder,
// "/" between levels) stay, and so do the folders that hold them.
void DeleteFolderTree(const QString& folder, TreeTop top = TreeTop::Remove,
                      const std::function<bool(const QString& relative)>& keep = {});

// Removes every folder of the tree that is empty, the innermost first and
// the folder itself last unless kept; no file is removed, and every entry
// loses its read-only attribute on the way. Asked before each folder whether
// to go on.
void RemoveEmptyFolderTree(const QString& folder, TreeTop top = TreeTop::Remove,
                           const std::function<bool()>& keepGoing = {});

// The files (and links) below the folder, relative with "/" between levels,
// on the folder's own volume; what skip says yes to (a file, or a folder
// with everything below it) is left out.
QStringList FilesBelow(const QString& folder, const std::function<bool(const QString& relative)>& skip = {});

// Deletes one file (never a folder; a link as a link). Failures are not reported.
void DeleteFileOnly(const QString& path);

} // namespace vm
