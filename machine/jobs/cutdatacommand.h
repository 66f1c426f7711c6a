#pragma once
// The key-data command ("!SB...;"): the key as the machine keeps it for a
// cut, a decoding or a stored program. Each form writes whole hundredths of
// a millimetre, truncated toward zero, and ends its last field with ";".

#include <QString>

class CKey;

namespace vm {

// The form of the key's class: the dimple and tubular keys have their own,
// every other key the flat form. The mode is the job's (the tubular form has
// none); without bitting the flat form writes 0 for each cut's depth number,
// the dimple and tubular forms leave the depth numbers out.
QString BuildCutDataCommand(const CKey& key, int mode, bool omitBitting);

} // namespace vm
