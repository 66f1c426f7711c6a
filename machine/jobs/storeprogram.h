#pragma once
// Storing a key program in the machine under a name: "!ST " + name + ";" +
// the key's key-data command.

#include <QString>

namespace vm {

// The name proposed for a key file: its path from the folder "model" on,
// without that folder and the one below it, and without the
// extension ("…/model/Arvena/ABC12.vif" gives "ABC12"); folders still in
// it are separated by backslashes.
QString ProposedProgramName(const QString& keyPath);

// The characters of a program name that the store command cannot carry,
// each once: ";" would end the name early and pass the rest to the machine
// as commands, "!" would start one; control characters and characters the
// code page cannot hold. Empty when the name can be sent.
QString UnsafeProgramNameCharacters(const QString& name);

// The text sent: the name, trimmed, always ends in ".". Empty when no name
// is left or the name holds a character the command cannot carry.
QString StoreProgramCommand(QString name, const QString& program);

} // namespace vm
