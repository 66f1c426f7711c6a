#pragma once
// The key lookup table: cars (maker, model, year) with the key blank codes
// each key-blank maker uses for them. A text table of 16-bit little-endian
// characters, one car per line, fields separated by TAB; the last field holds
// "MAKER:CODE,CODE;MAKER:CODE". No widget: the pane shows what these give.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vm {

// Where the table is: "keydata2.txt" in the program folder (empty: the
// running program's).
QString KeyLookupTablePath(const QString& programFolder = {});

// The table's lines in file order, empty ones included: a line ends at LF,
// a CR before it is dropped, and the last needs no line end. A byte-order
// mark is not special.
QStringList ReadKeyLookupLines(const QByteArray& bytes);
// The lines of a table file; none when it cannot be read.
QStringList LoadKeyLookupTable(const QString& path);

// A list that takes an entry unless it is empty or part of the entries it
// took before, run together.
class UnseenList {
public:
    bool Add(const QString& entry);
    const QStringList& Entries() const { return m_entries; }

private:
    QStringList m_entries;
    QString m_seen;
};

// The car makers, models of a maker, and years of a model, in file order.
QStringList LookupMakers(const QStringList& lines);
QStringList LookupModels(const QStringList& lines, const QString& maker);
QStringList LookupYears(const QStringList& lines, const QString& maker, const QString& model);

// For a car, the key-blank makers named and the codes of the chosen one.
struct LookupBlanks {
    QStringList makers;
    int selected = -1;  // the entry of makers that is the choice, or -1
    QStringList codes;
};
// choice: the chosen key-blank maker, compared in upper case.
LookupBlanks LookupBlankCodes(const QStringList& lines, const QString& maker, const QString& model,
                              const QString& year, const QString& choice);

} // namespace vm
