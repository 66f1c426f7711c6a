#pragma once
// The interchangeable-key groups' file "compat.ifo": UTF-16LE text without a
// byte-order mark, one line per group, each name followed by ','.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vm {

// The lines of the file. A line ends at LF, CR LF or the end of the file;
// a last odd byte is no character and is dropped, and so is what no name can
// hold (control characters but the tab, halves of broken surrogate pairs).
// None when the bytes are no groups text at all: hardly any 16-bit unit is
// an ASCII character, as in text of one byte per character such as UTF-8.
std::optional<QStringList> ReadCompatLines(QByteArrayView bytes);

// The message for a file that is no groups file this program can read.
QString NotAGroupsFileText(const QString& path);
// Each group's names, each followed by ',', each group ended by "\r\n".
QByteArray WriteCompatFile(const QList<QStringList>& groups);

// The names of a line or of the editor's text: the pieces between commas,
// trimmed; a final comma adds no empty name, two in a row add one. Line
// breaks separate names as commas do, so that no name carries one into the
// file, where it would split the group.
QStringList SplitCompatNames(const QString& text);

} // namespace vm
