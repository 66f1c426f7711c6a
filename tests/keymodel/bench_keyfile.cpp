// Loading 10,000 key files of about 2 KB, against reading the same files'
// bytes and nothing more.
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keypassword.h"
#include "tests/keymodel/keyfixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10000;

struct KeyFolder {
    KeyFolder()
    {
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        for (int i = 0; i < kFiles; ++i) {
            std::unique_ptr<CKey> key = CKey::CreateKeyOfType(i % 10);
            vm::test::FillEveryField(*key, i % 10);
            key->m_strRemark = QStringLiteral("Remark of key %1: 备注 ").repeated(6);
            key->m_strCodeList = QStringLiteral("1,2,3");
            key->m_hPicture.clear();
            if (auto* dimple = dynamic_cast<CKeyDimple*>(key.get())) {
                dimple->m_nRowCount = 1;
                dimple->m_nDimpleCount[0] = 8;
                dimple->m_nRowDepthCount[0] = 4;
            }
            const QString path = dir.filePath(QStringLiteral("key%1.vif").arg(i));
            CKey::SaveToFile(path, key.get());
            paths.push_back(path);
            bytes += QFile(path).size();
        }
    }
    QTemporaryDir dir;
    std::vector<QString> paths;
    qint64 bytes = 0;
};

const KeyFolder& Folder()
{
    static const KeyFolder folder;
    return folder;
}

void Report(benchmark::State& state)
{
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFiles,
                                                   benchmark::Counter::kIsRate);
    state.counters["bytes/file"] = static_cast<double>(Folder().bytes) / kFiles;
}

void BM_PlainRead(benchmark::State& state)
{
    const KeyFolder& folder = Folder();
    for (auto _ : state) {
        for (const QString& path : folder.paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes);
        }
    }
    Report(state);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state)
{
    const KeyFolder& folder = Folder();
    for (auto _ : state) {
        for (const QString& path : folder.paths) {
            std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
            if (!key)
                state.SkipWithError("a key did not load");
            benchmark::DoNotOptimize(key);
        }
    }
    Report(state);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
