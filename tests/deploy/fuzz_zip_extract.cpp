// Takes the input as an archive, lists it and extracts every entry under its
// stored name into a scratch folder. Nothing may crash, and nothing may
// appear outside the base folder.
#include "deploy/zipextractor.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path outer, root, base, archive;

    Scratch()
    {
        char pattern[] = "/tmp/vm-zipfuzz-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        outer = pattern;
        // The base sits two levels down, so that climbing out of it lands
        // where the check below looks.
        root = outer / "r";
        base = root / "b" / "c";
        archive = outer / "in.zip";
    }
    ~Scratch() { fs::remove_all(outer); }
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
    {
        std::ofstream out(s.archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    CZipExtractor x;
    if (x.Open(QString::fromStdString(s.archive.string())) == ZIP_OK) {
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
        if (p == s.archive || p == s.root || p == s.root / "b" || p == s.base)
            continue;
        const fs::path rel = p.lexically_relative(s.base);
        if (rel.empty() || *rel.begin() == "..")
            Fail(p);
        if (it->is_symlink())
            Fail(p);
    }
    return 0;
}
