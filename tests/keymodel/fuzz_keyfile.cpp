// Loads any bytes as a key file, on the desktop and on the handheld. A file
// that loads must save, and the saved form must load back to the same
// bytes: at once for version 7 and later, after one more round for older
// files, whose missing items meet the load corrections only then.
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "platform/edition.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "key file property broken: %s\n", what);
        std::abort();
    }
}

void RoundTrip(const QByteArray& input)
{
    const std::unique_ptr<CKey> first = CKey::LoadFromBytes(input);
    if (!first)
        return;
    const QByteArray saved1 = CKey::SaveToBytes(*first);
    Check(!saved1.isEmpty(), "a loaded key saves");
    const std::unique_ptr<CKey> second = CKey::LoadFromBytes(saved1);
    Check(second != nullptr, "a saved key loads");
    const QByteArray saved2 = CKey::SaveToBytes(*second);
    if (qFromLittleEndian<int32_t>(input.constData()) >= 7) {
        Check(saved2 == saved1, "load(save(load(x))) saves as load(x) does");
        return;
    }
    const std::unique_ptr<CKey> third = CKey::LoadFromBytes(saved2);
    Check(third != nullptr, "a saved key loads again");
    Check(CKey::SaveToBytes(*third) == saved2, "a key settles after one round");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        return true;
    }();
    (void)setUp;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RoundTrip(input);
    {
        vm::EditionScope handheld(vm::Edition::Handheld);
        RoundTrip(input);
    }
    return 0;
}
