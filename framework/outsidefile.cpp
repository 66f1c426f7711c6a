#include "framework/outsidefile.h"

#include "framework/messagetexts.h"
#include "framework/seams.h"

#include <QDebug>
#include <QMutex>
#include <QSet>

namespace vm {
namespace {

QMutex g_toldMutex;
QSet<QString> g_told;

} // namespace

QString RefusalText(const QString& path, FileRead read, qint64 cap)
{
    switch (read) {
    case FileRead::Ok:
    case FileRead::Missing:
        return {};
    case FileRead::NotAFile:
        return msg::Text(msg::kNotAPlainFile).arg(path);
    case FileRead::TooLarge:
        return msg::Text(msg::kFileTooLarge).arg(path).arg(QString::number(double(cap) / (1 << 20), 'g', 3));
    case FileRead::Failed:
        break;
    }
    return msg::Text(msg::kFileNotRead).arg(path);
}

void TellRefusal(const QString& path, const QString& text)
{
    {
        QMutexLocker lock(&g_toldMutex);
        // The path and the reason: a file refused again for the same reason
        // is not told again.
        const QString key = path + u'\n' + text;
        if (g_told.contains(key))
            return;
        g_told.insert(key);
    }
    // Also on the error output, where a refusal is found after the fact.
    qWarning().noquote() << "refused:" << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    Prompter::Current().MessageBox(text, {}, MB_OK | MB_ICONWARNING);
}

FileRead ReadOutsideFile(const QString& path, qint64 cap, QByteArray& out, Refusal refusal)
{
    const FileRead read = ReadPlainFile(path, cap, out);
    if (refusal == Refusal::Tell && IsRefused(read))
        TellRefusal(path, RefusalText(path, read, cap));
    return read;
}

} // namespace vm
