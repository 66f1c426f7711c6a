/*
 * Reads and checks the lengths typed for the machine and words the refusals. MachineRange derives
 * each quantity's bound from the signed 32-bit step count. ParseMillimetres and ParseDecimal match
 * the whole text, and MatchedNumber reads a decimal comma as a point before converting.
 * ReadTypedLength combines parsing, normalising and the range check; RefusalMessage and
 * SettingLengthRefusal turn the results into message texts.
 */
#include "machine/link/machinelength.h"

#include "framework/messagetexts.h"
#include "framework/outsidefile.h"
#include "platform/cnumber.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vm {

LengthRange MachineRange(MachineQuantity q)
{
    // In whole hundredths, so the bound is one the machine can really hold.
    const long long hundredths = std::numeric_limits<std::int32_t>::max() * 100LL / q.stepsPerMm;
    // The integer division truncates: at 200 steps per mm, 2147483647 * 100 / 200 gives 1073741823
    // hundredths, so the high bound is 10737418.23 mm.
    const double high = double(hundredths) / 100.0;
    return {q.negativeAllowed ? -high : 0.0, high};
}

namespace {

// The number the pattern's first group holds, a decimal comma read as a point.
std::optional<double> MatchedNumber(const QRegularExpression& pattern, QStringView text)
{
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1);
    digits.replace(u',', u'.');
    const double v = CAtof(digits);
    // A conversion that yields infinity or NaN counts as no number at all.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> ParseMillimetres(QStringView text)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+))[ \\t]*(?:mm)?[ \\t]*$"),
        QRegularExpression::CaseInsensitiveOption);
    return MatchedNumber(number, text);
}

std::optional<double> ParseDecimal(QStringView text)
{
    static const QRegularExpression number(QStringLiteral("^[ \\t]*([0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)[ \\t]*$"));
    return MatchedNumber(number, text);
}

QString NormalisedLength(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    return t;
}

TypedLength ReadTypedLength(const QString& text, const LengthRange& range)
{
    TypedLength out;
    const std::optional<double> mm = ParseMillimetres(text);
    if (!mm)
        return out;
    out.mm = *mm;
    out.text = NormalisedLength(text);
    // The normalised text is kept even when the length is out of range, so the caller can still
    // show what was typed.
    out.status = range.Contains(*mm) ? TypedLength::Ok : TypedLength::OutOfRange;
    return out;
}

QString NotANumberMessage() { return msg::Text(msg::kEnterNumber); }

QString RangeMessage(const LengthRange& range)
{
    return msg::Text(msg::kLengthRange).arg(MillimetreNumber(range.low), MillimetreNumber(range.high));
}

QString RefusalMessage(const TypedLength& length, const LengthRange& range)
{
    switch (length.status) {
    case TypedLength::Ok: return {};
    case TypedLength::NotANumber: return NotANumberMessage();
    case TypedLength::OutOfRange: return RangeMessage(range);
    }
    return {};
}

QString SettingLengthRefusal(const QString& setting, const QString& text, double mm, const LengthRange& range)
{
    // A NaN fails isfinite, so a setting that gave no number is refused just like one outside the
    // range.
    if (std::isfinite(mm) && range.Contains(mm))
        return {};
    return msg::Text(msg::kSettingNotALength).arg(setting, text, RangeMessage(range));
}

QString MillimetreNumber(double mm)
{
    // Example: -0.004 formats as "-0.00", is trimmed to "-0" and is shown as "0"; 12.20 becomes
    // "12.2".
    QString t = CFormat("%.2f", mm);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

} // namespace vm
