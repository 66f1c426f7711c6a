// Takes the input as the desktop program's command line (arguments split at
// zero bytes) and reads its preset list. The presets are the ones the plain
// rule gives (comma-separated tokens, the first marker found in a token sets
// its preset from the token's fourth character on, trimmed; the last token
// of a kind wins), worked out here the slow way on inputs short enough for it.
#include "desktop/commandline.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

vm::CommandLinePresets SlowPresets(const QString& list)
{
    vm::CommandLinePresets presets;
    for (const QString& token : list.split(u',')) {
        const QString value = token.mid(3).trimmed();
        if (token.contains(QLatin1String("mk:")))
            presets.maker = value;
        else if (token.contains(QLatin1String("md:")))
            presets.model = value;
        else if (token.contains(QLatin1String("bt:")))
            presets.bitting = value;
    }
    return presets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& a : input.split('\0'))
        arguments << QString::fromUtf8(a);
    const std::optional<QString> list = vm::PresetListArgument(arguments);
    if (!list)
        return 0;
    if (list->isEmpty() || list->startsWith(u'/') || list->startsWith(u'-'))
        std::abort();
    vm::CommandLinePresets presets;
    vm::ParsePresetList(*list, presets);
    if (size <= 4096) {
        const vm::CommandLinePresets slow = SlowPresets(*list);
        if (presets.maker != slow.maker || presets.model != slow.model || presets.bitting != slow.bitting) {
            std::fprintf(stderr, "presets differ from the plain rule\n");
            std::abort();
        }
    }
    return 0;
}
