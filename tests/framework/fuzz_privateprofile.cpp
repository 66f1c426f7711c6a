// Reads any bytes as a private profile file ("update.ini", "mat.ini"), then
// writes one value into it. Whatever the file held, the value written reads
// back as written, every other section's and key's value stays as it was,
// and a file that is not changed is written back as the same text.
#include "framework/privateprofile.h"
#include "platform/ansicodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const vm::PrivateProfileFile file = vm::PrivateProfileFile::FromBytes(input);

    // Unchanged, the text survives a write and a read.
    const vm::PrivateProfileFile again = vm::PrivateProfileFile::FromBytes(file.Bytes());
    Check(again.Bytes() == file.Bytes(), "an unchanged file is written back the same");

    struct Entry {
        QString section, key, value;
    };
    std::vector<Entry> before;
    for (const QString& section : file.Sections()) {
        for (const QString& key : file.Keys(section))
            before.push_back({section, key, file.GetString(section, key, QStringLiteral("<none>"))});
        file.GetInt(section, QStringLiteral("n"), 7);
    }

    const QString section = input.size() > 3 && input.at(0) % 2 ? file.Sections().value(0, Word(input, 1, 4))
                                                                  : Word(input, 1, 4);
    const QString key = Word(input, 5, 3);
    const QString value = Word(input, 8, 6);
    vm::PrivateProfileFile changed = vm::PrivateProfileFile::FromBytes(input);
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
