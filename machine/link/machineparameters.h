#pragma once
// The machine's eleven stored parameters, whole numbers of 0.01 mm: the
// query, the answer "!RS" v1,v2,...;, and the save command "!SS".

#include <QString>
#include <array>
#include <vector>

namespace vm {

inline constexpr int kMachineParameterCount = 11;
using MachineParameters = std::array<int, kMachineParameterCount>;

// The parameter edits of dialog 330 in the order of the answer and of the
// save command.
inline constexpr int kMachineParameterEdits[kMachineParameterCount] = {1228, 1229, 1230, 1231, 1232, 1129,
                                                                       1131, 1132, 1133, 1134, 1135};

inline constexpr char kQueryMachineParameters[] = "!DL7000;!QS;!BP1;";

// The values of an answer: leading "!", "R" and "S" dropped, the text cut at
// its first ";", split at ","; each field's leading number (0 without
// digits), at most eleven.
std::vector<int> ParseMachineParameters(const QString& reply);

// How an edit shows a value: "%gmm" of the millimetres.
QString MachineParameterText(int hundredths);

// An edit's millimetres in 0.01 mm, rounded half away from zero: what is saved.
int MachineParameterToSave(const QString& text);
// The integer part of the hundredths plus 0.5: what the enabling of "Save" checks.
int MachineParameterToCheck(const QString& text);

// "!SS" v1,...,v11; followed by "!BP1;".
QString SaveMachineParametersCommand(const MachineParameters& values);

} // namespace vm
