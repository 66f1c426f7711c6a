// Takes the input as the program's profile file. Whatever it holds, the
// profile opens without waiting, reads its keys, and takes a write that reads
// back; a profile it could not read is kept aside with the input's bytes
// whole, never rewritten in place.
#include "framework/profile.h"
#include "framework/seams.h"
#include "tests/support/fuzzscratch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "profile property broken: %s\n", what);
        std::abort();
    }
}

class Quiet : public vm::Prompter {
public:
    int told = 0;
    int MessageBox(const QString&, const QString&, unsigned, QWidget*) override { return ++told, vm::IDOK; }
    bool InputBox(const QString&, QString&, bool, QWidget*) override { return false; }
};

QString Folder()
{
    static const QString folder = vm::test::FuzzScratchFolder("vm-profilefuzz");
    return folder;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Quiet prompter;
    static const bool installed = (vm::Prompter::Install(&prompter), true);
    (void)installed;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QDir dir(Folder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    // A new name each time: the program's profile is told once per file and run.
    static int serial = 0;
    const QString path = dir.filePath(QStringLiteral("p%1.ini").arg(++serial));
    {
        QFile f(path);
        Check(f.open(QIODevice::WriteOnly) && f.write(input) == input.size(), "fixture written");
    }
    const int toldBefore = prompter.told;
    {
        vm::Profile profile(path);
        profile.GetInt(QStringLiteral("MACHINING"), QStringLiteral("MODEL"), -1);
        profile.GetString(QStringLiteral("General"), QStringLiteral("CodePage"), QString());
        for (const QString& key : profile.Keys(QStringLiteral("MACHINING")))
            profile.GetString(QStringLiteral("MACHINING"), key, QString());
        profile.WriteString(QStringLiteral("MACHINING"), QStringLiteral("PORT"), QStringLiteral("COM5:"));
        Check(profile.GetString(QStringLiteral("machining"), QStringLiteral("port"), QString()) == "COM5:",
              "a value written reads back");
        profile.Sync();
    }
    const bool told = prompter.told != toldBefore;
    const QString aside = path + QStringLiteral(".unreadable");
    Check(told == QFile::exists(aside), "an unreadable profile is told and kept aside");
    if (told)
        Check(Read(aside) == input, "the profile kept aside holds the bytes as they were");
    Check(vm::Profile(path).GetString(QStringLiteral("MACHINING"), QStringLiteral("PORT"), QString()) == "COM5:",
          "the written value is in the profile");
    return 0;
}
