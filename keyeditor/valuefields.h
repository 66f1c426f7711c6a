#pragma once
// The eight value fields of the dimple and tubular pages with their labels,
// in order: field k and its label show while the count is at least k.

#include <array>

namespace vm {

class Dialog;

inline constexpr std::array<int, 8> kSpaceFields = {1152, 1153, 1154, 1155, 1156, 1133, 1135, 1136};
inline constexpr std::array<int, 8> kSpaceLabels = {1151, 1168, 1169, 1170, 1171, 1172, 1183, 1184};
inline constexpr std::array<int, 8> kDepthFields = {1196, 1197, 1173, 1174, 1175, 1198, 1199, 1200};
inline constexpr std::array<int, 8> kDepthLabels = {1202, 1203, 1027, 1028, 1204, 1205, 1206, 1207};

void ShowValueFields(Dialog& dialog, const std::array<int, 8>& fields, const std::array<int, 8>& labels, int count);

} // namespace vm
