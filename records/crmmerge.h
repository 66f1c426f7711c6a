#pragma once
// Two programs may hold the same customer book open at once (the desktop
// program and the handheld's, on one folder). Each writes the whole book, so
// before one writes, it takes in what the other wrote meanwhile: the records
// the file gained and lost since this one last read or wrote it.

#include "records/crmfile.h"

#include <QByteArray>
#include <QList>

namespace vm {

struct CrmChanges {
    QList<CrmRecord> added;   // in the file now, not before
    QList<CrmRecord> removed; // in the file before, not now
    bool IsEmpty() const { return added.isEmpty() && removed.isEmpty(); }
};

// Records compared as the file keeps them: a record and its copy written and
// read again are the same record, and two records alike count twice.
CrmChanges CrmChangesBetween(const QList<CrmRecord>& before, const QList<CrmRecord>& after);

// What identifies a record as the file keeps it.
QByteArray CrmStoredKey(const CrmRecord& record);

} // namespace vm
