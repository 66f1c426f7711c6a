#pragma once
// Checks a text as the machine reads it: a sequence of commands, each ended
// by ";" (a line end may follow one), named by a command the machine knows,
// with the fields that command takes, every number an integer of the
// machine's 32-bit range or, where the program writes "%g", a finite decimal.
// The key-data command "!SB" is checked field by field against the layout
// its own counts give, its labels included; "!ST" takes a name.

#include <QString>

namespace vm::test {

// Empty when the text is well formed, else what is wrong and where.
QString CheckMachineText(const QString& text);

} // namespace vm::test
