// Extracting a package-sized archive (20,000 small files in 200 folders and
// three large files) with the extraction layer, against Info-ZIP's unzip on
// the same archive in the same run. Prints the ratio of the two.
#include "deploy/zipextractor.h"

#include "benchanchors.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& Archive()
{
    static const QString path = [] {
        QList<ziptest::Entry> entries;
        const QByteArray text = QByteArray("key profile 0123456789 ABCDEFGHIJ\n").repeated(60);
        for (int folder = 0; folder < 200; ++folder) {
            ziptest::Entry dir;
            dir.name = "model/" + QByteArray::number(folder) + "/";
            dir.method = 0;
            dir.externalAttributes = (040755u << 16) | 0x10;
            entries << dir;
            for (int file = 0; file < 100; ++file) {
                ziptest::Entry e;
                e.name = dir.name + "key" + QByteArray::number(file) + ".vif";
                e.data = text.left(200 + (folder * 100 + file) % 1800) + QByteArray::number(file);
                entries << e;
            }
        }
        for (int big = 0; big < 3; ++big) {
            ziptest::Entry e;
            e.name = "data/large" + QByteArray::number(big) + ".bin";
            e.data = ziptest::NoiseBytes(8 << 20, unsigned(big)) + text.repeated((8 << 20) / text.size());
            entries << e;
        }
        const QString p = Scratch().filePath("package.lcf");
        ziptest::WriteFile(p, ziptest::Build(entries).bytes);
        return p;
    }();
    return path;
}

QString FreshTarget()
{
    const QString dir = Scratch().filePath("out");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

void BM_ExtractionLayer(benchmark::State& state)
{
    const QString archive = Archive();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = FreshTarget();
        state.ResumeTiming();
        if (!ziptest::ExtractWithLayer(archive, target)) {
            state.SkipWithError("extraction failed");
            break;
        }
    }
}

void BM_InfoZipUnzip(benchmark::State& state)
{
    const QString archive = Archive();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = FreshTarget();
        state.ResumeTiming();
        if (!ziptest::ExtractWithUnzip(archive, target)) {
            state.SkipWithError("unzip failed or is missing");
            break;
        }
    }
}

BENCHMARK(BM_ExtractionLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_InfoZipUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void PrintRatio() const
    {
        const auto ours = m_times.find("BM_ExtractionLayer");
        const auto unzip = m_times.find("BM_InfoZipUnzip");
        if (ours != m_times.end() && unzip != m_times.end() && unzip->second > 0)
            std::printf("extraction layer / unzip -q: %.2f\n", ours->second / unzip->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
