#pragma once
// How a key is clamped and where the clamp stops are: the rules behind the
// clamping instruction and the clamp origin setting.

#include <array>

namespace vm {

// Clamps and stops as the cut options number them.
enum Clamp : int { ClampTop = 0, ClampBottom = 1, ClampReverse = 2 };
// Stop 0 is the stop at the key shoulder, 1 to 4 the stops for the key tip.
constexpr int kStopCount = 5;

// The picture of the clamping instruction for a machine model, key type and
// alignment (0 shoulder, 1 tip), clamp and stop; 0 keeps the template's. The
// handheld knows the rules of the larger machines for model 2 only.
int ViseChangePicture(int model, int keyType, int alignment, int clamp, int stop, bool handheld = false);
// The handheld shows beside it which clamp holds the key, where the machine
// has a top and a bottom clamp: the clamp's picture, or 0 for none.
int ViseChangeClampPicture(int model, int keyType, int clamp, int stop);

// The string number of the clamping sentence; 0 keeps the template's.
int ViseChangeSentence(int stop, bool decoding);

// The factory positions (mm) of the five clamp stops and of the key centre
// line for a machine model; all 0 for a model the table does not know.
struct FactoryOrigins {
    std::array<double, kStopCount> x{};
    double y = 0.0;
};
FactoryOrigins FactoryOriginsOfModel(int model);

// Where the origin setting puts the X label for stop 1 to 5 (dialog units),
// or -1 when the controls stay where they are (models outside 0 to 3).
int OriginLabelX(int model, int stop);

} // namespace vm
