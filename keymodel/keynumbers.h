#pragma once
// The numbers of a key as no key has them: a type this program does not
// know, a blade without width, cuts without depths, a depth outside the
// blade, a cut of negative width or at no place, two cuts at one place, a
// cut that lies back towards the head. One check, made when the key
// database opens a key and again before any job is built from one; such a
// key is neither cut nor sent. A key still being described (no blade width
// and no cut positions entered yet, as a new key starts) is only told when
// a job would be built from it. What real keys may have passes: depth
// numbers that count either way, a depth of 0 for a depth the key does not
// use, a cut of no width (a point of the outline), a Tibbe key without a
// blade width.

#include <QString>

class CKey;

namespace vm {

// Empty when the numbers can be a key's; otherwise the operator's message,
// naming the key and the field. `unfinished` (when given) tells a key whose
// only fault is a width or positions not entered yet.
QString ImpossibleKeyNumbers(const CKey& key, bool* unfinished = nullptr);

// Whether a key with cuts along its blade has had any of their positions
// entered (a new key's are all 0); the message that says they have not.
bool CutPositionsEntered(const CKey& key);
QString PositionsNotEnteredText(const CKey& key);

} // namespace vm
