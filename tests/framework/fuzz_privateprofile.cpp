// Reads any bytes as a private profile file ("update.ini", "mat.ini"), then
// writes one value into it. Whatever the file held, a file written without a
// change reads back with the same sections, keys and values, the value
// written reads back as written, and every other section's and key's value
// stays as it was. (Bytes the file's code page cannot read become "?" at the
// first write, so values are compared from the file as one write leaves it.)
#include "framework/privateprofile.h"
#include "platform/ansicodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "private profile property broken: %s\n", what);
        std::abort();
    }
}

// A name or value the writer can hold: letters and digits from the input's
// bytes, as the programs' own names and values are.
QString Word(const QByteArray& input, qsizetype from, int length)
{
    static const char kLetters[] = "abcXYZ019 _.";
    QString word;
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(input.isEmpty() ? 0 : input.at((from + i) % input.size()));
        word += QLatin1Char(kLetters[b % (sizeof kLetters - 1)]);
    }
    return word.trimmed().isEmpty() ? QStringLiteral("k") : word.trimmed();
}

struct Entry {
    QString section, key, value;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const vm::PrivateProfileFile& file)
{
    std::vector<Entry> entries;
    for (const QString& section : file.Sections()) {
        for (const QString& key : file.Keys(section))
            entries.push_back({section, key, file.GetString(section, key, QStringLiteral("<none>"))});
        file.GetInt(section, QStringLiteral("n"), 7);
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const vm::PrivateProfileFile read = vm::PrivateProfileFile::FromBytes(input);
    const vm::PrivateProfileFile file = vm::PrivateProfileFile::FromBytes(read.Bytes());
    const std::vector<Entry> before = Entries(file);
    Check(Entries(vm::PrivateProfileFile::FromBytes(file.Bytes())) == before, "an unchanged file reads the same");

    const QString section = input.size() > 3 && input.at(0) % 2 ? file.Sections().value(0, Word(input, 1, 4))
                                                                  : Word(input, 1, 4);
    const QString key = Word(input, 5, 3);
    const QString value = Word(input, 8, 6);
    vm::PrivateProfileFile changed = vm::PrivateProfileFile::FromBytes(read.Bytes());
    changed.WriteString(section, key, value);
    const vm::PrivateProfileFile written = vm::PrivateProfileFile::FromBytes(changed.Bytes());
    Check(written.GetString(section, key, QStringLiteral("<none>")) == value, "the value written reads back");
    for (const Entry& e : before) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        Check(written.GetString(e.section, e.key, QStringLiteral("<none>")) == e.value, "other values stay");
    }
    return 0;
}
