#pragma once
// Release notes (".nfo") beside a package: UTF-16LE text up to the first
// zero unit. A leading byte-order mark is text like any other and stays.

#include <QString>

namespace vm {

// Notes are a page of text: at most this much of a file is read, whatever
// its size.
inline constexpr qint64 kMaxReleaseNotesBytes = qint64(1) << 20;

// Empty when the file cannot be read. A last byte without its partner is
// half a character and is dropped.
QString ReadReleaseNotes(const QString& path);

} // namespace vm
