#include "deploy/releasenotes.h"

#include "deploy/utf16text.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

QString ReadReleaseNotes(const QString& path)
{
    // Notes longer than the cap are cut there, as before; only a plain file
    // is opened, so a pipe in its place is never waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    QFile file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QString text = DecodeUtf16Le(file.read(kMaxReleaseNotesBytes));
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

} // namespace vm
