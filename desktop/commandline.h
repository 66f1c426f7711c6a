#pragma once
// The command line of the desktop program: its first argument that is not a
// switch is a list of presets that preselect a key in the key database,
// e.g. mk:Maker1,md:Model 2,bt:12345. An argument that names a key file, as
// the file manager hands one on, opens that key in the key database instead.

#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

struct CommandLinePresets {
    QString maker;   // "mk:"
    QString model;   // "md:"
    QString bitting; // "bt:"
};

// The first of the arguments (the program name left out) that does not begin
// with "/" or "-"; nothing when there is none or it is empty.
std::optional<QString> PresetListArgument(const QStringList& arguments);

// Whether an argument names a key file: a plain file whose name ends in the
// key files' extension (".vif", any case).
bool NamesKeyFile(const QString& argument, const QString& extension);

// Reads a preset list into `presets`: comma-separated tokens; a token holding
// "mk:", "md:" or "bt:" (looked for in this order, anywhere in it) sets that
// preset to the token without its first three characters, trimmed. Other
// tokens are ignored; a later token of a kind replaces an earlier one.
void ParsePresetList(const QString& list, CommandLinePresets& presets);

} // namespace vm
