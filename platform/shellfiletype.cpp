/*
 * Registers a file type with an XDG-style desktop shell by writing two files under the given data
 * folder: a shared MIME info package that maps the extension glob to the MIME type, and a desktop
 * entry that runs the program on such a file. RegisterShellFileType builds both texts, escaping
 * XML values with toHtmlEscaped and entry values with OneLine and DesktopExecQuote. It writes the
 * package first, writes the entry only when that worked, and starts the database tools only after
 * both were written. Whether the tools run or succeed never changes the result.
 */
#include "platform/shellfiletype.h"

#include "platform/filebytes.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace vm {
namespace {

// Creates the missing parent folders first, since packages and applications need not exist in a
// fresh data folder; a failed mkpath returns false before anything is written.
bool WriteFile(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return ReplaceFileContents(path, text.toUtf8());
}

// A desktop entry value holds no line breaks.
QString OneLine(QString s) { return s.replace(u'\n', u' ').replace(u'\r', u' '); }

// Looks the tool up on PATH and does nothing when it is absent; otherwise it runs detached with
// its output discarded, so the caller neither waits for it nor learns its exit status.
void StartQuietly(const QString& tool, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

} // namespace

// Example: /a$b%c becomes /a\$b%c after the loop, then /a\\$b%%c after the string escapes, and is
// returned in double quotes. The doubling must follow the loop so it also doubles the backslashes
// the loop added.
QString DesktopExecQuote(const QString& program)
{
    QString quoted;
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The entry's own string escapes come on top of the quoting: a backslash
    // is written twice; a percent sign is a field code unless doubled.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

bool RegisterShellFileType(const ShellFileType& type, const QString& dataFolder, bool refreshDatabases)
{
    const QString mimeFolder = dataFolder + QStringLiteral("/mime");
    const QString applications = dataFolder + QStringLiteral("/applications");
    // A slash cannot stand in a file name, so "text/x-sample" gets the package file
    // "text-x-sample.xml".
    QString packageName = type.mimeType;
    packageName.replace(u'/', u'-');

    // The glob is "*" followed by the extension, so the extension is expected to carry its leading
    // dot.
    const QString mime = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                        "  <mime-type type=\"%1\">\n"
                                        "    <comment>%2</comment>\n"
                                        "    <glob pattern=\"*%3\"/>\n"
                                        "  </mime-type>\n"
                                        "</mime-info>\n")
                             .arg(type.mimeType.toHtmlEscaped(), type.description.toHtmlEscaped(),
                                  type.extension.toHtmlEscaped());
    // Exec is the quoted program followed by the %f field code, so the shell passes one local file
    // path.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3 %f\n"
                                         "MimeType=%4;\n"
                                         "Terminal=false\n")
                              .arg(OneLine(type.name), OneLine(type.comment), OneLine(DesktopExecQuote(type.program)),
                                   OneLine(type.mimeType));

    // With &&, a failed package write skips the desktop entry, but a failed entry write leaves the
    // package file in place.
    const bool written =
        WriteFile(mimeFolder + QStringLiteral("/packages/") + packageName + QStringLiteral(".xml"), mime) &&
        WriteFile(applications + u'/' + type.desktopId + QStringLiteral(".desktop"), entry);
    if (written && refreshDatabases) {
        StartQuietly(QStringLiteral("update-mime-database"), {mimeFolder});
        StartQuietly(QStringLiteral("update-desktop-database"), {applications});
    }
    return written;
}

} // namespace vm
