// Takes the input as the text of "mat.ini" for the handheld's own reader,
// the section and key to look for taken from its first bytes. Nothing may
// crash; a value found never runs past its line; a key put first in the
// file is always the one found, whatever follows; and the reader on the
// file gives what it gives on the file's text, cut to its buffer.
#include "machine/jobs/readinistring.h"
#include "platform/ansicodec.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "mat.ini reader property broken: %s\n", what);
        std::abort();
    }
}

int Scratch()
{
    static const int fd = ::memfd_create("vm-matinifuzz", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // "section\nkey\n" up front when the input has them; the rest is the file.
    const QList<QByteArray> head = input.left(64).split('\n');
    const QString section = head.size() > 2 ? QString::fromLatin1(head[0]) : QStringLiteral("Brass");
    const QString key = head.size() > 2 ? QString::fromLatin1(head[1]) : QStringLiteral("Pitch");
    const QString text = vm::AnsiCodec::Decode(input);

    const QString value = vm::FindIniValue(text, section, key, QStringLiteral("<none>"));
    Check(!value.contains(u'\n'), "a value ends at its line");
    if (!section.contains(u']') && !section.contains(u'\n') && !key.contains(u'=') && !key.contains(u'\n')
        && !key.startsWith(u'[') && !key.startsWith(u';') && !key.isEmpty())
        Check(vm::FindIniValue(u'[' + section + QStringLiteral("]\n") + key + QStringLiteral("=v1\n") + text, section,
                               key, QStringLiteral("<none>"))
                  == QStringLiteral("v1"),
              "the first key of the section is found");

    const int fd = Scratch();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString buffer;
    const int n = vm::ReadIniString(section, key, QStringLiteral("<none>"), buffer, 16,
                                    QStringLiteral("/proc/self/fd/%1").arg(fd));
    Check(n == buffer.size() && buffer == vm::FindIniValue(crlf, section, key, QStringLiteral("<none>")).left(15),
          "the file reads as its text");
    return 0;
}
