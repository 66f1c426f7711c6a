// The key-data recovery against its anchors on the same archive: the
// extraction layer alone (every entry read and written under its stored
// name, nothing else) and Info-ZIP's unzip. The archives hold 2,000, 20,000
// and 100,000 small key files in one folder, the case where looking names up
// without regard to case cost the most. Reports per size the recovery's time
// and, as counters, the anchors' times and the ratios per_layer (recovery /
// extraction layer; the goal is at most 1.3) and per_unzip.
#include "deploy/keydatarecovery.h"
#include "deploy/zipextractor.h"

#include "benchanchors.h"
#include "ziptools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// "tolvik.lcf" with n key files in one folder, made once per size.
const QString& Archive(int n)
{
    static std::map<int, QString> made;
    auto it = made.find(n);
    if (it == made.end()) {
        const QString path = Scratch().filePath(QStringLiteral("keys%1.lcf").arg(n));
        const char* body = "z.close()\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                           "text = b'key profile 0123456789 ABCDEFGHIJ\\n' * 20\n"
                           "for i in range(int(args[0])):\n"
                           "    z.writestr('model/Arvena/AV%06d.vif' % i, text + str(i).encode())\n";
        const bool ok = ziptest::MakePythonZip(path, QString::fromLatin1(body), {QString::number(n)});
        it = made.emplace(n, ok ? path : QString()).first;
    }
    return it->second;
}

// A fresh program folder holding only the archive.
QString FreshProgramFolder(const QString& archive)
{
    const QString dir = Scratch().filePath("program");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QFile::link(archive, dir + "/tolvik.lcf");
    return dir + u'/';
}

class NoWaitWindow : public vm::RecoveryWaitWindow {
public:
    void Open() override {}
    void EntryStarting(const QString&) override {}
    void Close() override {}
};

using Clock = std::chrono::steady_clock;

// Seconds one extraction into a fresh program folder takes; negative when it failed.
template <class Extract>
double Timed(const QString& archive, Extract extract)
{
    const QString program = FreshProgramFolder(archive);
    const Clock::time_point start = Clock::now();
    const bool ok = extract(program);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return ok ? seconds : -1;
}

// One iteration extracts the archive three ways, in an order that turns
// from one iteration to the next, so that the ratios compare runs made side
// by side on a machine whose load changes. The iteration's time is the
// recovery's.
void BM_Recovery(benchmark::State& state)
{
    const QString archive = Archive(int(state.range(0)));
    if (archive.isEmpty()) {
        state.SkipWithError("cannot make the archive (python3 missing?)");
        return;
    }
    NoWaitWindow wait;
    const auto recover = [&](const QString& program) {
        vm::RecoverKeyDataInto(program, wait);
        return QFile::exists(program + "model/Arvena/AV000000.vif");
    };
    const auto layer = [&](const QString& program) { return ziptest::ExtractWithLayer(archive, program); };
    const auto unzip = [&](const QString& program) { return ziptest::ExtractWithUnzip(archive, program); };
    double total[3] = {0, 0, 0}; // recovery, extraction layer, unzip
    int turn = 0;
    for (auto _ : state) {
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int which = (turn + k) % 3;
            seconds[which] = which == 0   ? Timed(archive, recover)
                             : which == 1 ? Timed(archive, layer)
                                          : Timed(archive, unzip);
        }
        ++turn;
        if (seconds[0] < 0 || seconds[1] < 0 || seconds[2] < 0) {
            state.SkipWithError("an extraction failed (unzip missing?)");
            break;
        }
        for (int k = 0; k < 3; ++k)
            total[k] += seconds[k];
        state.SetIterationTime(seconds[0]);
    }
    if (total[1] > 0 && total[2] > 0) {
        const double n = double(state.iterations());
        state.counters["layer_ms"] = total[1] / n * 1000;
        state.counters["unzip_ms"] = total[2] / n * 1000;
        state.counters["per_layer"] = total[0] / total[1];
        state.counters["per_unzip"] = total[0] / total[2];
    }
}

BENCHMARK(BM_Recovery)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
