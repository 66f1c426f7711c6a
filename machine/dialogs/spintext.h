#pragma once
// Lengths typed into the edits beside the spin arrows: millimetres as text,
// read by their leading number in the C locale.

#include <QString>

namespace vm {

// The text, blanks trimmed and a decimal comma made a point, cut to its
// leading run of the characters "-0123456789.".
QString CutToNumberChars(const QString& text);

// The cut text's number plus step, written with format (a printf format for
// one double, such as "%.2f") followed by "mm". With a floor, the result is
// never below it.
QString StepMillimetres(const QString& text, double step, const char* format);
QString StepMillimetres(const QString& text, double step, const char* format, double floor);

} // namespace vm
