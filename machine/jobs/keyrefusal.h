#pragma once
// Why no job is built from a key: the texts the operator is shown before
// anything is sent or written. Empty where the key passes.

#include <QString>

class CKey;

namespace vm {

// A key without cuts has no last cut to start from.
QString NoCutsText();

// The key cannot draw its cutter path with the chosen cutter and pass step
// (a size of the key or the step is out of reach).
QString NoCutterPathText();

// A depth label that would change the machine's command: names the key and
// the label.
QString KeyLabelRefusal(const CKey& key);

// Before any job is built from the key: numbers no key can have, then its
// depth labels; the message naming the field of the first that fails. A
// program stored or decoded takes a key still being described (no width or
// cut positions entered yet) as it stands; a cut does not.
enum class KeyUse { Cut, Program };
QString KeyJobRefusal(const CKey& key, KeyUse use = KeyUse::Cut);

} // namespace vm
