#pragma once
// The customer book's file "crm.ifo": records of date groups, customers and
// their detail lines in the class library's archive form. Reading accepts
// versions 1 to 4 and never reads past the end; writing is always version 4.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>

namespace vm {

// Field ids of the detail lines.
enum CrmFieldId : uint32_t {
    CrmCarModel = 2,
    CrmPlate = 3,
    CrmPhone = 4,
    CrmKeyCode = 5,
    CrmPlateOrVin = 6,
    CrmMemo = 7,
    CrmEndOfFields = 0xFFFF,
};

struct CrmLine {
    uint32_t id = 0;
    QString text; // label, ':' and value
    bool operator==(const CrmLine&) const = default;
};

struct CrmRecord {
    // The date group's text; version-1 records have none and sit under the root.
    QString group;
    bool hasGroup = true;
    QString name;
    QList<CrmLine> lines;
    QString keyReference;
    bool operator==(const CrmRecord&) const = default;
};

struct CrmReadResult {
    enum Status {
        Complete,       // every record read
        Damaged,        // the data ended or broke; the records before it are kept
        UnknownVersion, // no book of a version this program reads: no records
    };
    Status status = Complete;
    uint32_t version = 0;
    QList<CrmRecord> records;
};

CrmReadResult ReadCrmFile(QByteArrayView bytes);
QByteArray WriteCrmFile(const QList<CrmRecord>& records);

// The value of a detail line: the text after its first ':', or all of it.
QString CrmLineValue(const QString& text);

// The CSV export: one line per record, eight columns each followed by ',',
// "\r\n" line ends. A value holding ',', '"' or a line break is quoted as
// CSV readers expect. CrmCsv gives it in the ANSI code page; the dialog
// writes it in its language's (platform/exportcodepage.h).
QString CrmCsvText(const QList<CrmRecord>& records);
QByteArray CrmCsv(const QList<CrmRecord>& records);

} // namespace vm
