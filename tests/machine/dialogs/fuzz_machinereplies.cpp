// Takes any bytes as what the machine answers, arriving in pieces as the
// serial reads deliver them: the reply loop keeps within its buffer, the
// decoded bitting is what lies between "!RB" and the next ";", only a
// whole answer gives machine parameters, and the machine parameters read from
// an answer save as a well-formed command that holds the same values.
#include "machine/dialogs/decodereader.h"
#include "machine/link/machineparameters.h"
#include "machine/link/replyreader.h"
#include "platform/ansicodec.h"
#include "tests/support/machinetext.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "machine reply property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    if (size < 1)
        return 0;
    // The first byte sets how the answer is cut into reads; the rest is the answer.
    const size_t piece = 1 + data[0] % 64;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    qsizetype at = 0;
    int emptyReads = data[0] >> 6;
    std::atomic<std::int32_t> readsLeft{30};
    const QByteArray reply = vm::CollectReply(readsLeft, [&](char* buffer, qint64 maxSize) -> qint64 {
        if (emptyReads > 0) {
            --emptyReads;
            return 0;
        }
        const qint64 n = std::min<qint64>({static_cast<qint64>(piece), maxSize, answer.size() - at});
        std::memcpy(buffer, answer.constData() + at, static_cast<size_t>(n));
        at += n;
        return n;
    });
    Check(reply.size() < vm::kReplyBufferSize, "the reply keeps room for its zero");
    Check(answer.startsWith(reply), "the reply is the start of the answer");
    Check(readsLeft.load() >= 0, "the read count never goes below 0");

    const QString text = vm::AnsiCodec::Decode(reply);
    if (const std::optional<QString> bitting = vm::DecodedBitting(text)) {
        Check(!bitting->contains(u';'), "a bitting ends at the first \";\"");
        Check(text.contains(QStringLiteral("!RB") + *bitting + u';'), "a bitting is what the answer held");
    }

    const std::vector<vm::MachineParameterValue> values = vm::ParseMachineParameters(text);
    Check(values.size() <= vm::kMachineParameterCount, "at most eleven parameters");
    // Only a whole answer gives values, all eleven, and then the same ones.
    const vm::MachineReply whole = vm::ReadMachineReply(text);
    Check(whole.problem == vm::MachineReply::Whole ? whole.values.size() == vm::kMachineParameterCount
                                                   : whole.values.empty(),
          "values only from a whole answer");
    Check(whole.problem != vm::MachineReply::Whole || text.contains(u';'), "a whole answer has its end");
    Check(vm::MachineReplyRefusal(whole, text).isEmpty() == (whole.problem == vm::MachineReply::Whole),
          "what is not whole is said");
    vm::MachineParameters saved{};
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i);
        const QString shown = vm::MachineParameterText(values[i]);
        const vm::ParameterToSave unchanged = vm::MachineParameterToSave(index, shown, &values[i]);
        if (unchanged.status != vm::TypedLength::Ok)
            continue;
        Check(values[i].hundredths == unchanged.hundredths, "a value saved unchanged is the machine's own");
        // Typed again as the edit shows it, it is the same value; the range
        // holds only for what is typed.
        const vm::ParameterToSave typed = vm::MachineParameterToSave(index, shown, nullptr);
        const bool inRange = vm::MachineParameterRange(index).Contains(unchanged.hundredths / 100.0);
        Check(typed.status == (inRange ? vm::TypedLength::Ok : vm::TypedLength::OutOfRange),
              "a value typed again is refused exactly when it lies outside the range");
        Check(!inRange || typed.hundredths == unchanged.hundredths, "a value shown and typed again keeps its value");
        saved[i] = unchanged.hundredths;
    }
    const QString command = vm::SaveMachineParametersCommand(saved);
    const QString error = vm::test::CheckMachineText(command);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    Check(error.isEmpty(), "the save command is well formed");
    return 0;
}
