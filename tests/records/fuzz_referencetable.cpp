// Reads any bytes as a reference table. A table that is read must write
// back as lines of the very bytes it was read from, read again to the same
// header and rows, and keep its rows whole when one of them is changed.
#include "platform/ansicodec.h"
#include "records/commalist.h"
#include "records/referencetable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "reference table property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<vm::ReferenceTable> table = vm::ReadReferenceTable(input);
    if (!table)
        return 0;
    Check(table->rows.size() == table->rowBytes.size(), "every row has its bytes");
    const QStringList columns = vm::SplitCommaList(table->header);
    for (const QString& row : table->rows)
        Check(vm::SplitCommaList(row).size() <= row.count(u',') + 1, "a row splits into at most its fields");
    (void)columns;

    const QByteArray written = vm::WriteReferenceTable(*table);
    const std::optional<vm::ReferenceTable> again = vm::ReadReferenceTable(written);
    Check(again.has_value(), "a written table reads");
    Check(again->header == table->header && again->rows == table->rows, "a written table reads the same");
    Check(again->headerBytes == table->headerBytes && again->rowBytes == table->rowBytes,
          "every line is written back as its bytes");

    // One row changed as the editor changes it: the others keep their bytes.
    if (table->rows.isEmpty())
        return 0;
    vm::ReferenceTable edited = *table;
    const qsizetype at = static_cast<qsizetype>(input.size() % table->rows.size());
    edited.rows[at] = QStringLiteral("Kia,Soul,8A");
    const std::optional<vm::ReferenceTable> saved = vm::ReadReferenceTable(vm::WriteReferenceTable(edited));
    Check(saved && saved->rows.size() == table->rows.size(), "an edit keeps the number of rows");
    for (qsizetype i = 0; i < table->rows.size(); ++i)
        Check(i == at ? saved->rows.at(i) == edited.rows.at(i) : saved->rowBytes.at(i) == table->rowBytes.at(i),
              "an edit changes its own row only");
    return 0;
}
