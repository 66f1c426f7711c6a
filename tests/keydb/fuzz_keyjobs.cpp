// Loads any bytes as a key file and builds every machine text its type has:
// the decode request, the store command, the memory-card program and the
// cut on a machine model the input chooses (over the runs, every model). Each text must be a sequence of
// well-formed commands of the machine's syntax with every number in range.
#include "keydb/sdmemory.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "keymodel/keytibbe.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/dimplejob.h"
#include "machine/jobs/flatcutjob.h"
#include "machine/jobs/k2cutjob.h"
#include "machine/jobs/ldvjob.h"
#include "machine/jobs/storeprogram.h"
#include "machine/jobs/tibbejob.h"
#include "platform/ansicodec.h"
#include "tests/support/machinetext.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(const QString& text, const char* what)
{
    const QString error = vm::test::CheckMachineText(text);
    if (error.isEmpty())
        return;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(error));
    std::abort();
}

void Check(const std::optional<QString>& text, const char* what)
{
    if (text)
        Check(*text, what);
}

// The bitting the operator might have entered: from the input's bytes, whole
// and half depth numbers up to one beyond the depth count.
void SetBitting(CKey& key, const QByteArray& input)
{
    const int depths = std::clamp<int>(key.m_nDepthCount, 0, CKey::kMaxDepths);
    for (size_t i = 0; i < CKey::kMaxCuts; ++i) {
        const auto a = static_cast<unsigned char>(input.at(qsizetype((i * 7) % size_t(input.size()))));
        const auto b = static_cast<unsigned char>(input.at(qsizetype((i * 13 + 5) % size_t(input.size()))));
        key.m_dBittingA[i] = (a % (2 * depths + 3)) / 2.0;
        key.m_dBittingB[i] = (b % (2 * depths + 3)) / 2.0;
    }
}

// The operator's choices in the cut options, from a byte of the input: each
// run takes one set, so that a text's size stays that of one job.
struct Choices {
    explicit Choices(const QByteArray& input)
    {
        for (const char c : input)
            bits = bits * 31 + static_cast<unsigned char>(c);
    }
    bool Bit(int i) const { return (bits >> i) & 1u; }
    int Pick(int shift, int n) const { return static_cast<int>((bits >> shift) % unsigned(n)); }
    unsigned bits = 0;
};

// Machine models 2 and 3 take the same job.
void FlatJob(CKey& key, const Choices& pick)
{
    const vm::FlatCutOrigins origins;
    vm::FlatCutChoices choices;
    choices.autoSense = pick.Bit(0);
    choices.clamp = pick.Pick(1, 3);
    choices.stop = pick.Pick(3, vm::kStopCount);
    choices.auxClamp = pick.Bit(6);
    choices.speed = pick.Pick(7, 5);
    const std::optional<vm::FlatJobFrame> frame = vm::FlatJobFrameOf(key, choices, origins);
    if (!frame)
        return;
    const vm::SideModeScope sideA(key, choices.auxClamp);
    Check(vm::BuildFlatCutJob(key, choices, origins, *frame, vm::BuildCutDataCommand(key, 0, true),
                              [] { return true; }),
          "flat job");
}

// Machine models 0 and 1 take every key type.
void K2Job(int model, CKey& key, const Choices& pick)
{
    const vm::K2Origins origins = vm::FactoryK2Origins(model);
    vm::K2CutChoices choices;
    choices.stop = pick.Bit(10) ? vm::K2InitialStop(key, origins) : pick.Pick(11, vm::kStopCount);
    choices.clamp = pick.Bit(14);
    choices.cutTip = pick.Bit(15);
    choices.speed = pick.Pick(16, 5);
    const std::optional<vm::K2JobFrame> frame = vm::K2JobFrameOf(model, key, choices, origins);
    if (frame)
        Check(vm::BuildK2CutJob(model, key, choices, origins, *frame, [] { return true; }), "K2 job");
}

// Dimple, tubular, Tibbe and LDV keys on machine models 2 and 3.
void LevelJobs(CKey& key, const Choices& pick)
{
    const bool sensed = pick.Bit(0);
    vm::DimpleJobOptions options;
    options.pitch = QStringLiteral("0.5");
    options.cutter = QStringLiteral("2.0");
    options.speedIndex = pick.Pick(7, 5);
    options.autoSense = sensed;
    options.cutTip = pick.Bit(1);
    switch (key.m_nType) {
    case CKey::TypeDimple: Check(vm::BuildDimpleJob(key, options, {}), "dimple job"); break;
    case CKey::TypeTubular: Check(vm::BuildTubularJob(key, options), "tubular job"); break;
    case CKey::TypeTibbe:
        if (auto* tibbe = dynamic_cast<CKeyTibbe*>(&key)) {
            const vm::TibbeJobSettings settings;
            Check(vm::TibbePositioningText(key, sensed, settings), "Tibbe positioning");
            for (int c = 0; c < std::clamp<int>(key.m_nDepthCount, 0, CKey::kMaxDepths); ++c)
                if (vm::IsTibbeLevelUsed(key, c))
                    Check(vm::TibbeLevelText(*tibbe, c + 1, sensed, settings), "Tibbe level");
            Check(vm::TibbeClosingText(), "Tibbe closing");
        }
        break;
    case CKey::TypeLDV: {
        const vm::LdvJobSettings settings;
        Check(vm::LdvJobText(key, sensed, settings), "LDV side A");
        vm::MirrorLdvBitting(key);
        Check(vm::LdvJobText(key, sensed, settings), "LDV side B");
        vm::MirrorLdvBitting(key);
        break;
    }
    default: break;
    }
}

void KeyDataTexts(const CKey& key)
{
    const QString program = vm::BuildCutDataCommand(key, 0, true);
    Check(program, "key-data command");
    for (int stop = 0; stop < vm::kStopCount; ++stop)
        Check(vm::BuildCutDataCommand(key, stop + 1, true) + QStringLiteral("!DE;"), "decode request");
    Check(vm::StoreProgramCommand(QStringLiteral("Arvena\\ABC12"), program), "store command");
    const QByteArray card = vm::SdProgramBytes(program, false);
    if (card.isEmpty() || card.back() != '\0' || card.indexOf('\0') != card.size() - 1) {
        std::fprintf(stderr, "memory-card program: not one text ended by its only zero byte\n");
        std::abort();
    }
    Check(vm::AnsiCodec::Decode(card.chopped(1)), "memory-card program");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        vm::AnsiCodec::SetCodePage("GBK");
        return true;
    }();
    (void)setUp;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(input);
    if (!key)
        return 0;
    SetBitting(*key, input);
    const Choices pick(input);
    KeyDataTexts(*key);
    // One machine model a run: a laser key's job alone is millions of characters.
    const int model = pick.Pick(20, 4);
    if (model <= 1)
        K2Job(model, *key, pick);
    else if (key->m_nType >= CKey::TypeBitDouble && key->m_nType <= CKey::TypeLaserRoute)
        FlatJob(*key, pick);
    else
        LevelJobs(*key, pick);
    return 0;
}
