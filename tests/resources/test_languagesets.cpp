// The resource sets the language builds are linked with, against their
// catalogues: each carries its language's translation at every key, its own
// language code, and the base set's layout unchanged.
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "resources/handheld/handheld.h"
#include "resources/languages/catalogue.h"
#include "resources/languages/languagesets.h"
#include "resources/updater/updater.h"

#include <gtest/gtest.h>

#include <map>

namespace vm::res {
// The build's name in test output.
void PrintTo(const LanguageSet& language, std::ostream* out) { *out << language.set << "_" << language.code; }
} // namespace vm::res

namespace {

using vm::TextKey;

// Maps a build's set name to the base set it is laid over: "updater" and "desktop" to their own
// sets, and any other name, "handheld" included, to the handheld set.
const vm::ResourceSet& BaseOf(const char* set)
{
    if (QLatin1String(set) == QLatin1String("updater"))
        return vm::res::Updater();
    return QLatin1String(set) == QLatin1String("desktop") ? vm::res::Desktop() : vm::res::Handheld();
}

// Collects every text of a set by its key, decoded from UTF-8; emplace keeps the first text should
// ForEachText report a key twice.
std::map<TextKey, QString> Texts(const vm::ResourceSet& set)
{
    std::map<TextKey, QString> out;
    vm::ForEachText(set, [&](const TextKey& key, const char* text) { out.emplace(key, QString::fromUtf8(text)); });
    return out;
}

// Reads one string through the program's own loader by installing the set for the updater edition,
// inside an edition scope. The previously installed set is put back before returning, so each call
// leaves the installed resources as it found them.
QString StringOf(const vm::ResourceSet& set, int id)
{
    const vm::EditionScope edition(vm::Edition::Updater);
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Updater, &set);
    const QString text = vm::LoadString(id);
    vm::InstallResources(vm::Edition::Updater, old);
    return text;
}

class LanguageSets : public ::testing::TestWithParam<vm::res::LanguageSet> {};

} // namespace

TEST_P(LanguageSets, CarryTheirCatalogueAndCodeOverTheBaseLayout)
{
    const vm::res::LanguageSet& language = GetParam();
    const vm::ResourceSet& set = language.resources();
    const vm::ResourceSet& base = BaseOf(language.set);
    const std::optional<vm::res::Catalogue> catalogue =
        vm::res::ReadCatalogue(QStringLiteral(VM_LANGUAGE_FOLDER) + QLatin1String(language.code) + ".tsv");
    ASSERT_TRUE(catalogue);

    // Expected texts start from the base set's. Each catalogue entry for this set with a non-empty
    // translation overwrites its key, so an untranslated key keeps its base text, and entries for
    // other sets change nothing.
    std::map<TextKey, QString> expected = Texts(base);
    for (const vm::res::CatalogueEntry& e : catalogue->entries)
        if (e.set == QLatin1String(language.set) && !e.translation.isEmpty())
            expected[e.key] = e.translation;
    // String 249 of every build holds its language code instead of any catalogue text, both among
    // the keys and as LoadString returns it.
    expected[TextKey{vm::TextKind::String, 249, 0, 1}] = QLatin1String(language.code);
    EXPECT_EQ(Texts(set), expected);
    EXPECT_EQ(StringOf(set, 249), QLatin1String(language.code));

    // Templates are compared by index, so the order must match too: each dialog's id, size, flags
    // and menu, then each control's id, position, size and flags. Only texts may differ.
    ASSERT_EQ(set.dialogs.size(), base.dialogs.size());
    for (size_t i = 0; i < base.dialogs.size(); ++i) {
        const vm::DialogTemplate& d = set.dialogs[i];
        const vm::DialogTemplate& b = base.dialogs[i];
        ASSERT_EQ(std::tie(d.id, d.cx, d.cy, d.flags, d.menu), std::tie(b.id, b.cx, b.cy, b.flags, b.menu));
        ASSERT_EQ(d.controls.size(), b.controls.size()) << d.id;
        for (size_t j = 0; j < d.controls.size(); ++j)
            EXPECT_EQ(std::tie(d.controls[j].id, d.controls[j].x, d.controls[j].y, d.controls[j].cx, d.controls[j].cy,
                               d.controls[j].flags),
                      std::tie(b.controls[j].id, b.controls[j].x, b.controls[j].y, b.controls[j].cx, b.controls[j].cy,
                               b.controls[j].flags))
                << "dialog " << d.id << " control " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, LanguageSets, ::testing::ValuesIn(vm::res::kLanguageSets),
                         [](const ::testing::TestParamInfo<vm::res::LanguageSet>& info) {
                             return std::string(info.param.set) + "_" + info.param.code;
                         });

// Each case gives a second-edition set, its code, its string 217 and the caption of control 1106
// in dialog 101. The Turkish set is used as it is; the others are Desktop2Over laid over a
// language's desktop set.
TEST(SecondEditionSets, KeepTheirDocumentTypeInEveryLanguageAndTheirOwnTurkish)
{
    struct Case {
        const vm::ResourceSet* set;
        const char* code;
        const char* finished; // string 217
        const char* button;   // the launcher's customer button
    };
    const Case cases[] = {
        {&vm::res::Desktop2(), "tr", "SD kart güncellemesi tamamlandı.", "Müşteri bilgileri"},
        {&vm::res::Desktop2Over(vm::res::Desktop_en()), "en", "SD card data update completed.", "Customer data"},
        {&vm::res::Desktop2Over(vm::res::Desktop_cn()), "cn", "SD记忆卡数据更新完成", "客户资料"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(StringOf(*c.set, 128).contains("\nKey-Selvik.Document\nKey-Selvik.Document"));
        EXPECT_EQ(StringOf(*c.set, 57344), "Velmor 5"); // one profile for both editions
        EXPECT_EQ(StringOf(*c.set, 249), c.code);
        EXPECT_EQ(StringOf(*c.set, 217), QString::fromUtf8(c.finished));
        // FindDialogTemplate looks in the set installed for the current edition, so the case's set
        // is installed for the second desktop edition and the old one is restored in each pass.
        const vm::EditionScope edition(vm::Edition::SecondDesktop);
        const vm::ResourceSet* old = vm::InstallResources(vm::Edition::SecondDesktop, c.set);
        EXPECT_STREQ(vm::FindDialogTemplate(101)->Find(1106)->text, c.button);
        vm::InstallResources(vm::Edition::SecondDesktop, old);
    }
    // One edition set per language, made once.
    EXPECT_EQ(&vm::res::Desktop2Over(vm::res::Desktop_en()), &vm::res::Desktop2Over(vm::res::Desktop_en()));
}
