#pragma once
// The editor shows lengths as whole numbers of 0.01 mm and tubular angles as
// whole numbers of 0.1 degree.

namespace vm {

// value × scale to the nearest whole number, halves away from zero (so a
// negative depth shows its own hundredths too); NaN and out-of-range values
// saturate.
int ToEditorUnits(double value, double scale);
inline int ToHundredths(double mm) { return ToEditorUnits(mm, 100.0); }
inline int ToTenths(double degrees) { return ToEditorUnits(degrees, 10.0); }
inline double FromHundredths(double value) { return value / 100.0; }
inline double FromTenths(double value) { return value / 10.0; }

} // namespace vm
