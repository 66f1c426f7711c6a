#pragma once
// Lengths the operator types for the machine. The machine gets whole numbers
// of its steps, carried as signed 32-bit numbers in its commands, so each
// kind of length has the range those can hold. A typed text is read in full:
// a decimal comma is the point the operator meant, "mm" may follow, and
// anything else (an exponent, a second number, other letters) is no number.

#include <QString>
#include <QStringView>
#include <optional>

namespace vm {

// How the machine counts a length: steps per millimetre, and whether the
// length can be negative at all.
struct MachineQuantity {
    int stepsPerMm;
    bool negativeAllowed;
};

namespace quantity {
// The machine's stored parameters, in 0.01 mm: sizes (cutter and probe
// diameters, nose length) and clamp origins.
inline constexpr MachineQuantity ParameterSize{100, false};
inline constexpr MachineQuantity ParameterOrigin{100, true};
// Across the blade (X and Y): positions, and sizes such as the cutter
// diameter, the side step and the tip opening.
inline constexpr MachineQuantity Position{50, true};
inline constexpr MachineQuantity Size{50, false};
// In depth: corrections, and sizes such as the cutting depth and a clamp height.
inline constexpr MachineQuantity DepthCorrection{200, true};
inline constexpr MachineQuantity Depth{200, false};
} // namespace quantity

// Millimetres from low to high, both included.
struct LengthRange {
    double low = 0;
    double high = 0;
    bool Contains(double mm) const { return mm >= low && mm <= high; }
    // The range of what is typed when the machine gets the typed value plus offset.
    LengthRange Less(double offset) const { return {low - offset, high - offset}; }
};
// What the machine can be sent of a quantity, to 0.01 mm.
LengthRange MachineRange(MachineQuantity q);

// What a length the operator types for the machine can mean on it (mm):
// far narrower than what the commands can carry, so that a slip ("29" for
// a correction of 0.29, "40000000") is refused in words a locksmith reads.
namespace reach {
// A clamp stop or the key centre line corrected against its factory position.
inline constexpr LengthRange OriginCorrection{-10.0, 10.0};
// Along the machine's X travel, and across it (Y and Z), from its zero.
inline constexpr LengthRange AlongX{-150.0, 150.0};
inline constexpr LengthRange Across{-50.0, 50.0};
// The Y offset of the auxiliary clamp V1.
inline constexpr LengthRange AuxClampOffset{-20.0, 20.0};
// The correction of the cut depth of laser keys on the top clamp.
inline constexpr LengthRange DepthCorrection{-5.0, 5.0};
// The height of a clamp's key seat above the machine's Z zero.
inline constexpr LengthRange ClampHeight{0.0, 50.0};
} // namespace reach

// The whole text as millimetres: blanks, an optional sign, digits with at
// most one decimal point or comma (digits on at least one side), and an
// optional "mm" in any case. Nothing when the text is anything else.
std::optional<double> ParseMillimetres(QStringView text);
// A plain number as typed: digits with at most one decimal point or comma
// (digits on at least one side), blanks around; no sign, unit or exponent.
std::optional<double> ParseDecimal(QStringView text);
// The text as it is kept: blanks trimmed, a decimal comma made a point.
QString NormalisedLength(const QString& text);

struct TypedLength {
    enum Status { Ok, NotANumber, OutOfRange };
    Status status = NotANumber;
    double mm = 0;
    QString text; // normalised
};
TypedLength ReadTypedLength(const QString& text, const LengthRange& range);

// "Enter a number." and "Enter a number from 0 to 21474836.47 mm."
QString NotANumberMessage();
QString RangeMessage(const LengthRange& range);
// The message for a length that cannot be taken; empty for one that can.
QString RefusalMessage(const TypedLength& length, const LengthRange& range);

// A length the profile gives a job (mm: the number the job takes from the
// setting's text), checked as the operator's typed length of that setting is:
// the message naming the setting when it lies outside the range, empty when
// it does not.
QString SettingLengthRefusal(const QString& setting, const QString& text, double mm, const LengthRange& range);

// Millimetres to 0.01 mm without an exponent and without trailing zeros:
// "12.2", "0", "-42949672.94".
QString MillimetreNumber(double mm);

} // namespace vm
