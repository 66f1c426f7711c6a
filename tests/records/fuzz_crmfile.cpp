// Reads any bytes as a customer book. Whatever is read must save, and the
// saved form must read back whole and settle after one more round (version 1
// and 2 records lose their empty lines on the first round).
#include "records/crmfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "customer book property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const vm::CrmReadResult first = vm::ReadCrmFile(input);
    vm::CrmCsv(first.records);
    const QByteArray saved1 = vm::WriteCrmFile(first.records);
    const vm::CrmReadResult second = vm::ReadCrmFile(saved1);
    Check(second.status == vm::CrmReadResult::Complete, "a saved book reads whole");
    Check(second.records.size() == first.records.size(), "no record is lost by a save");
    const QByteArray saved2 = vm::WriteCrmFile(second.records);
    const vm::CrmReadResult third = vm::ReadCrmFile(saved2);
    Check(third.records == second.records, "a book settles after one round");
    Check(vm::WriteCrmFile(third.records) == saved2, "a settled book saves the same bytes");
    return 0;
}
