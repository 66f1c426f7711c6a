#pragma once
// Depth labels travel into the machine's key-data command as characters of
// fields of their own. The machine reads ";" as the end of a command, "," as
// the end of a field and "!" as the start of a command, so a label holding
// one of them, a blank, a control character or a character the machine's
// code page cannot carry would change the command or shift its fields.

#include <QString>

#include <optional>

class CKey;

namespace vm {

// A printable character other than a blank, ";", "," and "!", held by the
// machine's (ANSI) code page.
bool IsMachineSafeLabel(char16_t label);

// The first label the key's data command writes as a character that is not
// safe; none when every one is (an unlabelled depth goes out as its number).
std::optional<char16_t> FindUnsafeDepthLabel(const CKey& key);

// Why nothing is sent or written for the key: names the key and the label.
QString UnsafeLabelMessage(const QString& keyName, char16_t label);

} // namespace vm
