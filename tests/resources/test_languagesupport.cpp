// A language build's Qt texts and faces: the message box buttons come from
// Qt's own translation of the build's language, and a Japanese build draws
// kanji with a Japanese face.
#include "framework/fonts.h"
#include "framework/languagesupport.h"
#include "framework/resource.h"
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
        QTranslator* translator = vm::InstallQtTranslation(QString::fromUtf8(c.code));
        EXPECT_EQ(translator == nullptr, QLatin1String(c.code) == QLatin1String("en"));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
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
