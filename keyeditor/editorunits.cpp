/*
 * Scales, rounds halves away from zero, then saturates to int.
 */
#include "keyeditor/editorunits.h"

#include "platform/cnumber.h"

#include <cmath>

namespace vm {

int ToEditorUnits(double value, double scale) { return SaturateToInt(std::round(value * scale)); }

} // namespace vm
