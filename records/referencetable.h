#pragma once
// A reference table beside the program ("transponder.csv",
// "instacode_repre.csv"): a header line of column names and one line per
// row, values separated by commas, in the ANSI code page, every line ended
// by CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vm {

struct ReferenceTable {
    QString header;   // the column names line
    QStringList rows; // the row lines, without line ends
    // The bytes of the header and of each row as the file held them; empty
    // for a line made here. A line whose text still reads as its bytes is
    // written back as those bytes, so a byte the code page cannot read
    // survives the saving of another row.
    QByteArray headerBytes;
    QList<QByteArray> rowBytes;
};

// A line ends at CR LF, CR or LF; a last line without a line end is still a
// row. Zero bytes at the end are padding. None when the bytes are no text
// table: a control character other than tab, CR and LF, or data after a
// zero byte.
std::optional<ReferenceTable> ReadReferenceTable(QByteArrayView bytes);
// The header and each row, each followed by CR LF.
QByteArray WriteReferenceTable(const ReferenceTable& table);

// The characters of a typed text that the table's code page cannot hold
// (empty when it can hold them all), and the message that names them.
QString CharactersTableCannotHold(const QString& text);
QString CannotHoldText(const QString& characters);

// Whether the row editor shows the row as it is, so that OK writes back
// every cell: not when the row holds a quote (a spreadsheet's quoted cell,
// whose commas the editor takes for separators) or more cells than the
// header names (the editor has no place for the rest).
bool EditorCanShowRow(const QString& header, const QString& row);

// The message for a file that is no table this program can read.
QString NotATableText(const QString& path);

} // namespace vm
