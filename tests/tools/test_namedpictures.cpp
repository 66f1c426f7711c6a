// Every picture a build names, in its dialog templates or in its code, is a
// picture of that build: no dialog shows an empty picture box. The names are
// collected from whatever templates and sources exist, so a new template or a
// new picture in the code is checked without touching this test.
#include "framework/resource.h"
#include "platform/edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace vm;

namespace {

const QString kRoot = QStringLiteral(VM_SOURCE_DIR);
constexpr Edition kEditions[] = {Edition::Desktop, Edition::SecondDesktop, Edition::Handheld, Edition::Updater};

QString EditionName(Edition e)
{
    switch (e) {
    case Edition::Desktop: return QStringLiteral("desktop");
    case Edition::SecondDesktop: return QStringLiteral("second edition");
    case Edition::Handheld: return QStringLiteral("handheld");
    case Edition::Updater: return QStringLiteral("updater");
    }
    return {};
}

// A picture shows something: it loads, and one larger than a line has more
// than one colour.
bool Shows(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return false;
    if (image.width() < 4 || image.height() < 4)
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

struct Named {
    int number;
    bool icon;
    QString where;
};

std::optional<QString> Missing(Edition edition, const Named& n)
{
    EditionScope scope(edition);
    const QImage image = n.icon ? LoadIcon(n.number) : LoadPicture(n.number);
    if (Shows(image))
        return std::nullopt;
    return QStringLiteral("%1: %2 %3 (%4)")
        .arg(EditionName(edition), QLatin1String(n.icon ? "icon" : "picture"))
        .arg(n.number)
        .arg(n.where);
}

// ---- templates ----------------------------------------------------------

// Picture controls whose picture is not a resource: the key's own picture,
// which a key may not have.
bool HoldsKeyPicture(int dialog, int control) { return control == 1275 && (dialog == 196 || dialog == 348); }

// Every template an edition finds, the first along its fallback chain.
std::vector<const DialogTemplate*> TemplatesOf(Edition edition)
{
    EditionScope scope(edition);
    std::vector<const DialogTemplate*> found;
    QSet<int> seen;
    for (const ResourceSet* s = CurrentResources(); s; s = s->fallback)
        for (const DialogTemplate& t : s->dialogs)
            if (!seen.contains(t.id)) {
                seen.insert(t.id);
                found.push_back(&t);
            }
    return found;
}

// ---- code ---------------------------------------------------------------

struct Source {
    QString path; // from the source root
    QString text;
};

// The program sources: every folder but the tests, the developer tools and
// the resource tables (whose pictures the templates name).
std::vector<Source> ProgramSources()
{
    std::vector<Source> sources;
    QDirIterator it(kRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(kRoot).relativeFilePath(it.next());
        const QString top = path.section(u'/', 0, 0);
        if (top.startsWith(QLatin1String("build")) || top == QLatin1String("tests") || top == QLatin1String("tools")
            || top == QLatin1String("resources"))
            continue;
        QFile f(it.filePath());
        if (f.open(QIODevice::ReadOnly))
            sources.push_back({path, QString::fromUtf8(f.readAll())});
    }
    return sources;
}

// The builds that run a source file: the programs' own folders, the
// desktop's deployment, files named for the handheld; the rest is shared by
// both program editions and the handheld.
std::vector<Edition> BuildsOf(const QString& path)
{
    const QString top = path.section(u'/', 0, 0);
    const QString file = path.section(u'/', -1);
    if (top == QLatin1String("handheld") || file.startsWith(QLatin1String("handheld")))
        return {Edition::Handheld};
    if (top == QLatin1String("updater"))
        return {Edition::Updater};
    if (top == QLatin1String("desktop") || top == QLatin1String("deploy"))
        return {Edition::Desktop, Edition::SecondDesktop};
    return {Edition::Desktop, Edition::SecondDesktop, Edition::Handheld};
}

// The files that pass picture numbers on rather than name them.
bool PassesNumbersOn(const QString& path)
{
    static const QStringList mechanism = {"framework/resource.h", "framework/resource.cpp", "framework/dialog.cpp",
                                          "widgets/pictureitem.h", "widgets/pictureitem.cpp"};
    return mechanism.contains(path);
}

int Match(const QString& s, int open, QChar a, QChar b)
{
    int depth = 0;
    for (int i = open; i < s.size(); ++i) {
        if (s[i] == a)
            ++depth;
        else if (s[i] == b && --depth == 0)
            return i;
    }
    return -1;
}

// The top-level arguments of the call whose "(" is at `open`.
QStringList Arguments(const QString& s, int open)
{
    QStringList args;
    int depth = 0, start = open + 1;
    for (int i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}') {
            if (--depth == 0) {
                args << s.mid(start, i - start).trimmed();
                return args;
            }
        } else if (c == u',' && depth == 1) {
            args << s.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return {};
}

// The expression starting at `from`, up to a top-level ";" or "," or an
// unmatched closing parenthesis.
QString ExpressionAt(const QString& s, int from)
{
    int depth = 0;
    for (int i = from; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}') {
            if (depth-- == 0)
                return s.mid(from, i - from).trimmed();
        } else if ((c == u';' || c == u',') && depth == 0)
            return s.mid(from, i - from).trimmed();
    }
    return {};
}

// Resolves an expression to the picture numbers it can give, following
// constants, local variables and the functions that compute it.
class Resolver {
public:
    explicit Resolver(const std::vector<Source>& sources) : m_sources(sources) {}

    std::optional<std::set<int>> Resolve(const Source& in, QString e, int depth = 0) const
    {
        e = e.trimmed();
        if (depth > 8 || e.isEmpty())
            return std::nullopt;
        while (e.startsWith(u'(') && Match(e, 0, u'(', u')') == e.size() - 1)
            e = e.mid(1, e.size() - 2).trimmed();
        if (const auto parts = Ternary(e)) {
            auto a = Resolve(in, parts->first, depth + 1);
            auto b = Resolve(in, parts->second, depth + 1);
            if (!a || !b)
                return std::nullopt;
            a->insert(b->begin(), b->end());
            return a;
        }
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        if (number.match(e).hasMatch())
            return std::set<int>{e.toInt()};
        static const QRegularExpression name(QStringLiteral("^(?:\\w+::)*(\\w+)\\s*(\\[.*\\])?$"));
        if (const auto m = name.match(e); m.hasMatch())
            return Constant(in, m.captured(1), !m.captured(2).isEmpty(), depth);
        static const QRegularExpression call(QStringLiteral("^(?:\\w+::)*(\\w+)\\s*\\("));
        if (const auto m = call.match(e); m.hasMatch() && Match(e, m.capturedEnd() - 1, u'(', u')') == e.size() - 1)
            return Returns(m.captured(1), depth);
        return std::nullopt;
    }

private:
    // "c ? a : b" as (a, b); the condition names no picture.
    static std::optional<std::pair<QString, QString>> Ternary(const QString& e)
    {
        int depth = 0, question = -1, nested = 0;
        for (int i = 0; i < e.size(); ++i) {
            const QChar c = e[i];
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if (c == u')' || c == u']' || c == u'}')
                --depth;
            else if (depth == 0 && c == u':' && (i + 1 < e.size() && e[i + 1] == u':'))
                ++i; // a scope, not an else
            else if (depth == 0 && c == u'?') {
                if (question < 0)
                    question = i;
                else
                    ++nested;
            } else if (depth == 0 && c == u':' && question >= 0) {
                if (nested-- == 0)
                    return std::make_pair(e.mid(question + 1, i - question - 1), e.mid(i + 1));
            }
        }
        return std::nullopt;
    }

    QString Header(const Source& in) const
    {
        if (!in.path.endsWith(QLatin1String(".cpp")))
            return {};
        const QString h = in.path.left(in.path.size() - 4) + QStringLiteral(".h");
        for (const Source& s : m_sources)
            if (s.path == h)
                return s.text;
        return {};
    }

    std::optional<std::set<int>> Constant(const Source& in, const QString& id, bool indexed, int depth) const
    {
        for (const QString& text : {in.text, Header(in)}) {
            if (indexed) {
                const QRegularExpression array(QStringLiteral("\\bint\\s+%1\\s*\\[[^\\]]*\\]\\s*=\\s*\\{([^}]*)\\}").arg(id));
                if (const auto m = array.match(text); m.hasMatch()) {
                    std::set<int> all;
                    for (const QString& item : m.captured(1).split(u',', Qt::SkipEmptyParts)) {
                        const auto one = Resolve(in, item, depth + 1);
                        if (!one)
                            return std::nullopt;
                        all.insert(one->begin(), one->end());
                    }
                    return all;
                }
                continue;
            }
            // A constant, an enumerator or a local variable with its value.
            const QRegularExpression value(QStringLiteral("(?:\\bint\\s+|[{,]\\s*)%1\\s*=\\s*").arg(id));
            if (const auto m = value.match(text); m.hasMatch())
                return Resolve(in, ExpressionAt(text, m.capturedEnd()), depth + 1);
        }
        return std::nullopt;
    }

    // What a function returns, wherever it is defined.
    std::optional<std::set<int>> Returns(const QString& function, int depth) const
    {
        const QRegularExpression definition(QStringLiteral("\\bint\\s+(?:\\w+::)*%1\\s*\\(").arg(function));
        std::optional<std::set<int>> all;
        for (const Source& s : m_sources) {
            for (auto it = definition.globalMatch(s.text); it.hasNext();) {
                const auto m = it.next();
                const int close = Match(s.text, m.capturedEnd() - 1, u'(', u')');
                const int brace = close < 0 ? -1 : s.text.indexOf(QRegularExpression(QStringLiteral("[{;]")), close);
                if (brace < 0 || s.text[brace] != u'{')
                    continue; // a declaration
                const QString body = s.text.mid(brace, Match(s.text, brace, u'{', u'}') - brace);
                static const QRegularExpression ret(QStringLiteral("\\breturn\\b"));
                for (auto r = ret.globalMatch(body); r.hasNext();) {
                    const auto one = Resolve(s, ExpressionAt(body, r.next().capturedEnd()), depth + 1);
                    if (!one)
                        return std::nullopt;
                    if (!all)
                        all.emplace();
                    all->insert(one->begin(), one->end());
                }
            }
        }
        return all;
    }

    const std::vector<Source>& m_sources;
};

struct CodeNames {
    std::vector<std::pair<Edition, Named>> named;
    QStringList unresolved;
    int sites = 0;
};

CodeNames NamedByCode()
{
    const std::vector<Source> sources = ProgramSources();
    const Resolver resolver(sources);
    CodeNames out;
    static const QRegularExpression use(QStringLiteral("\\b(LoadPicture|LoadIcon|ShowPicture)\\s*\\("));
    for (const Source& s : sources) {
        if (PassesNumbersOn(s.path))
            continue;
        for (auto it = use.globalMatch(s.text); it.hasNext();) {
            const auto m = it.next();
            const QStringList args = Arguments(s.text, m.capturedEnd() - 1);
            const bool show = m.captured(1) == QLatin1String("ShowPicture");
            const QString where = QStringLiteral("%1:%2").arg(s.path).arg(s.text.left(m.capturedStart()).count(u'\n') + 1);
            if (args.size() != (show ? 3 : 1)) {
                out.unresolved << where;
                continue;
            }
            ++out.sites;
            const auto numbers = resolver.Resolve(s, args.back());
            if (!numbers || numbers->empty()) {
                out.unresolved << QStringLiteral("%1: %2").arg(where, args.back());
                continue;
            }
            for (int n : *numbers)
                if (n != 0) // "keeps the template's picture"
                    for (Edition e : BuildsOf(s.path))
                        out.named.push_back({e, {n, m.captured(1) == QLatin1String("LoadIcon"), where}});
        }
        // Pictures reach the code only by number.
        if (s.text.contains(QLatin1String(":/pictures/")))
            out.unresolved << s.path + QStringLiteral(": names a picture by its path");
    }
    return out;
}

} // namespace

TEST(NamedPictures, EveryTemplatePictureIsAPictureOfItsBuild)
{
    QStringList missing;
    int checked = 0;
    for (Edition edition : kEditions) {
        for (const DialogTemplate* t : TemplatesOf(edition)) {
            for (const ControlTemplate& c : t->controls) {
                if (c.kind != ControlKind::Picture)
                    continue;
                const QString where = QStringLiteral("dialog %1 control %2").arg(t->id).arg(c.id);
                if (c.picture == 0) {
                    if (!HoldsKeyPicture(t->id, c.id))
                        missing << EditionName(edition) + QStringLiteral(": no picture in ") + where;
                    continue;
                }
                ++checked;
                if (const auto m = Missing(edition, {c.picture, (c.flags & CF_ICON) != 0, where}))
                    missing << *m;
            }
        }
    }
    EXPECT_GT(checked, 60);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

TEST(NamedPictures, EveryPictureTheCodeNamesIsAPictureOfEachBuildRunningIt)
{
    const CodeNames code = NamedByCode();
    EXPECT_TRUE(code.unresolved.isEmpty()) << "cannot tell which picture these name:\n"
                                           << code.unresolved.join(u'\n').toStdString();
    // The scan finds the call sites the programs have (a broken scan finds none).
    EXPECT_GT(code.sites, 25);
    QStringList missing;
    std::set<std::pair<int, int>> numbers;
    for (const auto& [edition, named] : code.named) {
        numbers.insert({static_cast<int>(edition), named.number});
        if (const auto m = Missing(edition, named))
            missing << *m;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    // The clamping instruction's rules are followed into their tables.
    for (int n : {265, 269, 270, 274, 281, 283, 307, 309, 310, 318, 149, 152, 210})
        EXPECT_TRUE(numbers.count({static_cast<int>(Edition::Desktop), n})) << n;
}

// Every picture a build holds, committed in the source tree or drawn by the
// picture maker while it builds, loads through the build as the programs
// load it. A number both committed and drawn is refused: which of the two a
// program gets would hang on the order its resources were linked in.
TEST(NamedPictures, EveryPictureABuildHoldsLoadsAsTheProgramsLoadIt)
{
    // The tests run from the build tree's tests/bin.
    const auto BuildRoot = [] { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).absolutePath(); };
    // Pictures below a folder by their name there ("295.png", "icons/128.png").
    const auto pictures = [](const QString& folder) {
        QStringList names;
        QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(folder).relativeFilePath(it.next());
        return names;
    };
    QStringList faults;
    int checked = 0, drawnSeen = 0;
    for (Edition edition : kEditions) {
        EditionScope scope(edition);
        QSet<QString> held;
        for (const ResourceSet* s = CurrentResources(); s; s = s->fallback) {
            if (!s->pictureFolder)
                continue;
            const QString build = QString::fromLatin1(s->pictureFolder).section(u'/', -1);
            const QString committedFolder = kRoot + QStringLiteral("/resources/%1/pictures").arg(build);
            const QStringList committed = pictures(committedFolder);
            const QStringList drawn = pictures(BuildRoot() + QStringLiteral("/resources/%1/drawn").arg(build));
            drawnSeen += int(drawn.size());
            for (const QString& name : committed) {
                if (!Shows(QImage(committedFolder + u'/' + name)))
                    faults << QStringLiteral("%1: committed %2 shows nothing").arg(build, name);
                if (drawn.contains(name))
                    faults << QStringLiteral("%1: %2 is committed and drawn").arg(build, name);
            }
            for (const QStringList& names : {committed, drawn})
                for (const QString& name : names)
                    held.insert(name);
        }
        for (const QString& name : held) {
            const bool icon = name.startsWith(QLatin1String("icons/"));
            const int number = name.section(u'/', -1).section(u'.', 0, 0).toInt();
            ++checked;
            if (const auto m = Missing(edition, {number, icon, QStringLiteral("held by the build")}))
                faults << *m;
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_GT(drawnSeen, 100) << "the drawn pictures are found in the build tree";
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
