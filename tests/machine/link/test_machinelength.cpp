// Lengths typed for the machine: what is a number, and what the machine's
// signed 32-bit step counts can carry.
#include "machine/link/machinelength.h"
#include "machine/link/machinesettings.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(MachineLength, TheWholeTextIsTheNumber)
{
    // Accepted forms: an optional sign; digits with a '.' or ',' point, where one side of the
    // point may be empty but not both; an optional "mm" in any case, with or without a space
    // before it; and whitespace, tabs included, around the whole.
    const std::pair<const char*, double> numbers[] = {
        {"2,5mm", 2.5}, {"2.5 MM", 2.5}, {" -0.10 ", -0.1}, {"29.", 29.0}, {".5", 0.5}, {",5", 0.5},
        {"+2", 2.0},    {"0", 0.0},      {"-0", 0.0},       {"0.75 mm", 0.75}, {"\t12,20mm ", 12.2},
    };
    for (const auto& [text, mm] : numbers) {
        const std::optional<double> v = vm::ParseMillimetres(QString::fromUtf8(text));
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_DOUBLE_EQ(*v, mm) << text;
    }
    // Refused forms: exponents, digit grouping, a second separator, other units, trailing words,
    // inf and nan, hex, a full-width digit, inner spaces, a sign parted from its digits, and a
    // unit placed before the number.
    for (const char* text : {"", "mm", "-", ".", ",", "1e9", "1E-3", "2,5,0", "1,234.5", "1.2.3", "abc", "2.5cm",
                             "2.5 mm x", "inf", "nan", "0x10", "２", "2 5", "- 2", "mm2"})
        EXPECT_FALSE(vm::ParseMillimetres(QString::fromUtf8(text)).has_value()) << text;
}

TEST(MachineLength, TheRangeIsWhatTheStepCountsHold)
{
    struct Case {
        vm::MachineQuantity q;
        double low, high;
        const char* message;
    };
    // 2147483647 steps: at 100 per mm 21474836.47 mm, at 50 per mm
    // 42949672.94 mm, at 200 per mm 10737418.235 mm (10737418.23 whole).
    const Case cases[] = {
        {vm::quantity::ParameterSize, 0, 21474836.47, "Enter a number from 0 to 21474836.47 mm."},
        {vm::quantity::ParameterOrigin, -21474836.47, 21474836.47,
         "Enter a number from -21474836.47 to 21474836.47 mm."},
        {vm::quantity::Position, -42949672.94, 42949672.94, "Enter a number from -42949672.94 to 42949672.94 mm."},
        {vm::quantity::Size, 0, 42949672.94, "Enter a number from 0 to 42949672.94 mm."},
        {vm::quantity::Depth, 0, 10737418.23, "Enter a number from 0 to 10737418.23 mm."},
        {vm::quantity::DepthCorrection, -10737418.23, 10737418.23,
         "Enter a number from -10737418.23 to 10737418.23 mm."},
    };
    for (const Case& c : cases) {
        const vm::LengthRange r = vm::MachineRange(c.q);
        EXPECT_DOUBLE_EQ(r.low, c.low) << c.message;
        EXPECT_DOUBLE_EQ(r.high, c.high) << c.message;
        EXPECT_EQ(vm::RangeMessage(r), QString::fromLatin1(c.message));
        // The bound itself still fits in the machine's count; a hundredth more does not.
        const long long hundredths = std::llround(r.high * 100);
        const long long limit = std::numeric_limits<std::int32_t>::max() * 100LL;
        EXPECT_LE(hundredths * c.q.stepsPerMm, limit) << c.message;
        EXPECT_GT((hundredths + 1) * c.q.stepsPerMm, limit) << c.message;
    }
}

TEST(MachineLength, ATypedLengthIsTakenRefusedOrOutOfRange)
{
    const vm::LengthRange size = vm::MachineRange(vm::quantity::Size);
    struct Case {
        const char* text;
        vm::TypedLength::Status status;
        const char* kept;
        const char* refusal;
    };
    // " 2,5mm " is kept as "2.5mm": trimmed, with the comma turned into a point and the unit kept.
    // 42949672.95 is one hundredth over the Size bound, and -0.5 is below its 0.
    const Case cases[] = {
        {" 2,5mm ", vm::TypedLength::Ok, "2.5mm", ""},
        {"42949672.94", vm::TypedLength::Ok, "42949672.94", ""},
        {"42949672.95", vm::TypedLength::OutOfRange, "", "Enter a number from 0 to 42949672.94 mm."},
        {"-0.5mm", vm::TypedLength::OutOfRange, "", "Enter a number from 0 to 42949672.94 mm."},
        {"1e9", vm::TypedLength::NotANumber, "", "Enter a number."},
        {"2.5 inch", vm::TypedLength::NotANumber, "", "Enter a number."},
    };
    for (const Case& c : cases) {
        const vm::TypedLength t = vm::ReadTypedLength(QString::fromUtf8(c.text), size);
        EXPECT_EQ(t.status, c.status) << c.text;
        if (t.status == vm::TypedLength::Ok) {
            EXPECT_EQ(t.text, QString::fromLatin1(c.kept)) << c.text;
        }
        EXPECT_EQ(vm::RefusalMessage(t, size), QString::fromLatin1(c.refusal)) << c.text;
    }
    // A position offset by a factory value: the range of the correction moves.
    const vm::LengthRange correction = vm::MachineRange(vm::quantity::Position).Less(91.0);
    EXPECT_EQ(vm::RangeMessage(correction), "Enter a number from -42949763.94 to 42949581.94 mm.");
}

TEST(MachineLength, StoredLengthsReadADecimalCommaToo)
{
    // MillimetresOf is more lenient than ParseMillimetres: it accepts a trailing comma as in "7,",
    // and text it cannot read, such as "x", gives 0 rather than no value.
    const std::pair<const char*, double> cases[] = {
        {"2,5mm", 2.5}, {"2.0mm", 2.0}, {"0.75 mm", 0.75}, {"29.", 29.0}, {"-0,10", -0.1}, {"7,", 7.0}, {"x", 0.0}};
    for (const auto& [text, mm] : cases)
        EXPECT_DOUBLE_EQ(vm::MillimetresOf(QString::fromLatin1(text)), mm) << text;
}

} // namespace
