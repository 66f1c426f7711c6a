#include "machine/jobs/storeprogram.h"

#include "platform/ansicodec.h"

namespace vm {
namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The position of the folder "model" (in any case, as the folders are
// found) as a whole part of the path; 0 when the path has none.
qsizetype ModelFolder(const QString& path)
{
    for (qsizetype at = path.indexOf(QLatin1String("model"), 0, Qt::CaseInsensitive); at >= 0;
         at = path.indexOf(QLatin1String("model"), at + 1, Qt::CaseInsensitive)) {
        const bool starts = at == 0 || IsSeparator(path.at(at - 1));
        const bool ends = at + 5 < path.size() && IsSeparator(path.at(at + 5));
        if (starts && ends)
            return at;
    }
    return 0;
}

} // namespace

QString ProposedProgramName(const QString& keyPath)
{
    QString name = keyPath.mid(ModelFolder(keyPath));
    for (int folders = 0; folders < 2; ++folders) {
        qsizetype cut = -1;
        for (qsizetype i = 0; i < name.size() && cut < 0; ++i)
            if (IsSeparator(name.at(i)))
                cut = i;
        if (cut < 0)
            break;
        name.remove(0, cut + 1);
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // Folders left in the name reach the machine as the program always wrote them.
    name.replace(u'/', u'\\');
    return name;
}

QString UnsafeProgramNameCharacters(const QString& name)
{
    QString unsafe;
    for (const QChar ch : name) {
        const bool syntax = ch == u';' || ch == u'!';
        if ((syntax || ch.category() == QChar::Other_Control) && !unsafe.contains(ch))
            unsafe += ch;
    }
    // Those are ASCII but for the C1 controls, which a code page may lack too.
    const QString missing = AnsiCodec::Unencodable(name);
    for (qsizetype i = 0; i < missing.size(); ++i)
        if (missing.at(i).isSurrogate() || !unsafe.contains(missing.at(i)))
            unsafe += missing.at(i);
    return unsafe;
}

QString StoreProgramCommand(QString name, const QString& program)
{
    name = name.trimmed();
    if (name.isEmpty() || !UnsafeProgramNameCharacters(name).isEmpty())
        return {};
    if (!name.endsWith(u'.'))
        name += u'.';
    return QStringLiteral("!ST ") + name + u';' + program;
}

} // namespace vm
