// Takes the input as an entry list and as release notes, and each of its
// lines as a date stamp. Nothing may crash, and no line may name a path
// outside the root.
#include "deploy/datestamp.h"
#include "deploy/entrylist.h"
#include "deploy/releasenotes.h"
#include "deploy/updatecheck.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lies in an anonymous memory file, read through its path: no
// file is left behind, however the run ends.
struct MemoryFile {
    int fd = -1;
    QString path;
};

const MemoryFile& Scratch()
{
    static const MemoryFile file = [] {
        MemoryFile f;
        f.fd = ::memfd_create("vm-listfuzz", MFD_CLOEXEC);
        if (f.fd < 0)
            std::abort();
        f.path = QStringLiteral("/proc/self/fd/%1").arg(f.fd);
        return f;
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemoryFile& scratch = Scratch();
    if (::ftruncate(scratch.fd, 0) != 0 || ::pwrite(scratch.fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();

    vm::ReadReleaseNotes(scratch.path);
    const QString root = QStringLiteral("/r/b/");
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Korean)};
    QString previous;
    for (const QString& line : vm::ReadEntryList(scratch.path)) {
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
