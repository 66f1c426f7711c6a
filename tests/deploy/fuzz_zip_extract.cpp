// Takes the input as an archive, lists it and extracts every entry under its
// stored name into a scratch folder. Nothing may crash, and nothing may
// appear outside the base folder. The archive is read from memory and the
// scratch folder lies in a memory file system where there is one, so a run
// costs no disk.
#include "deploy/zipextractor.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path outer, root, base;
    int archive = -1; // an anonymous memory file
    QString archivePath;

    Scratch()
    {
        char memory[] = "/dev/shm/vm-zipfuzz-XXXXXX";
        char disk[] = "/tmp/vm-zipfuzz-XXXXXX";
        const char* made = ::mkdtemp(memory);
        if (!made)
            made = ::mkdtemp(disk);
        archive = ::memfd_create("vm-zipfuzz", MFD_CLOEXEC);
        if (!made || archive < 0)
            std::abort();
        outer = made;
        // The base sits two levels down, so that climbing out of it lands
        // where the check below looks.
        root = outer / "r";
        base = root / "b" / "c";
        archivePath = QStringLiteral("/proc/self/fd/%1").arg(archive);
    }
    ~Scratch()
    {
        fs::remove_all(outer);
        ::close(archive);
    }
    void SetArchive(const std::uint8_t* data, std::size_t size) const
    {
        if (::ftruncate(archive, 0) != 0 || ::pwrite(archive, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
    }
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

void Fail(const fs::path& p)
{
    std::fprintf(stderr, "written outside the base folder: %s\n", p.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool limited = (vm::SetZipEntrySizeLimit(256 * 1024), true);
    (void)limited;
    Scratch& s = TheScratch();
    fs::remove_all(s.root);
    fs::create_directories(s.base);
    s.SetArchive(data, size);

    CZipExtractor x;
    if (x.Open(s.archivePath) == ZIP_OK) {
        x.SetBaseDir(QString::fromStdString(s.base.string()));
        ZipItemInfo item{};
        x.GetItem(-1, &item);
        const int count = std::min(item.index, 128);
        for (int i = 0; i < count; ++i) {
            if (x.GetItem(i, &item) == ZIP_OK)
                x.ExtractItem(i, QString::fromUtf16(item.name));
        }
        x.Close();
    }

    for (auto it = fs::recursive_directory_iterator(s.outer); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (p == s.root || p == s.root / "b" || p == s.base)
            continue;
        const fs::path rel = p.lexically_relative(s.base);
        if (rel.empty() || *rel.begin() == "..")
            Fail(p);
        if (it->is_symlink())
            Fail(p);
    }
    return 0;
}
