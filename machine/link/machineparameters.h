#pragma once
// The machine's eleven stored parameters, whole numbers of 0.01 mm: the
// query, the answer "!RS" v1,v2,...;, and the save command "!SS".

#include "machine/link/machinelength.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vm {

inline constexpr int kMachineParameterCount = 11;
using MachineParameters = std::array<int, kMachineParameterCount>;

// The parameter edits of dialog 330 in the order of the answer and of the
// save command.
inline constexpr int kMachineParameterEdits[kMachineParameterCount] = {1228, 1229, 1230, 1231, 1232, 1129,
                                                                       1131, 1132, 1133, 1134, 1135};

inline constexpr char kQueryMachineParameters[] = "!DL7000;!QS;!BP1;";

// One value of an answer as it came: the field's leading whole number.
struct MachineParameterValue {
    QString number; // sign and digits without leading zeros, "0" without digits
    // None when the machine's commands cannot carry it back.
    std::optional<std::int32_t> hundredths;
    friend bool operator==(const MachineParameterValue&, const MachineParameterValue&) = default;
};

// The values of an answer: leading "!", "R" and "S" dropped, the text cut at
// its first ";", split at ","; each field's leading whole number, at most
// eleven.
std::vector<MachineParameterValue> ParseMachineParameters(const QString& reply);

// How an edit shows a value: its millimetres, exactly, followed by "mm"
// ("2mm", "45.2mm", "999999999.99mm").
QString MachineParameterText(const MachineParameterValue& value);

// The range of each parameter: diameters of a few millimetres, the nose
// length, and clamp origins either side of the machine's zero, each within
// what the machine's travel allows.
LengthRange MachineParameterRange(int index);

// What Save sends for the edit of parameter index: the machine's own value
// while the edit shows it unchanged (never sent back when it lies outside
// the range), else the typed millimetres in 0.01 mm, rounded half away
// from zero. The status says why nothing can be sent.
struct ParameterToSave {
    TypedLength::Status status = TypedLength::NotANumber;
    int hundredths = 0;
};
ParameterToSave MachineParameterToSave(int index, const QString& text, const MachineParameterValue* shown);
// Whether the edit keeps "Save" disabled: a value that rounds to no
// hundredths (integer part of hundredths plus 0.5), or no text at all. Text
// that is not a number does not, so that Save can say what is wrong.
bool MachineParameterIsZero(const QString& text, const MachineParameterValue* shown);

// "!SS" v1,...,v11; followed by "!BP1;".
QString SaveMachineParametersCommand(const MachineParameters& values);

} // namespace vm
