#include "deploy/releasenotes.h"

#include "deploy/utf16text.h"

#include <QFile>

namespace vm {

QString ReadReleaseNotes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = DecodeUtf16Le(file.read(kMaxReleaseNotesBytes));
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

} // namespace vm
