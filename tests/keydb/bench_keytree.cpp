// Filling the key tree from 2,000, 20,000 and 100,000 key files (ten to a
// folder under 40 makers), against a C++ walk of the same tree that opens and
// reads every file with open, read and close and does nothing else.
//   bench_keytree                      timings and ratios
//   bench_keytree --memory 20000       peak memory of the key database's
//                                      background fill shown in a tree view,
//                                      and the longest pause of the interface
//                                      thread meanwhile (one size per run)
#include "framework/profile.h"
#include "keydb/keydatabase.h"
#include "keydb/keytree.h"
#include "keymodel/key.h"
#include "tests/support/benchratio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kTopFolders = 40;
constexpr int kKeysPerFolder = 10;

struct GeneratedTree {
    explicit GeneratedTree(int keys)
    {
        std::vector<QByteArray> records;
        for (int type = 0; type < 10; ++type) {
            std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
            key->m_strRemark = QStringLiteral("Sample remark %1 ").arg(type).repeated(8);
            records.push_back(CKey::SaveToBytes(*key));
        }
        const int folders = keys / kKeysPerFolder;
        const int subPerTop = folders / kTopFolders - 1;
        int n = 0;
        auto fill = [&](const QString& folder) {
            QDir().mkpath(folder);
            for (int k = 0; k < kKeysPerFolder; ++k, ++n) {
                QFile file(folder + QStringLiteral("K%1.vif").arg(n, 6, 10, QChar(u'0')));
                if (!file.open(QIODevice::WriteOnly) || file.write(records[std::size_t(n % 10)]) < 0)
                    std::abort();
            }
        };
        for (int t = 0; t < kTopFolders; ++t) {
            const QString top = root + QStringLiteral("Maker %1/").arg(t);
            fill(top);
            for (int s = 0; s < subPerTop; ++s)
                fill(top + QStringLiteral("Model %1/").arg(s));
        }
        count = n;
    }
    QTemporaryDir dir;
    QString program = dir.path() + u'/';
    QString root = program + QStringLiteral("model/");
    int count = 0;
};

const GeneratedTree& Tree(int keys)
{
    static std::map<int, std::unique_ptr<GeneratedTree>> trees;
    std::unique_ptr<GeneratedTree>& t = trees[keys];
    if (!t)
        t = std::make_unique<GeneratedTree>(keys);
    return *t;
}

void Report(benchmark::State& state, int keys)
{
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()) * keys, benchmark::Counter::kIsRate);
}

void BM_Walk(benchmark::State& state)
{
    const GeneratedTree& tree = Tree(int(state.range(0)));
    const std::filesystem::path root(tree.root.toStdString());
    std::vector<char> buffer;
    for (auto _ : state) {
        long long bytes = 0;
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            bytes += vm::bench::PosixReadFile(entry.path().c_str(), buffer);
            ++files;
        }
        if (files != tree.count)
            state.SkipWithError("the walk missed files");
        benchmark::DoNotOptimize(bytes);
    }
    Report(state, tree.count);
}

void BM_FillHere(benchmark::State& state)
{
    const GeneratedTree& tree = Tree(int(state.range(0)));
    for (auto _ : state) {
        vm::KeyTree keys(tree.root);
        keys.FillKeyTree(tree.root, nullptr, {});
        if (keys.Model().rowCount() != kTopFolders || keys.FilledKeys() != tree.count)
            state.SkipWithError("the tree is not whole");
        state.PauseTiming();  // emptying the tree is no part of filling it
        keys.Clear();
        state.ResumeTiming();
    }
    Report(state, tree.count);
}

// Until the last item is in the model, the interface thread running its events.
void BM_FillInBackground(benchmark::State& state)
{
    const GeneratedTree& tree = Tree(int(state.range(0)));
    for (auto _ : state) {
        vm::KeyTree keys(tree.root);
        vm::KeyTreeWalk walk;
        walk.folder = tree.root;
        walk.expandTopLevel = true;
        keys.StartFill(walk, {});
        while (keys.IsFilling())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (keys.Model().rowCount() != kTopFolders || keys.FilledKeys() != tree.count)
            state.SkipWithError("the tree is not whole");
        state.PauseTiming();
        keys.Clear();
        state.ResumeTiming();
    }
    Report(state, tree.count);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    b->Repetitions(5);
}

BENCHMARK(BM_Walk)->Apply(Sizes);
BENCHMARK(BM_FillHere)->Apply(Sizes);
BENCHMARK(BM_FillInBackground)->Apply(Sizes);

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// The key database as the dialog drives it: background fill into a shown
// tree view. Prints the memory the filled tree holds and the peak while
// filling, per key, and the longest gap between two ticks of a 10 ms timer.
int MeasureMemory(int keys)
{
    const GeneratedTree& tree = Tree(keys);
    QTemporaryDir profileDir;
    vm::Profile profile(profileDir.filePath("profile.ini"));
    const long before = StatusKiB("VmRSS");
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak starts again from here
    }
    vm::KeyDatabase db(tree.program, profile);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&db.Tree(vm::KeyDatabase::KeyTreeId).Model());
    view.resize(300, 600);
    view.show();

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(10);
    clock.start();
    db.RebuildKeyTree();
    while (db.IsFilling())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 took = clock.elapsed();
    QCoreApplication::processEvents();
    const long held = StatusKiB("VmRSS") - before;
    const long peak = StatusKiB("VmHWM") - before;
    std::printf("%d keys: filled in %lld ms, interface paused at most %lld ms; held %.1f MiB (%.0f B/key), "
                "peak %.1f MiB (%.0f B/key)\n",
                tree.count, (long long)took, (long long)longest, held / 1024.0, held * 1024.0 / tree.count,
                peak / 1024.0, peak * 1024.0 / tree.count);
    return db.Tree(vm::KeyDatabase::KeyTreeId).FilledKeys() == tree.count ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--memory") {
        const int keys = std::atoi(argv[2]);
        Tree(keys);  // made before the measure begins
        return MeasureMemory(keys);
    }
    return vm::bench::RunWithRatios(argc, argv, {{"BM_FillHere", "BM_Walk"}, {"BM_FillInBackground", "BM_Walk"}});
}
