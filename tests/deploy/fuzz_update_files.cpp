// Takes the input as an entry list and as release notes, and each of its
// lines as a date stamp. Nothing may crash, and no line may name a path
// outside the root.
#include "deploy/datestamp.h"
#include "deploy/entrylist.h"
#include "deploy/releasenotes.h"
#include "deploy/updatecheck.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& ScratchFile()
{
    static const QString path = [] {
        char pattern[] = "/tmp/vm-listfuzz-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return QString::fromLocal8Bit(pattern);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(ScratchFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    vm::ReadReleaseNotes(ScratchFile());
    const QString root = QStringLiteral("/r/b/");
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Korean)};
    QString previous;
    for (const QString& line : vm::ReadEntryList(ScratchFile())) {
        if (const auto target = vm::EntryListTarget(root, line)) {
            const QString clean = QDir::cleanPath(*target);
            if (!clean.startsWith(root) || clean.size() <= root.size())
                std::abort();
        }
        for (const QLocale& locale : locales)
            vm::IsUpdateDue(previous, line, locale);
        previous = line;
    }
    return 0;
}
