/*
 * Collects the texts a window shows and flags those that belong to the base or English build
 * instead of the build's own language. ShownTexts walks a window's visible widgets and gathers
 * their texts. ForeignTexts builds, once per build, three lookups from the resource tables,
 * message texts and catalogues: whole texts, forms with placeholders, and word groups. Its Faults
 * method normalises each shown text with Read, matches it against these lookups and counts every
 * text compared. BoxFaults applies the same check to what a ScriptedPrompter recorded, and
 * LanguageBuildScope installs a build's resources, Qt translation and locale for one test,
 * restoring them when it ends.
 */
#include "tests/support/screentexts.h"

#include "framework/languagesupport.h"
#include "framework/messagetexts.h"
#include "framework/resourcetexts.h"
#include "resources/desktop/desktop.h"
#include "resources/handheld/handheld.h"
#include "resources/languages/catalogue.h"
#include "resources/languages/languagesets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QTranslator>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QTabBar>

#include <gtest/gtest.h>
#include <iostream>

namespace vm::test {
namespace {

// The text as read: accelerator marks dropped ("&&" is one '&'), blanks
// around it trimmed.
QString Read(const QString& text)
{
    // For example, "&Save && Exit " becomes "Save & Exit": a '&' before another character is
    // dropped, a doubled one yields a single '&', and a lone '&' at the end is dropped too.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out.trimmed();
}

bool HasLetters(const QString& text)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return text.contains(letter);
}

// Words of two letters or more, as a reader counts them in a Latin text.
int Words(const QString& text)
{
    // A run of two or more letters with no letter on either side counts as a word, so "Open a
    // file" has two words because "a" is a single letter.
    static const QRegularExpression word(QStringLiteral("(?<!\\p{L})\\p{L}{2,}(?!\\p{L})"));
    static const QRegularExpression cjk(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ac00}-\\x{d7af}]"));
    // Kana, CJK ideograph and Hangul texts count as zero words, since their words are not
    // separated, so such texts never become word groups or lines checked on their own.
    if (text.contains(cjk))
        return 0;
    int n = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

bool IsLetter(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isLetter();
}

void AddModel(const QAbstractItemModel* model, const QModelIndex& parent, QStringList& out, int& budget)
{
    // File-system models are skipped entirely, so their entries are never compared.
    if (!model || qobject_cast<const QFileSystemModel*>(model))
        return;
    // The budget is shared across the whole recursion and only checked per row, so one row's
    // columns can take it below zero; only column 0 is descended into.
    for (int r = 0; r < model->rowCount(parent) && budget > 0; ++r)
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex index = model->index(r, c, parent);
            out << index.data(Qt::DisplayRole).toString();
            --budget;
            if (c == 0 && model->hasChildren(index))
                AddModel(model, index, out, budget);
        }
}

void AddMenu(const QList<QAction*>& actions, QStringList& out)
{
    for (QAction* a : actions) {
        // Only the part before a tab is kept, so "Open\tCtrl+O" yields "Open"; submenus are walked
        // whatever their visibility.
        out << a->text().section(u'\t', 0, 0);
        if (a->menu())
            AddMenu(a->menu()->actions(), out);
    }
}

// The folder macro is joined directly to file names, so its value must end with a separator.
QString CatalogueFolder() { return QStringLiteral(VM_LANGUAGE_FOLDER); }

} // namespace

QStringList ShownTexts(QWidget& window)
{
    // The title is listed first, even when it is empty; findChildren reaches every descendant, and
    // isVisibleTo drops those hidden within this window.
    QStringList out{window.windowTitle()};
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            out << l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out << b->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out << g->title();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // A combo's own edit shows its current item, listed above.
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                out << e->text() << e->placeholderText();
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            AddMenu(m->actions(), out);
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            const QAbstractItemModel* model = h->model();
            // Texts are read through the proxy's source model, so rows a filter hides are listed
            // too.
            if (auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model))
                model = proxy->sourceModel();
            if (model && !qobject_cast<const QFileSystemModel*>(model))
                for (int s = 0; s < h->count(); ++s)
                    out << model->headerData(s, h->orientation()).toString();
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = v->model();
            if (auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model))
                model = proxy->sourceModel();
            int budget = 5000;
            AddModel(model, {}, out, budget);
        }
    }
    return out;
}

const ResourceSet& ResourcesOf(const LanguageBuild& build)
{
    const QLatin1String set(build.set), code(build.code);
    // The English handheld build is the handheld base set itself, which kLanguageSets does not
    // search.
    if (set == QLatin1String("handheld") && code == QLatin1String("en"))
        return res::Handheld();
    for (const res::LanguageSet& s : res::kLanguageSets)
        if (set == QLatin1String(s.set) && code == QLatin1String(s.code))
            return s.resources();
    // An unknown build fails the test but still returns the desktop set, so callers can carry on.
    ADD_FAILURE() << "no build " << build.set << "/" << build.code;
    return res::Desktop();
}

LanguageBuildScope::LanguageBuildScope(Edition edition, const ResourceSet& resources, const QString& code)
    : m_edition(edition), m_oldResources(InstallResources(edition, &resources)),
      m_translator(InstallQtTranslation(code))
{
    // m_oldLocale was default-constructed before this call, so it holds the locale that was in
    // effect beforehand.
    SetBuildLocale(code);
}

LanguageBuildScope::~LanguageBuildScope()
{
    // Undone in reverse order; a null translator is skipped.
    QLocale::setDefault(m_oldLocale);
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    InstallResources(m_edition, m_oldResources);
}

ForeignTexts::ForeignTexts(const LanguageBuild& build)
{
    // The base language is "cn" for the desktop set and "en" otherwise.
    const bool desktop = QLatin1String(build.set) == QLatin1String("desktop");
    const QLatin1String code(build.code);
    const QLatin1String base(desktop ? "cn" : "en");
    QSet<QString> foreign;
    const auto add = [&](const TextKey&, const char* text) { foreign.insert(Read(QString::fromUtf8(text))); };
    // A build in another language than its set's base takes every base resource text and every
    // message text as foreign, using a message's handheld wording where the handheld set has one.
    if (code != base) {
        ForEachText(desktop ? res::Desktop() : res::Handheld(), add);
        for (const msg::MessageText& m : msg::kAll)
            foreign.insert(Read(QString::fromUtf8(!desktop && m.handheld ? m.handheld : m.text)));
    }
    // Every non-English build also treats the set's English texts as foreign, so the Chinese
    // desktop build checks against English only.
    if (code != QLatin1String("en"))
        ForEachText(ResourcesOf({build.set, "en"}), add);

    // What every language keeps, and what this one gives as its own words.
    QFile fixed(CatalogueFolder() + QStringLiteral("fixed.tsv"));
    EXPECT_TRUE(fixed.open(QIODevice::ReadOnly)) << fixed.fileName().toStdString();
    // The first column of fixed.tsv is allowed in every build; blank lines and lines starting with
    // '#' are skipped, and if the file fails to open nothing is removed.
    for (const QString& line : QString::fromUtf8(fixed.readAll()).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#'))
            foreign.remove(Read(res::UnescapeText(line.section(u'\t', 0, 0))));
    const std::optional<res::Catalogue> catalogue =
        res::ReadCatalogue(CatalogueFolder() + QString(code) + QStringLiteral(".tsv"));
    EXPECT_TRUE(catalogue.has_value()) << build.code;
    // The base texts this language gives in its own words are foreign too,
    // even in the base's own language (the English texts of the Chinese set).
    if (catalogue) {
        for (const res::CatalogueEntry& e : catalogue->entries)
            if (e.set == QLatin1String(build.set) && !e.KeptAsItIs())
                foreign.insert(Read(e.source));
        // Translations are removed after sources are added, so a translation equal to some source
        // text stays allowed.
        for (const res::CatalogueEntry& e : catalogue->entries)
            if (e.set == QLatin1String(build.set))
                foreign.remove(Read(e.translation));
    }

    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const QString& text : std::as_const(foreign)) {
        if (!HasLetters(text))
            continue;
        if (text.contains(placeholder)) {
            // The program fills the placeholders: the form around them.
            QStringList parts = text.split(placeholder);
            // Example: "Saved %1 keys to %2" splits into "Saved ", " keys to " and ""; the longest
            // piece is " keys to " with two words, giving the pattern ^Saved (.+) keys to (.+)$.
            QString longest;
            for (QString& p : parts) {
                if (p.size() > longest.size())
                    longest = p;
                p = QRegularExpression::escape(p);
            }
            // Forms whose longest piece is too short are dropped, so "%1 s" yields no form.
            if (Words(longest) >= 2 || (HasLetters(longest) && longest.trimmed().size() >= 6))
                m_forms.push_back({longest, QRegularExpression(QStringLiteral("^") + parts.join(QStringLiteral("(.+)")) +
                                                                   QStringLiteral("$"),
                                                               QRegularExpression::DotMatchesEverythingOption)});
        } else {
            m_foreign.insert(text);
            // Whole texts of two words or more are also searched for inside longer shown texts.
            if (Words(text) >= 2)
                m_sentences << text;
        }
    }
}

bool ForeignTexts::Foreign(const QString& shown) const
{
    // The checks are tried in order: exact text, single lines of a multi-line text, filled forms,
    // then word groups.
    if (m_foreign.contains(shown))
        return true;
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]+"));
    // Only lines with two words or more are compared, trimmed.
    if (shown.contains(lineBreak))
        for (const QString& line : shown.split(lineBreak))
            if (Words(line) >= 2 && m_foreign.contains(line.trimmed()))
                return true;
    // The cheap substring test on the form's longest piece runs before the regular expression.
    for (const Form& form : m_forms)
        if (shown.contains(form.part) && form.pattern.match(shown).hasMatch())
            return true;
    // A text of the tables inside a longer one, as a word group.
    for (const QString& sentence : m_sentences)
        for (qsizetype at = shown.indexOf(sentence); at >= 0; at = shown.indexOf(sentence, at + 1))
            if (!IsLetter(shown, at - 1) && !IsLetter(shown, at + sentence.size()))
                return true;
    return false;
}

QStringList ForeignTexts::Faults(const QStringList& shown)
{
    QStringList faults;
    for (const QString& raw : shown) {
        const QString text = Read(raw);
        if (!HasLetters(text))
            continue;
        // Only texts that contain letters are counted as compared; duplicates are reported once.
        ++m_compared;
        if (Foreign(text) && !faults.contains(text))
            faults << text;
    }
    return faults;
}

QStringList BoxFaults(ForeignTexts& texts, ScriptedPrompter& prompter)
{
    QStringList faults;
    // Caption and text are checked together; the prefix tells message boxes from input boxes, and
    // duplicates are compared with the prefix included.
    for (const ScriptedPrompter::Shown& box : prompter.Snapshot())
        for (const QString& f : texts.Faults({box.text, box.caption}))
            if (!faults.contains(QStringLiteral("message box: \"") + f + u'"'))
                faults << QStringLiteral("message box: \"") + f + u'"';
    for (const QString& prompt : prompter.prompts)
        for (const QString& f : texts.Faults({prompt}))
            if (!faults.contains(QStringLiteral("input box: \"") + f + u'"'))
                faults << QStringLiteral("input box: \"") + f + u'"';
    return faults;
}

void PrintScreenCheck(const QString& build, size_t dialogs, int walks, size_t boxes, const ForeignTexts& texts,
                      qsizetype faults)
{
    // Known counts whole texts only, not forms.
    std::cout << "[ screen check ] " << build.toStdString() << ": " << dialogs << " dialogs opened (" << walks
              << " walks), " << boxes << " message boxes, " << texts.Compared() << " texts compared with "
              << texts.Known() << " base and English texts, " << faults << " faults" << std::endl;
}

} // namespace vm::test
