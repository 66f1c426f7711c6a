// A language build's Qt texts and faces: the message box buttons come from
// Qt's own translation of the build's language, and a Japanese build draws
// kanji with a Japanese face.
#include "framework/fonts.h"
#include "framework/languagesupport.h"
#include "framework/resource.h"
#include "platform/cnumber.h"
#include "platform/edition.h"
#include "resources/languages/languagesets.h"

#include <QApplication>
#include <QGlyphRun>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Finds the build with this set name and language code. A pair that no build has records a failure
// and falls back to the first build, so the test can go on.
const vm::ResourceSet& Build(const char* set, const char* code)
{
    for (const vm::res::LanguageSet& language : vm::res::kLanguageSets)
        if (QLatin1String(language.set) == QLatin1String(set) && QLatin1String(language.code) == QLatin1String(code))
            return language.resources();
    ADD_FAILURE() << set << "_" << code << " is no build";
    return vm::res::kLanguageSets[0].resources();
}

// The face that draws `text` at the dialogs' font.
QString FaceOf(const QString& text)
{
    // Lays the text out as a single line at the dialog font. Glyph runs split where the font
    // changes, so one run names the face that drew all of the text; any other number of runs is
    // reported as a count.
    QTextLayout layout(text, vm::DialogFont("Tahoma", 9));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs[0].rawFont().familyName() : QStringLiteral("%1 runs").arg(runs.size());
}

} // namespace

TEST(QtTranslation, MessageBoxButtonsSpeakTheBuildsLanguage)
{
    // Debian's qt6-translations-l10n.
    const struct {
        const char* code;
        const char* yes;
        const char* no;
    } cases[] = {{"de", "&Ja", "&Nein"},         {"tr", "&Evet", "&Hayır"}, {"pt", "&Sim", "&Não"},
                 {"jp", "はい(&Y)", "いいえ(&N)"}, {"cn", "是(&Y)", "否(&N)"},  {"en", "&Yes", "&No"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // For "en" no translator is expected, and the boxes keep Qt's built-in English; for every
        // other language a translator must be installed.
        QTranslator* translator = vm::InstallQtTranslation(QString::fromUtf8(c.code));
        EXPECT_EQ(translator == nullptr, QLatin1String(c.code) == QLatin1String("en"));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
        // Removing and deleting the translator before the next case keeps one language's buttons
        // from showing up in the next.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST(LanguageFaces, KanjiTakeTheirShapesFromTheBuildsLanguage)
{
    const vm::EditionScope edition(vm::Edition::Desktop);
    const QString kanji = QStringLiteral("直線");
    const struct {
        const char* code;
        const char* face;
    } cases[] = {{"jp", "IPAGothic"}, {"cn", "WenQuanYi Micro Hei"}, {"de", "WenQuanYi Micro Hei"}};
    // Only the set installed before the first case is kept, so the set put back at the end is the
    // one the test found, not an earlier case's build.
    const vm::ResourceSet* old = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const vm::ResourceSet* previous = vm::InstallResources(vm::Edition::Desktop, &Build("desktop", c.code));
        if (!old)
            old = previous;
        EXPECT_EQ(FaceOf(kanji), QString::fromUtf8(c.face));
    }
    vm::InstallResources(vm::Edition::Desktop, old);
}

TEST(LanguageFaces, AJapaneseBuildAsksForItsJapaneseFacesBeforeAnyChineseOne)
{
    // On a machine with Noto's CJK faces only, the first CJK face asked for
    // draws every kanji: it must be the Japanese one.
    const vm::EditionScope edition(vm::Edition::Desktop);
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Desktop, &Build("desktop", "jp"));
    // Tahoma's substitutes are read right after DialogFont ran with the Japanese build installed.
    // The old set is then put back and DialogFont run again, so later tests see the substitutes of
    // the restored set.
    vm::DialogFont("Tahoma", 9);
    const QStringList faces = QFont::substitutes(QStringLiteral("Tahoma"));
    vm::InstallResources(vm::Edition::Desktop, old);
    vm::DialogFont("Tahoma", 9);
    // Qt keeps the names in lower case.
    const auto at = [&](const char* face) { return faces.indexOf(QString::fromLatin1(face).toLower()); };
    const std::string list = faces.join(", ").toStdString();
    ASSERT_GE(at("Noto Sans CJK JP"), 0) << list;
    ASSERT_GE(at("IPAGothic"), 0) << list;
    for (const char* chinese : {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}) {
        // indexOf gives -1 for a face that is not listed, so these checks also fail when a Chinese
        // face is missing, not only when it comes first.
        EXPECT_LT(at("Noto Sans CJK JP"), at(chinese)) << list;
        EXPECT_LT(at("IPAGothic"), at(chinese)) << list;
    }
}

TEST(BuildLocale, WhatTheOperatorReadsFollowsTheBuildAndTheMachinesNumbersDoNot)
{
    // SetBuildLocale changes the default that QLocale() returns, so the default found here is
    // restored after the last case.
    const QLocale old;
    const struct {
        const char* code;
        QLocale::Language language;
        const char* number; // 1.5 as the operator reads it
    } cases[] = {{"de", QLocale::German, "1,5"},     {"tr", QLocale::Turkish, "1,5"},
                 {"pt", QLocale::Portuguese, "1,5"}, {"jp", QLocale::Japanese, "1.5"},
                 {"cn", QLocale::Chinese, "1.5"},    {"en", QLocale::English, "1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        vm::SetBuildLocale(QString::fromLatin1(c.code));
        EXPECT_EQ(QLocale().language(), c.language);
        EXPECT_EQ(QLocale().toString(1.5), QString::fromLatin1(c.number));
        // Files, the profile and job texts keep the C locale.
        EXPECT_EQ(vm::CFormat("%.2fmm", 1.5), "1.50mm");
        EXPECT_EQ(vm::CAtof(u"2.75"), 2.75);
        EXPECT_EQ(QString::number(1.5), "1.5");
    }
    QLocale::setDefault(old);
}
