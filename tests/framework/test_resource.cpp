#include "framework/resource.h"
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "resources/handheld/handheld.h"
#include "resources/updater/updater.h"

#include <gtest/gtest.h>
#include <set>

using vm::Edition;
using vm::EditionScope;

TEST(Resources, StringsComeFromTheEditionAndTheSecondEditionFallsBackToTurkish)
{
    struct Case {
        Edition edition;
        int id;
        const char* expected;
    };
    const Case cases[] = {
        {Edition::Desktop, 199, "输入"},
        {Edition::SecondDesktop, 199, "Giriş"}, // not its own: the desktop text in Turkish
        {Edition::SecondDesktop, 217, "SD kart güncellemesi tamamlandı."},
        {Edition::Desktop, 217, "SD记忆卡数据更新完成"}, // the override stays in its edition
        {Edition::Handheld, 199, " will be deleted.\nAre you sure?"}, // the handheld numbers its own texts
        {Edition::Handheld, 57344, "Tolvik5"},
        {Edition::SecondDesktop, 57344, "Velmor 5"},
        {Edition::SecondDesktop, 249, "tr"},
        {Edition::Desktop, 249, "cn"},
        {Edition::Handheld, 249, "en"},
        {Edition::Updater, 130, "Start Updating"},
        {Edition::Desktop, 1, ""}, // a number no desktop text has
    };
    for (const Case& c : cases) {
        EditionScope scope(c.edition);
        EXPECT_EQ(vm::LoadString(c.id), QString::fromUtf8(c.expected)) << int(c.edition) << " " << c.id;
        EXPECT_EQ(vm::HasString(c.id), *c.expected != '\0');
    }
}

TEST(Resources, TemplatesAndPicturesFollowTheEdition)
{
    {
        // The desktop's template in Turkish: its words, the desktop's layout
        // and pictures.
        EditionScope scope(Edition::SecondDesktop);
        const vm::DialogTemplate* t = vm::FindDialogTemplate(185);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "Giriş");
        EXPECT_STREQ(t->Find(2)->text, "İptal"); // Cancel
        EXPECT_EQ(t->cx, 200);
        EXPECT_EQ(t->Find(1083)->cx, 186);
        EXPECT_FALSE(vm::LoadPicture(128).isNull());
    }
    {
        EditionScope scope(Edition::Handheld);
        const vm::DialogTemplate* t = vm::FindDialogTemplate(236);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->Find(1186), nullptr);
    }
    EditionScope scope(Edition::Desktop);
    EXPECT_EQ(vm::FindDialogTemplate(236)->Find(1186), nullptr);
    EXPECT_EQ(vm::FindDialogTemplate(4242), nullptr);
    EXPECT_EQ(vm::FindMenuTemplate(4242), nullptr);
    // A missing picture is an empty picture, not a failure.
    EXPECT_TRUE(vm::LoadPicture(4242).isNull());
    // Icons are numbered apart from bitmaps: icon 128 is the program's,
    // bitmap 128 a picture of its own.
    const QImage icon = vm::LoadIcon(128);
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const QImage bitmap = vm::LoadPicture(128);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_NE(bitmap.size(), icon.size());
    EXPECT_TRUE(vm::LoadIcon(4242).isNull());
}

// Every build's tables: numbers unique, control numbers unique within a
// template, popups balanced.
TEST(Resources, TablesAreWellFormed)
{
    const vm::ResourceSet* sets[] = {&vm::res::Desktop(), &vm::res::Desktop2(), &vm::res::Handheld(),
                                     &vm::res::Updater()};
    for (const vm::ResourceSet* s : sets) {
        SCOPED_TRACE(s->name);
        std::set<int> strings, dialogs, menus;
        for (const vm::StringEntry& e : s->strings)
            EXPECT_TRUE(strings.insert(e.id).second) << "string " << e.id;
        for (const vm::DialogTemplate& d : s->dialogs) {
            EXPECT_TRUE(dialogs.insert(d.id).second) << "dialog " << d.id;
            std::set<int> controls;
            for (const vm::ControlTemplate& c : d.controls) {
                if (c.id != -1) {
                    EXPECT_TRUE(controls.insert(c.id).second) << "dialog " << d.id << " control " << c.id;
                }
            }
        }
        for (const vm::MenuTemplate& m : s->menus) {
            EXPECT_TRUE(menus.insert(m.id).second) << "menu " << m.id;
            int depth = 0;
            for (const vm::MenuEntry& e : m.entries) {
                depth += e.kind == vm::MenuKind::Popup ? 1 : e.kind == vm::MenuKind::EndPopup ? -1 : 0;
                EXPECT_GE(depth, 0) << "menu " << m.id;
            }
            EXPECT_EQ(depth, 0) << "menu " << m.id;
        }
    }
}
