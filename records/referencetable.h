#pragma once
// A reference table beside the program ("transponder.csv",
// "instacode_repre.csv"): a header line of column names and one line per
// row, values separated by commas, in the ANSI code page, every line ended
// by CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace vm {

struct ReferenceTable {
    QString header;   // the column names line
    QStringList rows; // the row lines, without line ends
    bool operator==(const ReferenceTable&) const = default;
};

// Reading stops at the first zero byte. A line ends at CR LF, CR or LF; a
// last line without a line end is still a row.
ReferenceTable ReadReferenceTable(QByteArrayView bytes);
// The header and each row, each followed by CR LF.
QByteArray WriteReferenceTable(const ReferenceTable& table);

} // namespace vm
