#include "machine/dialogs/spintext.h"

#include "machine/link/machinelength.h"
#include "platform/cnumber.h"

#include <cmath>

namespace vm {
namespace {

QString Millimetres(double value, const char* format)
{
    // A step back to zero can land a hair below it; never show "-0.00".
    if (std::fabs(value) < 1e-9)
        value = 0.0;
    return CFormat(format, value) + QStringLiteral("mm");
}

} // namespace

QString CutToNumberChars(const QString& text)
{
    // A decimal comma is the point the operator meant.
    const QString t = NormalisedLength(text);
    qsizetype n = 0;
    while (n < t.size() && QStringView(u"-0123456789.").contains(t[n]))
        ++n;
    return t.left(n);
}

QString StepMillimetres(const QString& text, double step, const char* format)
{
    return Millimetres(CAtof(CutToNumberChars(text)) + step, format);
}

QString StepMillimetres(const QString& text, double step, const char* format, double floor)
{
    return Millimetres(std::max(floor, CAtof(CutToNumberChars(text)) + step), format);
}

} // namespace vm
