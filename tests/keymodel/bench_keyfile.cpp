// Loading 2,000, 20,000 and 100,000 key files of about 2 KB (every type,
// folders of 100), against reading the same files with open, read and close.
//   bench_keyfile                       all sizes, ratios at the end
//   bench_keyfile --benchmark_filter=/20000
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keypassword.h"
#include "tests/keymodel/keyfixtures.h"
#include "tests/support/benchratio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int kPerFolder = 100;

std::vector<QByteArray> SampleRecords()
{
    vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
    std::vector<QByteArray> records;
    for (int type = 0; type < 10; ++type) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        vm::test::FillEveryField(*key, type);
        key->m_strRemark = QStringLiteral("Remark of key %1: 备注 ").repeated(6);
        key->m_strCodeList = QStringLiteral("1,2,3");
        key->m_hPicture.clear();
        if (auto* dimple = dynamic_cast<CKeyDimple*>(key.get())) {
            dimple->m_nRowCount = 1;
            dimple->m_nDimpleCount[0] = 8;
            dimple->m_nRowDepthCount[0] = 4;
        }
        records.push_back(CKey::SaveToBytes(*key));
    }
    return records;
}

struct KeyFolder {
    explicit KeyFolder(int count)
    {
        static const std::vector<QByteArray> records = SampleRecords();
        for (int i = 0; i < count; ++i) {
            const QString folder = dir.filePath(QString::number(i / kPerFolder));
            if (i % kPerFolder == 0)
                QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/key%1.vif").arg(i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(records[std::size_t(i % 10)]) < 0)
                std::abort();
            paths.push_back(path);
            native.push_back(QFile::encodeName(path).toStdString());
            bytes += records[std::size_t(i % 10)].size();
        }
    }
    QTemporaryDir dir;
    std::vector<QString> paths;
    std::vector<std::string> native;
    qint64 bytes = 0;
};

const KeyFolder& Folder(int count)
{
    static std::map<int, std::unique_ptr<KeyFolder>> folders;
    std::unique_ptr<KeyFolder>& f = folders[count];
    if (!f)
        f = std::make_unique<KeyFolder>(count);
    return *f;
}

void Report(benchmark::State& state, const KeyFolder& folder)
{
    const double files = double(folder.paths.size());
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()) * files, benchmark::Counter::kIsRate);
    state.counters["bytes/file"] = double(folder.bytes) / files;
}

void BM_PosixRead(benchmark::State& state)
{
    const KeyFolder& folder = Folder(int(state.range(0)));
    std::vector<char> buffer;
    for (auto _ : state) {
        long long total = 0;
        for (const std::string& path : folder.native)
            total += vm::bench::PosixReadFile(path.c_str(), buffer);
        if (total != folder.bytes)
            state.SkipWithError("a file was not read whole");
        benchmark::DoNotOptimize(total);
    }
    Report(state, folder);
}

void BM_LoadFromFile(benchmark::State& state)
{
    const KeyFolder& folder = Folder(int(state.range(0)));
    for (auto _ : state) {
        for (const QString& path : folder.paths) {
            std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
            if (!key)
                state.SkipWithError("a key did not load");
            benchmark::DoNotOptimize(key);
        }
    }
    Report(state, folder);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);
}

BENCHMARK(BM_PosixRead)->Apply(Sizes);
BENCHMARK(BM_LoadFromFile)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return vm::bench::RunWithRatios(argc, argv, {{"BM_LoadFromFile", "BM_PosixRead"}});
}
