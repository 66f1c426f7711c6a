// Takes any bytes as a bitting text, typed or decoded by the machine, for a
// key of every type: the first bytes set the cut and depth counts, the side
// mode and one label, the rest is the text. Every depth number the text
// gives stays within the key's depths, each has a text, and the key-data
// command carrying the bitting is well formed.
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "machine/jobs/cutdatacommand.h"
#include "platform/ansicodec.h"
#include "tests/support/machinetext.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bitting property broken: %s\n", what);
        std::abort();
    }
}

void CheckBitting(const CKey& key)
{
    const int cuts = std::clamp<int>(key.m_nCutCount, 0, CKey::kMaxCuts);
    const int depths = std::clamp<int>(key.m_nDepthCount, 0, CKey::kMaxDepths);
    if (key.m_nType == CKey::TypeDimple) {
        const auto& dimple = static_cast<const CKeyDimple&>(key);
        for (int r = 0; r < std::clamp<int>(dimple.m_nRowCount, 0, CKeyDimple::kMaxRows); ++r)
            for (int j = 0; j < std::clamp<int>(dimple.m_nDimpleCount[r], 0, CKeyDimple::kMaxDimples); ++j) {
                const double v = dimple.m_dDimpleBitting[r][j];
                Check(std::isfinite(v) && v >= 0, "a dimple's depth number is a number");
            }
    } else {
        for (int i = 0; i < cuts; ++i)
            for (double v : {key.m_dBittingA[size_t(i)], key.m_dBittingB[size_t(i)]}) {
                Check(v >= 0 && v <= depths, "a depth number within the key's depths");
                if (v >= 1)
                    Check(!key.FormatDepth(v).isEmpty(), "a depth number has a text");
            }
    }
    key.GetCode();
    const QString command = vm::BuildCutDataCommand(key, 0, false);
    const QString error = vm::test::CheckMachineText(command);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    Check(error.isEmpty(), "the key-data command with the bitting is well formed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    if (size < 4)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    for (int type = 0; type <= CKey::TypeLDV; ++type) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        key->m_nCutCount = data[0] % (CKey::kMaxCuts + 1);
        key->m_nDepthCount = data[1] % (CKey::kMaxDepths + 1);
        key->m_nSideMode = data[2] % 4;
        key->m_szDepthLabels[data[3] % CKey::kMaxDepths] = static_cast<char16_t>(text.isEmpty() ? u';' : text.front().unicode());
        for (int i = 0; i < CKey::kMaxCuts; ++i) {
            key->m_dPositionA[size_t(i)] = key->m_dPositionB[size_t(i)] = 3.0 + i;
            key->m_dDepthA[size_t(i)] = key->m_dDepthB[size_t(i)] = 0.3 * i;
        }
        key->SetCode(text);
        CheckBitting(*key);
        key->SetCode(key->ConvertDecodedCode(text));
        CheckBitting(*key);
        const QString translated = key->TranslateKeyCode(text);
        if (!translated.isEmpty()) {
            key->SetCode(translated);
            CheckBitting(*key);
        }
    }
    return 0;
}
