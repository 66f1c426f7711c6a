// Takes the input as the profile's numbers a dimple job reads (OrgX6, OrgX7,
// OrgY and DEPTH_CALIBRATION, one per line) and builds the job of a two-row
// dimple key from each side. Nothing may overflow; the job is refused
// exactly when an origin is named to the operator; and every number of a
// job made is one the machine's signed 32-bit numbers hold.
#include "machine/jobs/dimplejob.h"
#include "tests/machine/jobs/dimplekeys.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "job number property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 512))).split(u'\n');
    vm::DimpleJobOrigins origins;
    QString* fields[] = {&origins.orgX6, &origins.orgX7, &origins.orgY, &origins.depthCalibration};
    for (qsizetype i = 0; i < qsizetype(std::size(fields)) && i < lines.size(); ++i)
        *fields[i] = lines[i];
    const bool refused = !vm::DimpleOriginsRefusal(origins).isEmpty();
    static const QRegularExpression number(QStringLiteral("-?[0-9]+"));
    for (const int alignment : {0, 1}) {
        auto key = vm::test::TwoRowKey(alignment);
        vm::DimpleJobOptions options;
        options.cutter = QStringLiteral("1.4mm");
        options.pitch = QStringLiteral("0.5");
        options.autoSense = lines.size() > 4 && lines[4].startsWith(u'a');
        const QString job = vm::BuildDimpleJob(*key, options, origins);
        Check(job.isEmpty() == refused, "a job is refused exactly when an origin is");
        for (const QRegularExpressionMatch& m : number.globalMatch(job)) {
            bool ok = false;
            m.captured().toInt(&ok);
            Check(ok, "every number of the job fits the machine");
        }
    }
    return 0;
}
