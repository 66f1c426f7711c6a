/*
 * Validates a machine text by splitting it at each ";" and checking every command in turn,
 * stopping at the first one that fails. Plain commands are matched by their leading name against a
 * table of field counts, and each field is parsed as a 32-bit integer or, at one listed position,
 * as a "%g" decimal. "!SB" goes to a Fields reader that takes the comma-separated fields in order,
 * where counts read earlier (cuts, rows, pins, depths) decide how many later fields follow, and
 * only the first error it meets is kept. "!ST" takes a free program name instead of fields.
 */
#include "tests/support/machinetext.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace vm::test {
namespace {

// Digits from `at` on; returns how many.
qsizetype Digits(QStringView field, qsizetype at)
{
    qsizetype n = 0;
    while (at + n < field.size() && field.at(at + n) >= u'0' && field.at(at + n) <= u'9')
        ++n;
    return n;
}

std::optional<long long> Integer(QStringView field)
{
    // A leading "-" is skipped for the digit count but stays in the field; e.g. "-12" gives sign 1
    // and digits 2, which together match its size 3.
    const qsizetype sign = field.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = Digits(field, sign);
    // At most ten digits keeps the value inside long long for toLongLong, and the field must be
    // only sign and digits, so "+5", " 5" and "" fail; "4294967295" passes this test but fails the
    // int range check below.
    if (digits < 1 || digits > 10 || sign + digits != field.size())
        return std::nullopt;
    const long long v = field.toLongLong();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return v;
}

// What "%g" writes for a finite number within the 32-bit range.
bool Decimal(QStringView field)
{
    qsizetype at = field.startsWith(u'-') ? 1 : 0;
    qsizetype n = Digits(field, at);
    if (n == 0)
        return false;
    at += n;
    if (at < field.size() && field.at(at) == u'.') {
        n = Digits(field, at + 1);
        if (n == 0)
            return false;
        at += 1 + n;
    }
    // An exponent is taken only with an explicit sign, as "%g" writes it ("1e+06"); "1e6" leaves
    // at short of the end and fails below.
    if (at + 1 < field.size() && field.at(at) == u'e' && (field.at(at + 1) == u'-' || field.at(at + 1) == u'+')) {
        n = Digits(field, at + 2);
        if (n == 0)
            return false;
        at += 2 + n;
    }
    if (at != field.size())
        return false;
    const double v = field.toDouble();
    // The syntax alone does not bound the value: "1e+10" is well formed but exceeds int's maximum.
    return std::isfinite(v) && std::abs(v) <= std::numeric_limits<int>::max();
}

// A label field: the label's character, or the depth's number for a depth
// without a label the command can carry.
bool Label(QStringView field)
{
    if (Integer(field))
        return true;
    // Otherwise exactly one character, or a surrogate pair for one outside the basic plane; ";"
    // ends a command and "," splits fields, so neither can stand in a label.
    if (field.size() != 1 && !(field.size() == 2 && field.at(0).isHighSurrogate() && field.at(1).isLowSurrogate()))
        return false;
    const QChar ch = field.at(0);
    return ch.isPrint() && !ch.isSpace() && ch != u';' && ch != u',' && ch != u'!';
}

// Reads the fields of "!SB" in order, each checked as it is taken.
class Fields {
public:
    // The fields are views into params, so the text params views must outlive this reader.
    explicit Fields(QStringView params) : m_fields(params.split(u',')) {}

    std::optional<long long> Int(const char* what, long long low = std::numeric_limits<int>::min(),
                                 long long high = std::numeric_limits<int>::max())
    {
        if (!Next(what))
            return std::nullopt;
        const std::optional<long long> v = Integer(m_fields.at(m_at - 1));
        if (!v || *v < low || *v > high) {
            Fail(what, "is no integer in range");
            return std::nullopt;
        }
        return v;
    }
    bool Ints(const char* what, long long n)
    {
        for (long long i = 0; i < n; ++i)
            if (!Int(what))
                return false;
        return true;
    }
    bool Decimals(const char* what, long long n)
    {
        for (long long i = 0; i < n; ++i) {
            if (!Next(what))
                return false;
            if (!Decimal(m_fields.at(m_at - 1))) {
                Fail(what, "is no finite decimal");
                return false;
            }
        }
        return true;
    }
    bool Labels(long long n)
    {
        for (long long i = 0; i < n; ++i) {
            if (!Next("label"))
                return false;
            if (!Label(m_fields.at(m_at - 1))) {
                Fail("label", "is no label the command can carry");
                return false;
            }
        }
        return true;
    }
    qsizetype Left() const { return m_fields.size() - m_at; }
    // Leftover fields are reported only when nothing failed earlier; returns whether the whole key
    // data was good.
    bool AtEnd(const char* layout)
    {
        if (m_at != m_fields.size() && m_error.isEmpty())
            m_error = QStringLiteral("%1 fields after the %2 layout").arg(Left()).arg(QLatin1String(layout));
        return m_error.isEmpty();
    }
    const QString& Error() const { return m_error; }

private:
    // Advances even after an earlier failure, so callers can go on taking fields without checking
    // each result, and only the first message is kept.
    bool Next(const char* what)
    {
        if (m_at >= m_fields.size()) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("no field left for %1").arg(QLatin1String(what));
            return false;
        }
        ++m_at;
        return true;
    }
    // m_at is already past the failing field, so m_at is its 1-based number and m_at - 1 its
    // index.
    void Fail(const char* what, const char* why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("field %1 (%2) \"%3\" %4")
                          .arg(m_at)
                          .arg(QLatin1String(what), m_fields.at(m_at - 1).toString(), QLatin1String(why));
    }

    QList<QStringView> m_fields;
    qsizetype m_at = 0;
    QString m_error;
};

// Upper bound on every count field, which also bounds how many fields the counts can demand.
constexpr long long kMaxCount = 20;

QString CheckFlatKeyData(Fields& f, long long type)
{
    const std::optional<long long> side = f.Int("side mode");
    f.Ints("width, thickness, second value, start, cutting depth", 5);
    const std::optional<long long> cuts = f.Int("cut count", 0, kMaxCount);
    // Reading stops early only where a failed count would leave the number of later fields
    // unknown; other failures are recorded and reading goes on.
    if (!side || !cuts)
        return f.Error();
    // Side mode 3 gives two entries per cut: side 3 with 4 cuts expects 2*2*4 = 16 position or
    // width fields and 8 bitting decimals, any other side mode 8 and 4.
    const long long perSide = *side == 3 ? 2 : 1;
    f.Ints("position or width", 2 * perSide * *cuts);
    const std::optional<long long> depths = f.Int("depth count", 0, kMaxCount);
    if (!depths)
        return f.Error();
    f.Ints("depth", *depths);
    f.Int("mode");
    f.Decimals("bitting", perSide * *cuts);
    f.Ints("tip opening, groove", 2);
    f.Labels(*depths);
    f.Decimals("valet depth", 1);
    (void)type;
    f.AtEnd("flat key");
    return f.Error();
}

QString CheckDimpleKeyData(Fields& f)
{
    // The layout must be exactly 10, and for this type the alignment comes after it.
    f.Int("layout", 10, 10);
    f.Int("alignment");
    const std::optional<long long> rows = f.Int("row count", 0, 5);
    f.Ints("width, thickness", 2);
    f.Ints("reserved", 3);
    if (!rows)
        return f.Error();
    // Total dimples of all rows, which sets the bitting count; e.g. rows of 3 and 4 dimples want 7
    // bitting decimals.
    long long dimples = 0;
    for (long long r = 0; r < *rows; ++r) {
        f.Int("row y");
        const std::optional<long long> n = f.Int("dimple count", 0, kMaxCount);
        if (!n)
            return f.Error();
        dimples += *n;
        f.Ints("dimple", 3 * *n);
        const std::optional<long long> m = f.Int("row depth count", 0, kMaxCount);
        if (!m)
            return f.Error();
        f.Ints("row depth and label code", 2 * *m);
    }
    f.Int("mode");
    // Bitting is optional: with nothing after the mode it is skipped, but once present all of it
    // must be there.
    if (f.Left() > 0)
        f.Decimals("bitting", dimples);
    f.AtEnd("dimple key");
    return f.Error();
}

QString CheckTubularKeyData(Fields& f)
{
    f.Int("layout", 10, 10);
    f.Ints("width, thickness, cutting depth", 3);
    const std::optional<long long> pins = f.Int("pin count", 0, kMaxCount);
    if (!pins)
        return f.Error();
    f.Ints("pin position", *pins);
    const std::optional<long long> depths = f.Int("depth count", 0, kMaxCount);
    if (!depths)
        return f.Error();
    f.Ints("depth and label code", 2 * *depths);
    // As for dimple keys, bitting may be left out entirely, else one decimal per pin.
    if (f.Left() > 0)
        f.Decimals("bitting", *pins);
    f.AtEnd("tubular key");
    return f.Error();
}

QString CheckKeyData(QStringView params)
{
    Fields f(params);
    const std::optional<long long> type = f.Int("type");
    if (!type)
        return f.Error();
    // Types 6 and 8 have their own layouts starting right after the type; every other type reads
    // an alignment and then the flat layout.
    if (*type == 6)
        return CheckDimpleKeyData(f);
    if (*type == 8)
        return CheckTubularKeyData(f);
    f.Int("alignment");
    return CheckFlatKeyData(f, *type);
}

// How many fields a command takes and of which kind; -1: any even number.
struct Form {
    // A minFields of -1 marks coordinate pairs: any even count, with maxFields unused.
    int minFields;
    int maxFields;
    int decimalField; // the one field written with "%g", or -1
};

const std::map<QString, Form>& Forms()
{
    // E.g. AA takes exactly three fields with the third (index 2) a decimal, and !MH one to four
    // with the second a decimal.
    static const std::map<QString, Form> forms = {
        // Plotter commands.
        {"IN", {0, 0, -1}},
        {"PA", {-1, -1, -1}},
        {"PR", {-1, -1, -1}},
        {"PU", {-1, -1, -1}},
        {"PD", {-1, -1, -1}},
        {"CI", {1, 1, -1}},
        {"AA", {3, 3, 2}},
        {"VS", {1, 1, -1}},
        // The machine's own.
        {"!BP", {1, 1, -1}},
        {"!DE", {0, 0, -1}},
        {"!DL", {1, 1, -1}},
        {"!MH", {1, 4, 1}},
        {"!PZ", {1, 1, -1}},
        {"!QS", {0, 0, -1}},
        {"!RV", {0, 0, -1}},
        {"!SR", {1, 1, -1}},
        {"!SS", {11, 11, -1}},
        {"!VE", {1, 1, -1}},
        {"!VO", {0, 0, -1}},
        {"!VZ", {1, 1, -1}},
        {"!WT", {1, 1, -1}},
        {"!XY", {1, 1, -1}},
        {"!ZC", {1, 1, -1}},
        {"!ZR", {1, 1, -1}},
    };
    return forms;
}

QString CheckCommand(QStringView command)
{
    // Key data has no separator after its name: "!SB6,..." hands "6,..." to the reader.
    if (command.startsWith(u"!SB"))
        return CheckKeyData(command.mid(3));
    if (command.startsWith(u"!ST ")) {
        const QStringView name = command.mid(4);
        // "!ST job." passes while "!ST job" and "!ST " fail; "!ST" without the space falls through
        // to the table and is reported as unknown.
        if (name.isEmpty() || !name.endsWith(u'.'))
            return QStringLiteral("a program name must end in \".\"");
        for (const QChar ch : name)
            if (ch == u'!' || ch.category() == QChar::Other_Control || ch.isSurrogate())
                return QStringLiteral("a program name holds U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        return {};
    }
    // The name is an optional "!" plus the uppercase letters after it, the rest is parameters;
    // e.g. "PA10,-20" gives "PA" and "10,-20".
    qsizetype letters = command.startsWith(u'!') ? 1 : 0;
    while (letters < command.size() && command.at(letters) >= u'A' && command.at(letters) <= u'Z')
        ++letters;
    const QString name = command.first(letters).toString();
    const auto form = Forms().find(name);
    if (form == Forms().end())
        return QStringLiteral("no command \"%1\"").arg(name);
    const QStringView params = command.mid(letters);
    QList<QStringView> fields;
    // Splitting an empty view would give one empty field, so no parameters means zero fields, as
    // IN and !DE need.
    if (!params.isEmpty())
        fields = params.split(u',');
    const int n = static_cast<int>(fields.size());
    if (form->second.minFields < 0) {
        // Coordinate pairs; an open relative polyline was closed with ";".
        if (n % 2 != 0)
            return QStringLiteral("%1 with an odd number of coordinates").arg(name);
    } else if (n < form->second.minFields || n > form->second.maxFields) {
        return QStringLiteral("%1 with %2 fields").arg(name).arg(n);
    }
    for (int i = 0; i < n; ++i) {
        const bool ok = i == form->second.decimalField ? Decimal(fields.at(i)) : Integer(fields.at(i)).has_value();
        if (!ok)
            return QStringLiteral("%1 field %2 \"%3\" is no number in range").arg(name).arg(i + 1).arg(fields.at(i));
    }
    return {};
}

} // namespace

QString CheckMachineText(const QString& text)
{
    // The text is taken one command at a time up to each ";"; index counts commands only, not the
    // skipped line ends, and empty text is well formed.
    qsizetype start = 0;
    int index = 0;
    while (start < text.size()) {
        // A line end may follow a command.
        if (text.at(start) == u'\r' || text.at(start) == u'\n') {
            ++start;
            continue;
        }
        // Every command must be closed by ";", so trailing text without one fails, quoted up to 40
        // characters.
        const qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            return QStringLiteral("text after the last command: \"%1\"").arg(text.mid(start, 40));
        const QStringView command = QStringView(text).sliced(start, end - start);
        if (const QString error = CheckCommand(command); !error.isEmpty())
            return QStringLiteral("command %1 \"%2\": %3").arg(index).arg(command.left(60)).arg(error);
        ++index;
        start = end + 1;
    }
    return {};
}

} // namespace vm::test
