#pragma once
// What a language build shows that is not in its language: a text equal to
// the base build's or to the English one, in a build of another language,
// unless every language keeps it (resources/languages/fixed.tsv) or this
// build's catalogue keeps it on purpose (a loan word, its note "fixed").
// The texts are taken from the screen, so a text counts however the code
// built it.

#include "framework/resource.h"
#include "tests/support/fakes.h"

#include <QLocale>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class QTranslator;
class QWidget;

namespace vm::test {

// Every text a window shows: its title and, of its visible controls, the
// labels, buttons, group boxes, edits, the items of combos, lists, trees and
// tables with their headers, tab and menu texts.
QStringList ShownTexts(QWidget& window);

// A language build: the program set ("desktop" or "handheld") and the code.
struct LanguageBuild {
    const char* set;
    const char* code;
};
// The build's resources (the base set for its own language).
const ResourceSet& ResourcesOf(const LanguageBuild& build);

// A language build as its program makes itself at start, for one test: its
// resources, Qt's translation and its locale; what was there before comes
// back at the end.
class LanguageBuildScope {
public:
    LanguageBuildScope(Edition edition, const ResourceSet& resources, const QString& code);
    ~LanguageBuildScope();
    LanguageBuildScope(const LanguageBuildScope&) = delete;
    LanguageBuildScope& operator=(const LanguageBuildScope&) = delete;

private:
    Edition m_edition;
    const ResourceSet* m_oldResources;
    QTranslator* m_translator;
    QLocale m_oldLocale;
};

class ForeignTexts {
public:
    explicit ForeignTexts(const LanguageBuild& build);

    // The shown texts that are not in the build's language; each text
    // compared is counted.
    QStringList Faults(const QStringList& shown);
    int Compared() const { return m_compared; }
    // How many base and English texts a shown text is compared with.
    qsizetype Known() const { return m_foreign.size(); }

private:
    bool Foreign(const QString& text) const;

    QSet<QString> m_foreign;                  // whole texts
    struct Form {
        QString part; // its longest piece of text, looked for first
        QRegularExpression pattern;
    };
    std::vector<Form> m_forms;                // texts with %1... in them, as the program fills them
    QStringList m_sentences;                  // texts of three words or more, met inside a longer text
    int m_compared = 0;
};

// The texts of every message and input box the prompter was shown that are
// not in the build's language, each once.
QStringList BoxFaults(ForeignTexts& texts, ScriptedPrompter& prompter);

// The build's line of the screen check's table, on the test's output.
void PrintScreenCheck(const QString& build, size_t dialogs, int walks, size_t boxes, const ForeignTexts& texts,
                      qsizetype faults);

} // namespace vm::test
