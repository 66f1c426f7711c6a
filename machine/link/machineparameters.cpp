/*
 * Reads, checks and writes the machine's stored parameters, each a whole number of 0.01 mm.
 * ReadMachineReply finds the "!RS" answer and accepts it only when it ends with ';' and holds
 * exactly kMachineParameterCount whole numbers; ParseMachineParameters reads more loosely, as atoi
 * would. MachineParameterToSave takes back either the unchanged shown text or a newly typed length
 * checked against the parameter's range. SaveMachineParametersCommand writes all values into one
 * "!SS" command.
 */
#include "machine/link/machineparameters.h"

#include "framework/messagetexts.h"
#include "platform/cnumber.h"

#include <QList>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vm {
namespace {

// The leading whole number of a field as atoi reads it, kept as text.
MachineParameterValue ReadField(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        negative = field[i++] == u'-';
    // Leading zeros are skipped so that the digit count reflects the size of the number: "-007"
    // keeps the digits "7" and the number "-7".
    while (i < field.size() && field[i] == u'0')
        ++i;
    QString digits;
    while (i < field.size() && field[i] >= u'0' && field[i] <= u'9')
        digits += field[i++];
    MachineParameterValue v;
    if (digits.isEmpty()) {
        v.number = QStringLiteral("0");
        v.hundredths = 0;
        return v;
    }
    v.number = negative ? u'-' + digits : digits;
    // Eleven digits cannot fit in 32 bits and ten may not: "2147483648" keeps its text but leaves
    // hundredths empty, and MachineParameterToSave then refuses it as out of range.
    if (digits.size() <= 10) {
        const long long n = negative ? -digits.toLongLong() : digits.toLongLong();
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            v.hundredths = static_cast<std::int32_t>(n);
    }
    return v;
}

} // namespace

std::vector<MachineParameterValue> ParseMachineParameters(const QString& reply)
{
    QStringView text(reply);
    // Any mix of leading '!', 'R' and 'S' is stripped, so "!RS12,-5;" and "RS12,-5" read alike;
    // fields beyond the parameter count are ignored.
    while (!text.isEmpty() && (text.front() == u'!' || text.front() == u'R' || text.front() == u'S'))
        text = text.mid(1);
    if (const qsizetype end = text.indexOf(u';'); end >= 0)
        text = text.left(end);
    std::vector<MachineParameterValue> values;
    for (QStringView field : text.split(u',')) {
        if (values.size() == kMachineParameterCount)
            break;
        values.push_back(ReadField(field));
    }
    return values;
}

MachineReply ReadMachineReply(const QString& reply)
{
    MachineReply r;
    const qsizetype start = reply.indexOf(QLatin1String("!RS"));
    if (start < 0)
        return r;
    const QStringView rest = QStringView(reply).mid(start + 3);
    const qsizetype end = rest.indexOf(u';');
    // Without a ';' every field up to the end is read, and the answer is then marked as cut off.
    const QList<QStringView> fields = (end < 0 ? rest : rest.left(end)).split(u',');
    r.count = int(fields.size());
    static const QRegularExpression wholeNumber(QStringLiteral("^[ \\t]*[+-]?[0-9]+[ \\t]*$"));
    for (QStringView field : fields) {
        // A field that is not a plain signed integer ends the read at once, with no values kept.
        if (!wholeNumber.match(field.toString()).hasMatch()) {
            r.values.clear();
            return r;
        }
        r.values.push_back(ReadField(field));
    }
    if (end < 0)
        r.problem = MachineReply::CutOff;
    else if (r.count != kMachineParameterCount)
        r.problem = MachineReply::WrongCount;
    else
        r.problem = MachineReply::Whole;
    if (r.problem != MachineReply::Whole)
        r.values.clear();
    return r;
}

QString MachineReplyRefusal(const MachineReply& reply, const QString& text)
{
    // The answer as it came, on one line and not too long to read.
    QString shown;
    // Unprintable characters such as CR and LF become spaces, which simplified then collapses.
    for (QChar c : text)
        shown += c.isPrint() ? c : u' ';
    shown = shown.simplified();
    if (shown.size() > 120)
        shown = shown.left(117) + QStringLiteral("...");
    switch (reply.problem) {
    case MachineReply::Whole: return {};
    case MachineReply::CutOff: return msg::Text(msg::kReplyCutOff).arg(shown);
    case MachineReply::WrongCount:
        return msg::Text(msg::kReplyValueCount).arg(reply.count).arg(kMachineParameterCount).arg(shown);
    case MachineReply::NotValues: break;
    }
    return msg::Text(msg::kReplyNotValues).arg(shown);
}

QString MachineParameterText(const MachineParameterValue& value)
{
    QString digits = value.number;
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    // Padding to three digits always leaves a whole part: "5" becomes "005" and is shown as
    // "0.05mm"; "-1250" is shown as "-12.5mm".
    while (digits.size() < 3)
        digits.prepend(u'0');
    QString whole = digits.left(digits.size() - 2);
    QString fraction = digits.right(2);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = whole;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return (negative ? QStringLiteral("-") : QString()) + text + QStringLiteral("mm");
}

// What each parameter can sensibly be on a machine of this size, in its
// order: the four diameters (car-key cutter, probe, dimple and tubular
// cutters), the nose length, the Y origins of clamps V1 and V2, then the X
// and Z origins of the Tibbe and of the LDV clamp. A slip such as "20.5" for
// a 2 mm cutter is refused, not sent.
LengthRange MachineParameterRange(int index)
{
    constexpr LengthRange kDiameter{0.5, 6.0};
    constexpr LengthRange kNoseLength{10.0, 100.0};
    constexpr LengthRange kAcross{-50.0, 50.0}; // Y and Z
    constexpr LengthRange kAlong{-150.0, 150.0}; // X
    constexpr LengthRange kRanges[kMachineParameterCount] = {
        kDiameter, kDiameter, kDiameter, kDiameter, kNoseLength, kAcross, kAcross, kAlong, kAcross, kAlong, kAcross};
    // An index outside the table gets the empty range from 0 to 0, which accepts only zero.
    if (index < 0 || index >= kMachineParameterCount)
        return {};
    return kRanges[index];
}

ParameterToSave MachineParameterToSave(int index, const QString& text, const MachineParameterValue* shown)
{
    const LengthRange range = MachineParameterRange(index);
    // An unchanged shown text is sent back as it was read, without the range check, so a stored
    // value outside the range is kept; only a value too large for 32 bits is refused.
    if (shown && text == MachineParameterText(*shown)) {
        if (shown->hundredths)
            return {TypedLength::Ok, *shown->hundredths};
        return {TypedLength::OutOfRange, 0};
    }
    const TypedLength typed = ReadTypedLength(text, range);
    if (typed.status != TypedLength::Ok)
        return {typed.status, 0};
    const double v = typed.mm * 100.0;
    // Rounds half away from zero: 0.125 mm gives 12.5 and then 13 hundredths, and -0.125 mm gives
    // -13.
    return {TypedLength::Ok, SaturateToInt(std::trunc(v > 0 ? v + 0.5 : v - 0.5))};
}

bool MachineParameterIsZero(const QString& text, const MachineParameterValue* shown)
{
    if (shown && text == MachineParameterText(*shown))
        return false;
    // A blank field counts as zero here, although ReadTypedLength treats it as no number.
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> mm = ParseMillimetres(text);
    if (!mm)
        return false;
    const double v = *mm * 100.0;
    // Uses the same rounding as saving, so 0.004 mm counts as zero and 0.005 mm does not.
    return std::trunc(v > 0 ? v + 0.5 : v - 0.5) == 0.0;
}

QString SaveMachineParametersCommand(const MachineParameters& values)
{
    QString out = QStringLiteral("!SS");
    for (int v : values)
        out += CFormat("%d,", v);
    // The last comma becomes the closing ';': values starting 250, -30 give "!SS250,-30,…;",
    // followed by "!BP1;".
    out[out.size() - 1] = u';';
    return out + QStringLiteral("!BP1;");
}

} // namespace vm
