// Takes the input as the text of "mat.ini" and lists its material names.
// The list is the one the plain rule gives (each text between the next "["
// and the next "]" from where the last "]" left off), worked out here the
// slow way on inputs short enough for it.
#include "machine/jobs/materialpresets.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QStringList SlowNames(const QString& text)
{
    QStringList names;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', from);
        const qsizetype close = text.indexOf(u']', from);
        if (open < 0 || close < 0)
            return names;
        names.append(close > open ? text.mid(open + 1, close - open - 1) : QString());
        from = close + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList names = vm::ScanMaterialNames(text);
    if (size <= 4096 && names != SlowNames(text)) {
        std::fprintf(stderr, "material names differ from the plain rule\n");
        std::abort();
    }
    return 0;
}
