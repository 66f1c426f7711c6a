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

// The text sent: the name always ends in "."; a ";" would end the name
// early and pass the rest to the machine as commands, so none is kept.
// Empty when no name is left.
QString StoreProgramCommand(QString name, const QString& program);

} // namespace vm
