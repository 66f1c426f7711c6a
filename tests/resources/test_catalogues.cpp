// The language catalogues against the programs' texts: every text of each
// base set has a translation in every other language, no line is stale or
// left untranslated, fixed texts stay as they are, placeholders survive, and
// each language uses the words of its glossary.
#include "resources/desktop/desktop.h"
#include "resources/handheld/handheld.h"
#include "resources/languages/catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using vm::TextKey;
using vm::res::Catalogue;
using vm::res::CatalogueEntry;

// The catalogues' folder; VM_CATALOGUES names another (a translator's copy).
const QString kFolder = qEnvironmentVariable("VM_CATALOGUES", QStringLiteral(VM_LANGUAGE_FOLDER));
// The build's own language code, which each build writes itself.
constexpr int kOwnLanguage = 249;

struct BaseSet {
    const char* name;
    const vm::ResourceSet& (*set)();
    const char* language; // the set's own
};
constexpr BaseSet kSets[] = {{"desktop", &vm::res::Desktop, "cn"}, {"handheld", &vm::res::Handheld, "en"}};

// The trade's words every glossary fixes.
const QStringList kTerms = {QStringLiteral("key blank"), QStringLiteral("bitting"), QStringLiteral("cut depth"),
                            QStringLiteral("clamp"),     QStringLiteral("stop"),    QStringLiteral("cutter"),
                            QStringLiteral("dimple"),    QStringLiteral("decoding")};

// A text the base program shows in another language than its own: Korean
// anywhere, or a text without a letter of the language (the English strings,
// dialog texts and menus of the Chinese set, the class library's own status
// line among them).
bool NeedsOwnTranslation(const BaseSet& base, const TextKey&, const QString& text)
{
    static const QRegularExpression hangul(QStringLiteral("[\\x{ac00}-\\x{d7af}]"));
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    if (text.contains(hangul))
        return true;
    if (QLatin1String(base.language) == QLatin1String("cn"))
        return !text.contains(han);
    return text.contains(han);
}

std::vector<std::string> Languages()
{
    std::vector<std::string> codes;
    for (const QString& code : QString::fromLatin1(VM_LANGUAGES).split(u';'))
        codes.push_back(code.toStdString());
    return codes;
}

Catalogue Read(const QString& file)
{
    const std::optional<Catalogue> c = vm::res::ReadCatalogue(kFolder + file);
    EXPECT_TRUE(c.has_value()) << file.toStdString();
    return c.value_or(Catalogue{});
}

// The texts kept as they stand in every language (machine texts, file and
// program names, codes the programs read back), each with its line.
const std::map<QString, int>& Fixed()
{
    static const std::map<QString, int> fixed = [] {
        std::map<QString, int> out;
        QFile file(kFolder + QStringLiteral("fixed.tsv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            // A third column "code" marks a text of the sources (see
            // scripts/check-literals.py), not of the tables.
            if (!lines[i].isEmpty() && !lines[i].startsWith(u'#') && lines[i].section(u'\t', 2, 2) != u"code")
                out.emplace(vm::res::UnescapeText(lines[i].section(u'\t', 0, 0)), int(i + 1));
        return out;
    }();
    return fixed;
}

// The texts of a base set a translator translates.
std::map<TextKey, QString> Translatable(const BaseSet& base)
{
    std::map<TextKey, QString> texts;
    vm::ForEachText(base.set(), [&](const TextKey& key, const char* text) {
        const QString s = QString::fromUtf8(text);
        if (std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); })
            && !Fixed().contains(s) && !(key.kind == vm::TextKind::String && key.resource == kOwnLanguage))
            texts.emplace(key, s);
    });
    return texts;
}

QStringList Placeholders(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("%(?:\\d+|[-+ #0]*\\d*(?:\\.\\d+)?(?:l|ll|h)?[sdiufgexXc%])"));
    QStringList found;
    for (auto it = form.globalMatch(text); it.hasNext();)
        found.push_back(it.next().captured());
    found.sort();
    return found;
}

// The English of a base text: the base text itself in a set whose language
// is English, else the English catalogue's translation (empty where it has
// none yet).
QString EnglishOf(const BaseSet& base, const TextKey& key, const QString& text)
{
    if (QLatin1String(base.language) == QLatin1String("en"))
        return text;
    static const Catalogue english = Read(QStringLiteral("en.tsv"));
    for (const CatalogueEntry& e : english.entries)
        if (e.set == QLatin1String(base.name) && e.key == key)
            return e.translation;
    return {};
}

std::string Join(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

class Catalogues : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST(CatalogueFiles, EveryFixedTextIsATextOfTheBaseSets)
{
    std::set<QString> texts;
    for (const BaseSet& base : kSets)
        vm::ForEachText(base.set(), [&](const TextKey&, const char* t) { texts.insert(QString::fromUtf8(t)); });
    QStringList stale;
    for (const auto& [text, line] : Fixed())
        if (!texts.contains(text))
            stale.push_back(QStringLiteral("fixed.tsv line %1: \"%2\" is no text").arg(line).arg(text));
    EXPECT_TRUE(stale.isEmpty()) << Join(stale);
}

TEST_P(Catalogues, EveryTextHasACurrentTranslationAndNothingElse)
{
    const QString code = QString::fromStdString(GetParam());
    const Catalogue catalogue = Read(code + QStringLiteral(".tsv"));
    ASSERT_TRUE(catalogue.errors.isEmpty()) << Join(catalogue.errors);

    for (const BaseSet& base : kSets) {
        SCOPED_TRACE(base.name);
        const QString set = QString::fromLatin1(base.name);
        std::map<TextKey, const CatalogueEntry*> lines;
        for (const CatalogueEntry& e : catalogue.entries)
            if (e.set == set)
                lines[e.key] = &e;
        const bool own = code == QLatin1String(base.language);
        // In the set's own language only the texts the set gives in another
        // language are translated.
        std::map<TextKey, QString> texts = Translatable(base);
        if (own)
            std::erase_if(texts, [&](const auto& t) { return !NeedsOwnTranslation(base, t.first, t.second); });
        const bool english = code == QLatin1String("en");
        // Each fault as the line to write, ready to be translated.
        QStringList missing, stale, untranslated, placeholders, unchanged, extra;
        for (const auto& [key, text] : texts) {
            const QString inEnglish = EnglishOf(base, key, text);
            const auto found = lines.find(key);
            if (found == lines.end()) {
                missing.push_back(vm::res::CatalogueLine(set, key, text, inEnglish, {}));
                continue;
            }
            const CatalogueEntry& e = *found->second;
            if (e.source != text || (!english && e.english != inEnglish))
                stale.push_back(QStringLiteral("line %1 now: ").arg(e.line)
                                + vm::res::CatalogueLine(set, key, text, english ? e.translation : inEnglish,
                                                         e.translation));
            else if (english && e.english != e.translation)
                stale.push_back(QStringLiteral("line %1: its English is its translation").arg(e.line));
            else if (e.translation.isEmpty())
                untranslated.push_back(QStringLiteral("line %1").arg(e.line));
            else if (Placeholders(e.translation) != Placeholders(text))
                placeholders.push_back(QStringLiteral("line %1").arg(e.line));
            else if ((e.translation == text || (!english && !own && e.translation == inEnglish)) && !e.KeptAsItIs())
                unchanged.push_back(QStringLiteral("line %1: \"%2\"").arg(e.line).arg(e.translation));
        }
        for (const auto& [key, e] : lines)
            if (!texts.contains(key))
                extra.push_back(QStringLiteral("line %1: no such text, or one kept as it is").arg(e->line));
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no line:\n" << Join(missing);
        EXPECT_TRUE(stale.isEmpty()) << stale.size() << " lines translate an older text:\n" << Join(stale);
        EXPECT_TRUE(untranslated.isEmpty()) << "untranslated: " << Join(untranslated);
        EXPECT_TRUE(placeholders.isEmpty()) << "placeholders differ: " << Join(placeholders);
        EXPECT_TRUE(unchanged.isEmpty())
            << unchanged.size() << " lines keep the base or English text (note \"fixed\" where that is right):\n"
            << Join(unchanged);
        EXPECT_TRUE(extra.isEmpty()) << Join(extra);
    }
}

TEST_P(Catalogues, TheGlossaryIsCompleteAndUsedInEveryTranslation)
{
    const QString code = QString::fromStdString(GetParam());
    const Catalogue catalogue = Read(code + QStringLiteral(".tsv"));
    QStringList names, faults;
    for (const vm::res::GlossaryTerm& term : catalogue.glossary) {
        names.push_back(term.name);
        ASSERT_FALSE(term.sources.isEmpty() || term.forms.isEmpty()) << "line " << term.line;
        for (const CatalogueEntry& e : catalogue.entries) {
            const bool named = std::any_of(term.sources.begin(), term.sources.end(), [&](const QString& word) {
                return e.source.contains(word, Qt::CaseInsensitive);
            });
            const bool used = std::any_of(term.forms.begin(), term.forms.end(), [&](const QString& word) {
                return e.translation.contains(word, Qt::CaseInsensitive);
            });
            if (named && !used && !e.Omits(term.name))
                faults.push_back(QStringLiteral("line %1 does not say \"%2\" for %3")
                                     .arg(e.line)
                                     .arg(term.forms.join(QStringLiteral("\" or \"")), term.name));
        }
    }
    names.sort();
    QStringList expected = kTerms;
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(faults.isEmpty()) << Join(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Catalogues, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
