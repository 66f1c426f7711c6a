// The key-data recovery against its anchors on the same archive: the
// extraction layer alone (every entry read and written under its stored
// name, nothing else) and Info-ZIP's unzip. The archives hold 2,000, 20,000
// and 100,000 small key files in one folder, the case where looking names up
// without regard to case cost the most. Reports per size the recovery's time
// and, as counters, the anchors' times and the ratios per_layer (recovery /
// extraction layer; the goal is at most 1.3) and per_unzip, by the time that
// passed and by processor time (cpu_per_layer, cpu_per_unzip).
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

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

// A fresh program folder holding only the archive, with the removal of the
// last one written out, so that no run pays for the one before it.
QString FreshProgramFolder(const QString& archive)
{
    const QString dir = Scratch().filePath("program");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QFile::link(archive, dir + "/tolvik.lcf");
    const int fd = ::open(QFile::encodeName(Scratch().path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    return dir + u'/';
}

class NoWaitWindow : public vm::RecoveryWaitWindow {
public:
    void Open() override {}
    void EntryStarting(const QString&) override {}
    void Close() override {}
};

using Clock = std::chrono::steady_clock;

// Processor time (user and system) of this thread and of the children waited for.
double CpuSeconds()
{
    const auto seconds = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    rusage self{}, children{};
    ::getrusage(RUSAGE_THREAD, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
}

struct Cost {
    double wall = 0;
    double cpu = 0;
    bool ok = true;
};

// What one extraction into a fresh program folder costs.
template <class Extract>
Cost Timed(const QString& archive, Extract extract)
{
    const QString program = FreshProgramFolder(archive);
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    Cost cost;
    cost.ok = extract(program);
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    cost.cpu = CpuSeconds() - cpu;
    return cost;
}

// One iteration extracts the archive three ways, in an order that turns
// from one iteration to the next, so that the ratios compare runs made side
// by side on a machine whose load changes. The iteration's time is the
// recovery's. Besides the time that passed, the processor time each took
// is compared, which the other work on a shared machine disturbs less.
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
    Cost total[3]; // recovery, extraction layer, unzip
    int turn = 0;
    for (auto _ : state) {
        Cost cost[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (turn + k) % 3;
            cost[which] = which == 0   ? Timed(archive, recover)
                          : which == 1 ? Timed(archive, layer)
                                       : Timed(archive, unzip);
        }
        ++turn;
        if (!cost[0].ok || !cost[1].ok || !cost[2].ok) {
            state.SkipWithError("an extraction failed (unzip missing?)");
            break;
        }
        for (int k = 0; k < 3; ++k) {
            total[k].wall += cost[k].wall;
            total[k].cpu += cost[k].cpu;
        }
        state.SetIterationTime(cost[0].wall);
    }
    if (total[1].wall > 0 && total[2].wall > 0) {
        const double n = double(state.iterations());
        state.counters["layer_ms"] = total[1].wall / n * 1000;
        state.counters["unzip_ms"] = total[2].wall / n * 1000;
        state.counters["per_layer"] = total[0].wall / total[1].wall;
        state.counters["per_unzip"] = total[0].wall / total[2].wall;
        state.counters["cpu_per_layer"] = total[0].cpu / total[1].cpu;
        state.counters["cpu_per_unzip"] = total[0].cpu / total[2].cpu;
    }
}

// Short runs are repeated more, so that each size is measured for some seconds.
BENCHMARK(BM_Recovery)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(2000)->Iterations(30);
BENCHMARK(BM_Recovery)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(20000)->Iterations(10);
BENCHMARK(BM_Recovery)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(100000)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
