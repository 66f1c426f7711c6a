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

// An answer is taken only when it is whole: "!RS", eleven whole numbers
// separated by ",", and its end ";". Anything else, a cut-off answer above
// all, is never shown as values, so nothing of it can be sent back.
struct MachineReply {
    enum Problem { Whole, CutOff, WrongCount, NotValues };
    Problem problem = NotValues;
    std::vector<MachineParameterValue> values; // all eleven when whole
    int count = 0;                             // the values it holds
};
MachineReply ReadMachineReply(const QString& reply);
// What the operator is told of an answer that is not whole, with the
// answer as it came; empty for a whole one.
QString MachineReplyRefusal(const MachineReply& reply, const QString& text);

// How an edit shows a value: its millimetres, exactly, followed by "mm"
// ("2mm", "45.2mm", "999999999.99mm").
QString MachineParameterText(const MachineParameterValue& value);

// The range of each parameter: diameters of a few millimetres, the nose
// length, and clamp origins either side of the machine's zero, each within
// what the machine's travel allows.
LengthRange MachineParameterRange(int index);

// What Save sends for the edit of parameter index: the machine's own value,
// as it came, while the edit shows it unchanged (the range is for what the
// operator types; only a value the commands cannot carry is refused), else
// the typed millimetres in 0.01 mm, rounded half away from zero. The status
// says why nothing can be sent.
struct ParameterToSave {
    TypedLength::Status status = TypedLength::NotANumber;
    int hundredths = 0;
};
ParameterToSave MachineParameterToSave(int index, const QString& text, const MachineParameterValue* shown);
// Whether the operator typed a value that saves as 0 (rounded as Save
// rounds it), or left no text at all: a 0 in the save command asks the
// machine for its factory values. A machine value shown unchanged goes back
// as it came, 0 or not; text that is not a number is refused as such.
bool MachineParameterIsZero(const QString& text, const MachineParameterValue* shown);

// "!SS" v1,...,v11; followed by "!BP1;".
QString SaveMachineParametersCommand(const MachineParameters& values);

} // namespace vm
