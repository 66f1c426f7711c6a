// The texts of a resource set under their keys, and a set translated from a
// base set: the words change, nothing else does.
#include "framework/resourcetexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using vm::ControlKind;
using vm::TextKey;
using vm::TextKind;

// String 11 is empty, and the expected map has no key for it, so empty texts produce no entry.
constexpr vm::StringEntry kStrings[] = {{10, "Ten"}, {11, ""}, {12, "Twelve"}};
// -1 marks a control with no number. The Edit and the Picture have empty text, but the picture
// still counts in the occurrence numbering of the -1 controls.
constexpr vm::ControlTemplate kControls[] = {
    {-1, ControlKind::Static, "First label", 7, 7, 60, 10},
    {100, ControlKind::Edit, "", 70, 7, 60, 12},
    {-1, ControlKind::Picture, "", 7, 20, 20, 20, vm::CF_HIDDEN, 128},
    {-1, ControlKind::Static, "Second label", 7, 44, 60, 10, vm::CF_RIGHT},
    {1, ControlKind::DefPushButton, "OK", 100, 60, 50, 14},
};
// Dialog 50 names menu 60, font Tahoma and point size 8; the translation test checks that each of
// these is kept.
constexpr vm::DialogTemplate kDialogs[] = {{50, "Caption", 160, 80, kControls, vm::DF_RESIZABLE, 60, "Tahoma", 8}};
// Popups carry number 0 and item 300 appears twice, so occurrence counts tell 'File' from 'Help'
// and 'Open' from 'Open again'.
constexpr vm::MenuEntry kEntries[] = {
    vm::MenuPopup("File"), vm::MenuItem(300, "Open"), vm::MenuSeparator(), vm::MenuItem(300, "Open again"),
    vm::MenuEnd(),         vm::MenuPopup("Help"),      vm::MenuItem(301, "About", vm::MF_GRAYED), vm::MenuEnd(),
};
constexpr vm::MenuTemplate kMenus[] = {{60, kEntries}};
// The base set's picture folder supplies picture 128 for the lookup test.
constexpr vm::ResourceSet kBase{"base", kStrings, kDialogs, kMenus, ":/pictures/desktop"};

// Collects every key and text that ForEachText reports. emplace keeps the first text when a key
// repeats, so a duplicated key would show up as a missing entry.
std::map<TextKey, std::string> Texts(const vm::ResourceSet& set)
{
    std::map<TextKey, std::string> out;
    vm::ForEachText(set, [&](const TextKey& key, const char* text) { out.emplace(key, text); });
    return out;
}

} // namespace

TEST(ResourceTexts, EveryTextHasAKeyAndRepeatedNumbersCountTheirOccurrence)
{
    // A key is the kind, the owner's number, the control or item number (0 where there is none),
    // and the 1-based occurrence of that number within its owner. For example, the second label is
    // the third -1 control, so its key ends in -1, 3.
    const std::map<TextKey, std::string> expected = {
        {{TextKind::String, 10, 0, 1}, "Ten"},
        {{TextKind::String, 12, 0, 1}, "Twelve"},
        {{TextKind::Caption, 50, 0, 1}, "Caption"},
        {{TextKind::Control, 50, -1, 1}, "First label"},
        // The picture without a number counts too: the second label is the third.
        {{TextKind::Control, 50, -1, 3}, "Second label"},
        {{TextKind::Control, 50, 1, 1}, "OK"},
        {{TextKind::MenuItem, 60, 0, 1}, "File"},
        {{TextKind::MenuItem, 60, 300, 1}, "Open"},
        {{TextKind::MenuItem, 60, 300, 2}, "Open again"},
        {{TextKind::MenuItem, 60, 0, 2}, "Help"},
        {{TextKind::MenuItem, 60, 301, 1}, "About"},
    };
    EXPECT_EQ(Texts(kBase), expected);
}

TEST(ResourceTexts, ATranslatedSetChangesTheWordsAndKeepsEverythingElse)
{
    // A key the base lacks, such as string 249, is added. Entries naming a slot with no base text
    // (control 100) or an unknown dialog (77) are dropped, as the expected map shows.
    static constexpr vm::TextEntry kTexts[] = {
        {{TextKind::String, 10, 0, 1}, "Zehn"},
        {{TextKind::String, 249, 0, 1}, "de"}, // a string the base lacks
        {{TextKind::Caption, 50, 0, 1}, "Titel"},
        {{TextKind::Control, 50, -1, 3}, "Zweites Etikett"},
        {{TextKind::Control, 50, 100, 1}, "kein Text"}, // the base holds no text there
        {{TextKind::MenuItem, 60, 300, 2}, "Erneut öffnen"},
        {{TextKind::MenuItem, 60, 0, 2}, "Hilfe"},
        {{TextKind::Control, 77, 1, 1}, "no such dialog"},
    };
    const vm::TranslatedResources translated("base-de", kBase, kTexts);
    const vm::ResourceSet& set = translated.Set();

    EXPECT_STREQ(set.name, "base-de");
    // Pictures and anything else left untranslated are found through the fallback, so the set has
    // no picture folder of its own.
    EXPECT_EQ(set.fallback, &kBase); // pictures and all else
    EXPECT_EQ(set.pictureFolder, nullptr);

    std::map<TextKey, std::string> expected = Texts(kBase);
    expected[{TextKind::String, 10, 0, 1}] = "Zehn";
    expected[{TextKind::String, 249, 0, 1}] = "de";
    expected[{TextKind::Caption, 50, 0, 1}] = "Titel";
    expected[{TextKind::Control, 50, -1, 3}] = "Zweites Etikett";
    expected[{TextKind::MenuItem, 60, 300, 2}] = "Erneut öffnen";
    expected[{TextKind::MenuItem, 60, 0, 2}] = "Hilfe";
    EXPECT_EQ(Texts(set), expected);

    // The layout is the base's, field by field.
    ASSERT_EQ(set.dialogs.size(), 1u);
    const vm::DialogTemplate& d = set.dialogs[0];
    EXPECT_EQ(d.id, 50);
    EXPECT_EQ(std::tie(d.cx, d.cy, d.flags, d.menu, d.pointSize), std::make_tuple(160, 80, +vm::DF_RESIZABLE, 60, 8));
    EXPECT_STREQ(d.font, "Tahoma");
    ASSERT_EQ(d.controls.size(), std::size(kControls));
    // Every control keeps its number, kind, position, size, flags and picture; only its text may
    // differ.
    for (size_t i = 0; i < d.controls.size(); ++i) {
        const vm::ControlTemplate& c = d.controls[i];
        const vm::ControlTemplate& b = kControls[i];
        EXPECT_EQ(std::tie(c.id, c.kind, c.x, c.y, c.cx, c.cy, c.flags, c.picture),
                  std::tie(b.id, b.kind, b.x, b.y, b.cx, b.cy, b.flags, b.picture))
            << i;
    }
    ASSERT_EQ(set.menus.size(), 1u);
    ASSERT_EQ(set.menus[0].entries.size(), std::size(kEntries));
    // Menu entries keep their kind, number and flags, in the same order.
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        EXPECT_EQ(set.menus[0].entries[i].kind, kEntries[i].kind) << i;
        EXPECT_EQ(set.menus[0].entries[i].id, kEntries[i].id) << i;
        EXPECT_EQ(set.menus[0].entries[i].flags, kEntries[i].flags) << i;
    }
}

TEST(ResourceTexts, TheTranslatedSetIsWhatTheProgramsLookUp)
{
    static constexpr vm::TextEntry kTexts[] = {{{TextKind::Control, 50, 1, 1}, "Tamam"},
                                               {{TextKind::String, 12, 0, 1}, "On iki"}};
    const vm::TranslatedResources translated("base-tr", kBase, kTexts);
    // The updater edition is selected, then InstallResources swaps in the translated set and
    // returns the previous one, which is restored at the end.
    const vm::EditionScope edition(vm::Edition::Updater);
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Updater, &translated.Set());
    EXPECT_EQ(vm::LoadString(12), "On iki");
    // String 10 has no translation here, so it comes from the base.
    EXPECT_EQ(vm::LoadString(10), "Ten");
    ASSERT_NE(vm::FindDialogTemplate(50), nullptr);
    EXPECT_STREQ(vm::FindDialogTemplate(50)->Find(1)->text, "Tamam");
    // Picture 128 is found through the fallback base's picture folder.
    EXPECT_FALSE(vm::LoadPicture(128).isNull()); // through the base
    vm::InstallResources(vm::Edition::Updater, old);
}
