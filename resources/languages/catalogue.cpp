/*
 * Reads and writes language catalogue lines. ParseCatalogue splits the text into lines, skips
 * blanks and '#' comments, and turns term lines into glossary terms and other lines into entries
 * keyed through KeyFromColumns. For each bad line it records a fault with its line number instead
 * of stopping. CatalogueLine goes the other way through KeyColumns and EscapeText, writing the
 * seven-column form without a note; ItemOf and WithOccurrence handle the item's "#n" suffix.
 */
#include "resources/languages/catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

namespace vm::res {
namespace {

const QChar kTab = u'\t';

// Splits a glossary column at '|', trims each part, drops empty ones and unescapes the rest:
// "cutter | knife" gives two words, "|" alone gives none.
QStringList Alternatives(const QString& column)
{
    QStringList out;
    for (const QString& part : column.split(u'|'))
        if (const QString word = part.trimmed(); !word.isEmpty())
            out.push_back(UnescapeText(word));
    return out;
}

// "1142", "-1#2" (numbered) or "popup", "popup#3": the number (0 for a
// popup) and its occurrence.
std::optional<std::pair<int, int>> ItemOf(const QString& item, bool popups)
{
    static const QRegularExpression numbered(QStringLiteral("^(-?\\d+)(?:#(\\d+))?$"));
    static const QRegularExpression popup(QStringLiteral("^popup(?:#(\\d+))?$"));
    // Only menus accept popup items: in a dialog "popup" fails the numbered pattern, and a menu
    // item like "popupx" fails the popup pattern, both giving nothing.
    const bool isPopup = popups && item.startsWith(u"popup");
    const QRegularExpressionMatch m = (isPopup ? popup : numbered).match(item);
    if (!m.hasMatch())
        return std::nullopt;
    const int number = isPopup ? 0 : m.captured(1).toInt();
    const QString occurrence = m.captured(isPopup ? 1 : 2);
    const int n = occurrence.isEmpty() ? 1 : occurrence.toInt();
    // A missing "#n" means occurrence 1, and "#0" is refused. In menus number 0 stands for the
    // popup, so a numbered "0" or "0#2" is refused there, while dialogs accept control 0; "-1#2"
    // gives (-1, 2).
    if (n < 1 || (!isPopup && popups && number == 0))
        return std::nullopt;
    return std::make_pair(number, n);
}

QString WithOccurrence(const QString& item, int occurrence)
{
    return occurrence > 1 ? item + u'#' + QString::number(occurrence) : item;
}

} // namespace

bool CatalogueEntry::KeptAsItIs() const
{
    // "fixed" must stand at the note's start or after ';' or ',' and spaces, and end at the note's
    // end or a ';', ',' or ':'. So "loan word, fixed" matches and "prefixed" does not.
    static const QRegularExpression fixed(QStringLiteral("(^|[;,] *)fixed($|[;,:])"));
    return fixed.match(note).hasMatch();
}

bool CatalogueEntry::Omits(const QString& term) const
{
    // Only the first "without" in the note counts. Its names run to the next ';' or ':', are split
    // at commas and compared trimmed and exactly: "without cutter, clamp; fixed" omits cutter and
    // clamp.
    static const QRegularExpression without(QStringLiteral("without ([^,;:]+(?:, *[^,;:]+)*)"));
    const QRegularExpressionMatch m = without.match(note);
    if (!m.hasMatch())
        return false;
    for (const QString& name : m.captured(1).split(u','))
        if (name.trimmed() == term)
            return true;
    return false;
}

QString EscapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString UnescapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash as the last character, or before any character other than n, r, t or
        // backslash, is kept as written together with what follows, so a stray backslash survives.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case '\\': out += u'\\'; break;
        default: out += u'\\'; out += text[i];
        }
    }
    return out;
}

QStringList KeyColumns(const TextKey& key)
{
    const QString number = QString::number(key.resource);
    switch (key.kind) {
    case TextKind::String: return {QStringLiteral("string"), number, QString()};
    case TextKind::Caption: return {QStringLiteral("dialog"), number, QStringLiteral("caption")};
    case TextKind::Control:
        return {QStringLiteral("dialog"), number, WithOccurrence(QString::number(key.item), key.occurrence)};
    case TextKind::MenuItem:
        return {QStringLiteral("menu"), number,
                WithOccurrence(key.item == 0 ? QStringLiteral("popup") : QString::number(key.item), key.occurrence)};
    }
    return {};
}

std::optional<TextKey> KeyFromColumns(const QString& kind, const QString& number, const QString& item)
{
    bool ok = false;
    // The number column must be a whole integer: "131" passes, while "131a" or an empty column
    // fails.
    const int resource = number.toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (kind == u"string")
        return item.isEmpty() ? std::optional(TextKey{TextKind::String, resource, 0, 1}) : std::nullopt;
    if (kind == u"dialog") {
        if (item == u"caption")
            return TextKey{TextKind::Caption, resource, 0, 1};
        const auto parsed = ItemOf(item, false);
        if (!parsed)
            return std::nullopt;
        return TextKey{TextKind::Control, resource, parsed->first, parsed->second};
    }
    if (kind == u"menu") {
        const auto parsed = ItemOf(item, true);
        if (!parsed)
            return std::nullopt;
        return TextKey{TextKind::MenuItem, resource, parsed->first, parsed->second};
    }
    return std::nullopt;
}

QString CatalogueLine(const QString& set, const TextKey& key, const QString& source, const QString& english,
                      const QString& translation)
{
    QStringList columns{set};
    columns += KeyColumns(key);
    columns << EscapeText(source) << EscapeText(english) << EscapeText(translation);
    return columns.join(kTab);
}

Catalogue ParseCatalogue(const QString& text)
{
    Catalogue catalogue;
    // Maps each set and key to the line that first gave it, so a repeat is reported against that
    // line and dropped.
    std::map<std::pair<QString, TextKey>, int> seen;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int number = int(i + 1);
        // Only a '#' in the first column makes a comment; a line of spaces and tabs counts as
        // blank.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(kTab);
        const auto fault = [&](const QString& why) {
            catalogue.errors.push_back(QStringLiteral("line %1: %2").arg(number).arg(why));
        };
        // Split always yields at least one column, so c[0] exists. A term line needs exactly four
        // columns and a non-blank name.
        if (c[0] == u"term") {
            if (c.size() != 4 || c[1].trimmed().isEmpty()) {
                fault(QStringLiteral("a term has four columns: term, name, source words, translation"));
                continue;
            }
            catalogue.glossary.push_back({c[1].trimmed(), Alternatives(c[2]), Alternatives(c[3]), number});
            continue;
        }
        if (c.size() != 7 && c.size() != 8) {
            fault(QStringLiteral("%1 columns, not 7 or 8").arg(c.size()));
            continue;
        }
        const auto key = KeyFromColumns(c[1], c[2], c[3]);
        if (c[0].isEmpty() || !key) {
            fault(QStringLiteral("no set or no valid key"));
            continue;
        }
        if (const auto [it, added] = seen.emplace(std::make_pair(c[0], *key), number); !added) {
            fault(QStringLiteral("the same text as line %1").arg(it->second));
            continue;
        }
        // The note is kept raw for KeptAsItIs and Omits; the three texts are unescaped.
        catalogue.entries.push_back({c[0], *key, UnescapeText(c[4]), UnescapeText(c[5]), UnescapeText(c[6]),
                                     c.size() > 7 ? c[7] : QString(), number});
    }
    return catalogue;
}

std::optional<Catalogue> ReadCatalogue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An unopenable file gives nothing; a readable one always gives a catalogue, with its faults
    // listed in errors.
    return ParseCatalogue(QString::fromUtf8(file.readAll()));
}

} // namespace vm::res
