#pragma once
// Texts of flat-key jobs worked out by hand, shared by the job's tests and
// the key database's cut test.

namespace vm::test {

// The cutter path of the two-cut double key at origin (1450, 300), y
// mirrored, feeds 3 and 16, cutter 2, step 1: worked out by hand with the
// key's path rules (the same text the key's own tests hold). Side A is the
// part before the second positioning move.
inline constexpr char kTwoCutSideA[] =
    "PA;PU1500,599;PD;VS16;PR;PD0,0;VS3;PR;PD0,0,0,-100,124,-10,75,0,82,-40,44,0,81,20,69,0,25,0;VS16;PR;PD0,130;"
    "VS3;VS16;PR;PD-500,0;VS3;PR;PD0,0,0,-100,124,-30,75,0,82,-40,44,0,81,20,69,0,25,0;VS16;PR;PD0,150;VS3;";
inline constexpr char kTwoCutSideB[] =
    "PA;PU2000,1;PD;VS16;PR;PD0,0;VS3;PR;PD0,130,-25,0,-69,0,-81,20,-44,0,-82,-40,-75,0,-124,-10,0,-100;VS16;PR;"
    "PD0,0;VS3;VS16;PR;PD500,0;VS3;PR;PD0,150,-25,0,-69,0,-81,20,-44,0,-82,-40,-75,0,-124,-30,0,-100;VS16;PR;"
    "PD0,0;VS3;";
// The single key in the same frame, cutter 2, step 0.75. The flank from its
// fourth cut to its fifth (47 degrees) takes the cutter R * tan(phi / 2)
// past the corner above it, not s_c.
inline constexpr char kSinglePath[] =
    "PA;PU1500,599;PD;VS16;PR;PD0,0;VS3;PR;PD0,0,0,-100,80,13,64,0,67,-50,25,0,60,25,88,0,67,-50,12,0,70,75,"
    "91,0,64,-38,37,0,55,0;VS16;PR;PD0,125;VS3;VS16;PR;PD-780,0;VS3;PR;PD0,0,0,-100,80,-25,64,0,67,-50,25,0,"
    "60,25,88,0,67,-50,12,0,70,75,91,0,64,-37,37,0,55,0;VS16;PR;PD0,162;VS3;VS16;PR;PD-780,0;VS3;PR;PD0,0,0,"
    "-100,80,-25,64,0,67,-50,25,0,60,25,88,0,67,-50,12,0,70,75,91,0,64,-37,37,0,55,0;VS16;PR;PD0,162;VS3;";

inline constexpr char kEnd[] = "PU;!VO;!BP1;\r\n";

} // namespace vm::test
