// Reads any bytes as the key lookup table and walks it as the lookup pane
// does: makers, a maker's models, a model's years and a car's blank codes.
// Whatever the table holds, every list names each entry once, no entry is
// empty, and the chosen blank maker is one of the makers listed.
#include "keydb/keylookup.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "key lookup property broken: %s\n", what);
        std::abort();
    }
}

void CheckList(const QStringList& list, const char* what)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        Check(!list.at(i).isEmpty(), what);
        Check(!list.at(i).contains(u'\n'), what);
        for (qsizetype j = 0; j < i; ++j)
            Check(list.at(i) != list.at(j), what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = vm::ReadKeyLookupLines(input);
    for (const QString& line : lines)
        Check(!line.contains(u'\n'), "a line holds no line feed");
    const QStringList makers = vm::LookupMakers(lines);
    CheckList(makers, "makers");
    for (const QString& maker : makers.mid(0, 3)) {
        const QStringList models = vm::LookupModels(lines, maker);
        CheckList(models, "models");
        for (const QString& model : models.mid(0, 3)) {
            const QStringList years = vm::LookupYears(lines, maker, model);
            CheckList(years, "years");
            for (const QString& year : years.mid(0, 2)) {
                for (const QString& choice : {QString(), QStringLiteral("silca"), maker}) {
                    const vm::LookupBlanks blanks = vm::LookupBlankCodes(lines, maker, model, year, choice);
                    CheckList(blanks.makers, "blank makers");
                    Check(blanks.selected < static_cast<int>(blanks.makers.size()), "the choice is listed");
                    if (blanks.selected >= 0)
                        Check(blanks.makers.at(blanks.selected) == choice.toUpper(), "the choice is the one listed");
                }
            }
        }
    }
    return 0;
}
