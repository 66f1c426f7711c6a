#include "records/crmmerge.h"

#include <QHash>

namespace vm {

QByteArray CrmStoredKey(const CrmRecord& record)
{
    // Reading drops what writing cannot keep apart (empty lines, an empty
    // date); a second write of what was read is the file's own form.
    const CrmReadResult read = ReadCrmFile(WriteCrmFile({record}));
    return WriteCrmFile(read.records);
}

CrmChanges CrmChangesBetween(const QList<CrmRecord>& before, const QList<CrmRecord>& after)
{
    QHash<QByteArray, int> left; // how many of each record before has not matched yet
    for (const CrmRecord& r : before)
        ++left[CrmStoredKey(r)];
    CrmChanges changes;
    for (const CrmRecord& r : after) {
        int& count = left[CrmStoredKey(r)];
        if (count > 0)
            --count;
        else
            changes.added.append(r);
    }
    for (const CrmRecord& r : before) {
        int& count = left[CrmStoredKey(r)];
        if (count > 0) {
            --count;
            changes.removed.append(r);
        }
    }
    return changes;
}

} // namespace vm
