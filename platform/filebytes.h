#pragma once
// Whole small files read and written with plain system calls on the file
// system's own bytes (see filenames.h): one open, read and close per file,
// where QFile adds three stat calls and would lose a name that is not UTF-8.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vm {

enum class FileRead { Ok, Failed, TooLarge, NotAFile, Missing };

// Reads the whole file into out (its capacity reused). A file larger than
// limit is refused after its first 64 KiB at most: TooLarge, out empty.
FileRead ReadWholeFile(const QString& path, qint64 limit, QByteArray& out);
// The same for an entry of an open folder (AT_FDCWD: the current folder).
FileRead ReadWholeFileAt(int folderFd, const char* name, qint64 limit, QByteArray& out);

// A file from outside (settings, books, tables, lists): opened without
// blocking, read only when it is a plain file no larger than limit, so that a
// pipe, a device or a huge file costs neither a wait nor memory. Missing when
// there is no such file; out is empty unless the result is Ok.
FileRead ReadPlainFile(const QString& path, qint64 limit, QByteArray& out);
// Whether path is a plain file that can be opened for reading, found the
// same way without reading it: Ok, Missing, NotAFile or Failed.
FileRead ProbePlainFile(const QString& path);

// Writes the bytes beside the file and renames them over it, so that a
// failed write leaves the old file whole. A link is written through to its
// target, an existing file keeps its permissions, and a file that is not
// writable is refused, as QSaveFile does. error gets the system's reason.
bool ReplaceFileContents(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace vm
