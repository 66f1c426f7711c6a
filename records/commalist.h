#pragma once
// The comma lists of the groups file and the reference tables.

#include <QString>
#include <QStringList>

namespace vm {

// The pieces between commas, each trimmed of white space; a final comma
// adds no empty piece, two commas in a row add one.
QStringList SplitCommaList(const QString& text);

} // namespace vm
