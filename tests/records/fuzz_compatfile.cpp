// Reads any bytes as the interchangeable-key groups. The groups read must
// save and read back as the same groups.
#include "records/compatfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying, so input is valid only during this
    // call.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QStringList> lines = vm::ReadCompatLines(input);
    // Bytes that do not read as a file have nothing to check.
    if (!lines)
        return 0;
    QList<QStringList> groups;
    for (const QString& line : *lines)
        groups.append(vm::SplitCompatNames(line));
    const std::optional<QStringList> written = vm::ReadCompatLines(vm::WriteCompatFile(groups));
    if (!written) {
        std::fprintf(stderr, "groups property broken: saved groups cannot be read\n");
        // Aborting makes the fuzzer keep this input as a crash.
        std::abort();
    }
    QList<QStringList> again;
    for (const QString& line : *written)
        again.append(vm::SplitCompatNames(line));
    if (again != groups) {
        std::fprintf(stderr, "groups property broken: saved groups read back differently\n");
        std::abort();
    }
    return 0;
}
