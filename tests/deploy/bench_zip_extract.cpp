// Extracting archives of 2,000, 20,000 and 100,000 small files (100 to a
// folder), and a package of 20,000 small files and three large ones (size 0),
// with the extraction layer, against Info-ZIP's unzip on the same archive in
// the same run. unzip runs as a child process, so only wall times compare.
// Prints the ratio of the medians.
#include "deploy/zipextractor.h"
#include "tests/support/benchratio.h"

#include "benchanchors.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <unistd.h>

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

struct BuiltArchive {
    QString path;
    int entries = 0;
};

// count small files, 100 to a folder, each with the extended timestamp an
// archiver writes; with large, also three files of 16 MiB as a package has.
BuiltArchive MakeArchive(int count, bool large)
{
    QList<ziptest::Entry> entries;
    const QByteArray text = QByteArray("key profile 0123456789 ABCDEFGHIJ\n").repeated(60);
    const QByteArray stamp = ziptest::UtBlock(3, {1623752430, 1623752430});
    for (int folder = 0; folder * 100 < count; ++folder) {
        ziptest::Entry dir;
        dir.name = "model/" + QByteArray::number(folder) + "/";
        dir.method = 0;
        dir.externalAttributes = (040755u << 16) | 0x10;
        dir.localExtra = stamp;
        entries << dir;
        for (int file = 0; file < 100 && folder * 100 + file < count; ++file) {
            ziptest::Entry e;
            e.name = dir.name + "key" + QByteArray::number(file) + ".vif";
            e.data = text.left(200 + (folder * 100 + file) % 1800) + QByteArray::number(file);
            e.localExtra = stamp;
            entries << e;
        }
    }
    for (int big = 0; large && big < 3; ++big) {
        ziptest::Entry e;
        e.name = "data/large" + QByteArray::number(big) + ".bin";
        e.data = ziptest::NoiseBytes(8 << 20, unsigned(big)) + text.repeated((8 << 20) / text.size());
        entries << e;
    }
    const QString p = Scratch().filePath(QStringLiteral("package%1%2.lcf").arg(count).arg(large ? "L" : ""));
    ziptest::WriteFile(p, ziptest::Build(entries).bytes);
    return {p, int(entries.size())};
}

// Argument: the number of small files; 0 is the package (20,000 small files
// and three large ones).
const BuiltArchive& Archive(int count)
{
    static std::map<int, BuiltArchive> archives;
    BuiltArchive& built = archives[count];
    if (built.path.isEmpty())
        built = count == 0 ? MakeArchive(20000, true) : MakeArchive(count, false);
    return built;
}

// An empty target, with what removing the last one left for the disk to do
// done before the clock runs again.
QString FreshTarget()
{
    const QString dir = Scratch().filePath("out");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    ::sync();
    return dir;
}

void BM_ExtractionLayer(benchmark::State& state)
{
    const BuiltArchive& archive = Archive(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = FreshTarget();
        state.ResumeTiming();
        if (!ziptest::ExtractWithLayer(archive.path, target, archive.entries)) {
            state.SkipWithError("extraction failed, or the archive does not list every entry");
            break;
        }
    }
}

void BM_InfoZipUnzip(benchmark::State& state)
{
    const QString archive = Archive(int(state.range(0))).path;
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

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Iterations(1)->Repetitions(7);
}

BENCHMARK(BM_ExtractionLayer)->Apply(Sizes);
BENCHMARK(BM_InfoZipUnzip)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return vm::bench::RunWithRatios(argc, argv, {{"BM_ExtractionLayer", "BM_InfoZipUnzip", true}});
}
