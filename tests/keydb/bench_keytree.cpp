// Filling the key tree from 20,000 key files in 2,000 folders, against a bare
// walk of the same tree that opens and reads every file and does nothing else.
// Run each alone to see its own peak memory:
//   bench_keytree --benchmark_filter=BM_BareWalk
//   bench_keytree --benchmark_filter=BM_FillKeyTree
#include "keydb/keytree.h"
#include "keymodel/key.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

namespace {

constexpr int kTopFolders = 40;
constexpr int kSubFolders = 49;   // per top folder: 40 + 40 * 49 = 2,000 folders
constexpr int kKeysPerFolder = 10;  // 20,000 key files
constexpr int kKeys = (kTopFolders + kTopFolders * kSubFolders) * kKeysPerFolder;

struct GeneratedTree {
    GeneratedTree()
    {
        std::vector<QByteArray> keys;
        for (int type = 0; type < 10; ++type) {
            std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
            key->m_strRemark = QStringLiteral("Sample remark %1 ").arg(type).repeated(8);
            keys.push_back(CKey::SaveToBytes(*key));
        }
        int n = 0;
        auto fill = [&](const QString& folder) {
            QDir().mkpath(folder);
            for (int k = 0; k < kKeysPerFolder; ++k, ++n) {
                QFile file(folder + QStringLiteral("K%1.vif").arg(n, 5, 10, QChar(u'0')));
                file.open(QIODevice::WriteOnly);
                file.write(keys[n % 10]);
            }
        };
        for (int t = 0; t < kTopFolders; ++t) {
            const QString top = root + QStringLiteral("Maker %1/").arg(t);
            fill(top);
            for (int s = 0; s < kSubFolders; ++s)
                fill(top + QStringLiteral("Model %1/").arg(s));
        }
    }
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/model/");
};

const GeneratedTree& Tree()
{
    static const GeneratedTree tree;
    return tree;
}

void Report(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kKeys, benchmark::Counter::kIsRate);
}

void BM_BareWalk(benchmark::State& state)
{
    const std::filesystem::path root(Tree().root.toStdString());
    for (auto _ : state) {
        qint64 bytes = 0;
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            QFile file(QString::fromStdString(entry.path().string()));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
            ++files;
        }
        if (files != kKeys)
            state.SkipWithError("the walk missed files");
        benchmark::DoNotOptimize(bytes);
    }
    Report(state);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

void BM_FillKeyTree(benchmark::State& state)
{
    const QString root = Tree().root;
    for (auto _ : state) {
        vm::KeyTree tree(root);
        tree.FillKeyTree(root, nullptr, {});
        if (tree.Model().rowCount() != kTopFolders)
            state.SkipWithError("the tree is not whole");
        benchmark::DoNotOptimize(tree);
    }
    Report(state);
}
BENCHMARK(BM_FillKeyTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
