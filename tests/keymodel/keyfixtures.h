#pragma once
// Key files of every version built item by item, keys with every field set,
// and a field-by-field comparison, for the key model's tests and tools.

#include "keymodel/key.h"

#include <QByteArray>

class CKeyDimple;

namespace vm::test {

// The file a program of that version wrote for the key: versions 1 and 2 in
// their old layout (arrays of 12, the width of side A's first cut for every
// cut), version 3 on with the items that version has. A dimple key gets its
// block after the record.
QByteArray WriteKeyFile(const CKey& key, int version);

// Sets every field of the record (and of the dimple data) to a value of its
// own, different for every seed: non-ASCII texts, one text over 255 and one
// over 65534 characters, a picture, NaN, infinities and huge numbers where
// loading corrects nothing. The bitting is set too.
void FillEveryField(CKey& key, int seed);
// Fills the dimple data of a dimple key: all five rows, 20 dimples, 20
// depths each.
void FillDimpleData(CKeyDimple& key, int seed);

// Compares every field of the record (doubles bit for bit), the dimple data
// of two dimple keys too; the name and the bitting only when asked.
void ExpectSameRecord(const CKey& expected, const CKey& actual, bool withName, bool withBitting);

} // namespace vm::test
