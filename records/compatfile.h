#pragma once
// The interchangeable-key groups' file "compat.ifo": UTF-16LE text without a
// byte-order mark, one line per group, each name followed by ','.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace vm {

// The lines of the file. A line ends at LF, CR LF or the end of the file;
// a last odd byte is no character and is dropped.
QStringList ReadCompatLines(QByteArrayView bytes);
// Each group's names, each followed by ',', each group ended by "\r\n".
QByteArray WriteCompatFile(const QList<QStringList>& groups);

// The names of a line or of the editor's text: the pieces between commas,
// trimmed; a final comma adds no empty name, two in a row add one. Line
// breaks separate names as commas do, so that no name carries one into the
// file, where it would split the group.
QStringList SplitCompatNames(const QString& text);

} // namespace vm
