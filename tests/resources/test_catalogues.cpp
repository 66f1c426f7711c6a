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
            if (!lines[i].isEmpty() && !lines[i].startsWith(u'#'))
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
        if (code == QLatin1String(base.language)) {
            EXPECT_TRUE(lines.empty()) << "the set's own language needs no translation";
            continue;
        }
        const std::map<TextKey, QString> texts = Translatable(base);
        // Each fault as the line to write, ready to be translated.
        QStringList missing, stale, untranslated, placeholders, extra;
        for (const auto& [key, text] : texts) {
            const auto found = lines.find(key);
            if (found == lines.end()) {
                missing.push_back(vm::res::CatalogueLine(set, key, text, {}));
                continue;
            }
            const CatalogueEntry& e = *found->second;
            if (e.source != text)
                stale.push_back(QStringLiteral("line %1 now: ").arg(e.line)
                                + vm::res::CatalogueLine(set, key, text, e.translation));
            else if (e.translation.isEmpty())
                untranslated.push_back(QStringLiteral("line %1").arg(e.line));
            else if (Placeholders(e.translation) != Placeholders(text))
                placeholders.push_back(QStringLiteral("line %1").arg(e.line));
        }
        for (const auto& [key, e] : lines)
            if (!texts.contains(key))
                extra.push_back(QStringLiteral("line %1: no such text, or one kept as it is").arg(e->line));
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no line:\n" << Join(missing);
        EXPECT_TRUE(stale.isEmpty()) << stale.size() << " lines translate an older text:\n" << Join(stale);
        EXPECT_TRUE(untranslated.isEmpty()) << "untranslated: " << Join(untranslated);
        EXPECT_TRUE(placeholders.isEmpty()) << "placeholders differ: " << Join(placeholders);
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
