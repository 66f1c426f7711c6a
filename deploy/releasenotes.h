#pragma once
// Release notes (".nfo") beside a package: UTF-16LE text up to the first
// zero unit. A leading byte-order mark is text like any other and stays.

#include <QString>

namespace vm {

// Empty when the file cannot be read. A last byte without its partner is
// half a character and is dropped.
QString ReadReleaseNotes(const QString& path);

} // namespace vm
