#pragma once
// A language catalogue: the translations of the programs' texts for one
// language, kept as a plain tab-separated table that a translator edits in
// any spreadsheet or text editor, one line per text:
//
//   set  kind  number  item  source text  English  translation  [note]
//   desktop  dialog  131  1142  显示全部  Show all  Tümü
//
// kind is string, dialog or menu; item is empty for a string, "caption" or
// a control number for a dialog, a command number or "popup" for a menu,
// with "#n" for the n-th of a number that occurs more than once (see
// TextKey). Texts write a line break as \n, a carriage return as \r, a tab as
// \t and a backslash as \\. The source text is the base text the line was
// translated from, so a changed base text shows up as a stale line; the
// English is the same text in English (the English catalogue's translation,
// or the base text where that is English), for a translator who reads no
// Chinese. A note "without <term>" says that the translation leaves out a
// glossary term on purpose (mostly to fit a small control); a note "fixed"
// says that the translation is the base or the English text on purpose (a
// loan word, a name).
//
// Glossary lines fix the words of the trade for the language:
//
//   term  cutter  刀具 | cutter  kesici
//
// the term, the words that name it in the base texts and the word (or
// several, any one of which counts) that translates it. Lines beginning with
// '#' and empty lines are comments.

#include "framework/resourcetexts.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vm::res {

struct CatalogueEntry {
    QString set;
    TextKey key;
    QString source;
    QString english;
    QString translation;
    QString note;
    int line = 0;

    // Whether the note says the translation is the base or English text on
    // purpose.
    bool KeptAsItIs() const;
    // Whether the note says the translation leaves `term` out.
    bool Omits(const QString& term) const;
};

struct GlossaryTerm {
    QString name;
    QStringList sources;
    QStringList forms;
    int line = 0;
};

struct Catalogue {
    std::vector<CatalogueEntry> entries;
    std::vector<GlossaryTerm> glossary;
    // Lines that could not be read, and keys given twice, each with its line.
    QStringList errors;
};

// Reads a catalogue file (UTF-8); nothing when it cannot be opened.
std::optional<Catalogue> ReadCatalogue(const QString& path);
Catalogue ParseCatalogue(const QString& text);

// A key's kind, number and item columns, and back.
QStringList KeyColumns(const TextKey& key);
std::optional<TextKey> KeyFromColumns(const QString& kind, const QString& number, const QString& item);

QString EscapeText(const QString& text);
QString UnescapeText(const QString& text);

// The catalogue line of a text, with the translation given.
QString CatalogueLine(const QString& set, const TextKey& key, const QString& source, const QString& english,
                      const QString& translation);

} // namespace vm::res
