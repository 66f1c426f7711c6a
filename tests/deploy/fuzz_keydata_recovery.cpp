// Takes the input as the key-data archive "tolvik.lcf" and recovers it into
// a scratch program folder with a small total cap. Entries may declare any
// size up to the archive layer's 2 GiB: the recovery counts what they would
// write before it writes anything, so an archive that expands far is reached
// without the bytes being written. Nothing may crash, nothing may appear
// outside the program folder, and the files written never take more than
// the cap in all.
#include "deploy/keydatarecovery.h"
#include "framework/seams.h"
#include "tests/support/fuzzscratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kCap = 1 << 20;

class NoWindow : public vm::RecoveryWaitWindow {
public:
    void Open() override {}
    void EntryStarting(const QString&) override {}
    void Close() override {}
};

class Quiet : public vm::Prompter {
public:
    int MessageBox(const QString&, const QString&, unsigned, QWidget*) override { return vm::IDOK; }
    bool InputBox(const QString&, QString&, bool, QWidget*) override { return false; }
};

void Fail(const char* what, const fs::path& p)
{
    std::fprintf(stderr, "%s: %s\n", what, p.c_str());
    std::abort();
}

fs::path Outer()
{
    static const fs::path outer = vm::test::FuzzScratchFolder("vm-recoveryfuzz").toStdString();
    return outer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Quiet quiet;
    static const bool installed = (vm::Prompter::Install(&quiet), true);
    (void)installed;
    const fs::path outer = Outer();
    fs::remove_all(outer / "r");
    // The program folder sits two levels down, so that climbing out of it
    // lands where the check below looks.
    const fs::path program = outer / "r" / "b" / "program";
    fs::create_directories(program);
    {
        std::ofstream archive(program / "tolvik.lcf", std::ios::binary);
        archive.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    NoWindow wait;
    vm::RecoverKeyDataInto(QString::fromStdString(program.string()) + u'/', wait, kCap);

    std::int64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(outer / "r"); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (p == outer / "r" / "b" || p == program || p == program / "tolvik.lcf")
            continue;
        const fs::path rel = p.lexically_relative(program);
        if (rel.empty() || *rel.begin() == "..")
            Fail("written outside the program folder", p);
        if (it->is_symlink())
            Fail("a link was made", p);
        if (it->is_regular_file())
            total += std::int64_t(it->file_size());
    }
    if (total > kCap)
        Fail("the files written pass the cap", program);
    return 0;
}
