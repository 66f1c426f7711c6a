#pragma once
// Control numbers of the key database dialog (template 131) that the key
// database answers to as well as the dialog: its two trees, and the jump
// buttons whose number says which group to go to.

namespace vm::res::database {

inline constexpr int kKeyTree = 1008;
inline constexpr int kSearchTree = 1009;
// Six groups in template order (car makers on the desktop, letter groups on
// the handheld), then "All".
inline constexpr int kJump1 = 1106;
inline constexpr int kJump2 = 1107;
inline constexpr int kJump3 = 1108;
inline constexpr int kJump4 = 1109;
inline constexpr int kJump5 = 1110;
inline constexpr int kJump6 = 1111;
inline constexpr int kJumpAll = 1112;

} // namespace vm::res::database
