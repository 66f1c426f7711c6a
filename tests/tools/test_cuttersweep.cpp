// Every sample with every cutter and pass step its cut options offer and
// every bitting pattern: the cutter either stays within the key's walls and
// reaches every floor, or the cutter rule refuses it before anything is
// sent. The walls come from the key's numbers (the path checker), not from
// the rule.
#include "keymodel/camdc.h"
#include "keymodel/cutterfit.h"
#include "keymodel/keydepthpass.h"
#include "machine/jobs/cutterrefusal.h"
#include "tests/support/finepath.h"
#include "tests/tools/bittingpatterns.h"
#include "tools/sample-keys/samplekeys.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <iostream>

using namespace vm::test;

namespace {

struct Offer {
    std::vector<double> cutters;
    std::vector<double> steps;
};

// The cutters of the cut options each type's flow opens (tubular keys: the
// desktop's dimple options and the handheld's own), and their pass steps.
Offer Offered(int type)
{
    std::vector<double> tubular = vm::DimpleOptionCutters();
    for (double d : vm::FlatOptionCutters())
        if (std::find(tubular.begin(), tubular.end(), d) == tubular.end())
            tubular.push_back(d);
    switch (type) {
    case CKey::TypeDimple:
    case CKey::TypeLDV: return {vm::DimpleOptionCutters(), {0.25, 0.5, 0.75, 1.0}};
    case CKey::TypeTubular: return {tubular, {0.25, 0.5, 0.75, 1.0}};
    default: return {vm::FlatOptionCutters(), {0.5, 0.75, 1.0}};
    }
}

// The path held against the key's shape; a Tibbe key level by level, the
// worst level counting.
PathReport Check(CKey& key, const FineCutter& cutter)
{
    if (key.m_nType != CKey::TypeTibbe)
        return CheckFinePath(FinePath(key, cutter), CutShape(key, cutter.diameter / 2), cutter);
    PathReport worst;
    worst.cuts = 1;
    for (int level = 2; level <= key.m_nDepthCount; ++level) {
        CCAMDC dc;
        static_cast<CKeyDepthPass&>(key).MakeDepthPass(FineInterface(dc, cutter), level);
        dc.ClosePolyline();
        if (dc.m_strOutput.isEmpty())
            continue;
        const PathReport r =
            CheckFinePath(dc.m_strOutput, TibbeLevelShape(key, level, cutter.diameter / 2), cutter);
        if (!r.Ok(FineLimits(cutter)) || r.deepest > worst.deepest)
            worst = r;
    }
    return worst;
}

// One case per sample, every cutter and pass step its options offer, so
// that the samples run in parallel and each is made once.
class CutterSweep : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(CutterSweep, EveryOfferedCutterCutsWithinTheWallsOrIsRefused)
{
    std::vector<vm::samples::SampleKey> samples = vm::samples::SampleKeys();
    const int index = GetParam();
    ASSERT_LT(index, static_cast<int>(samples.size()));
    vm::samples::SampleKey& sample = samples[static_cast<size_t>(index)];
    CKey& key = *sample.key;
    const Offer offer = Offered(key.m_nType);
    for (const double diameter : offer.cutters) {
        for (const double step : offer.steps) {
            int runs = 0, faulty = 0, refused = 0, refusedFaulty = 0;
            for (const auto& [name, pattern] : BittingPatterns()) {
                SetBitting(key, pattern, Shifted(pattern));
                const FineCutter cutter{diameter, step};
                const PathReport report = Check(key, cutter);
                const bool ok = report.Ok(FineLimits(cutter));
                const vm::CutterFit fit = vm::CheckCutterFit(key, diameter, step);
                if (!ok && qEnvironmentVariableIsSet("VM_SWEEP_VERBOSE"))
                    std::cout << sample.name.toStdString() << " " << name << " cutter " << diameter << " step "
                              << step << (fit.fits ? " let through" : " refused at ") << fit.where.toStdString()
                              << "\n"
                              << report.Describe().toStdString() << "\n";
                ++runs;
                faulty += ok ? 0 : 1;
                refused += fit.fits ? 0 : 1;
                refusedFaulty += !fit.fits && !ok ? 1 : 0;
                EXPECT_TRUE(ok || !fit.fits) << sample.name.toStdString() << " " << name << " cutter " << diameter
                                             << " step " << step << "\n"
                                             << report.Describe().toStdString();
            }
            std::cout << sample.name.toStdString() << " with " << diameter << " mm, step " << step << ": " << runs
                      << " runs, " << faulty << " leave the walls or floors, " << refused << " refused ("
                      << refusedFaulty << " of them faulty)\n";
        }
    }
}

namespace {

// The samples' names, made once: every run of the binary names all cases.
const std::vector<QString>& SampleNames()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const vm::samples::SampleKey& sample : vm::samples::SampleKeys()) {
            QString name = sample.name;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
            out.push_back(name);
        }
        return out;
    }();
    return names;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Samples, CutterSweep, ::testing::Range(0, static_cast<int>(SampleNames().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return QStringLiteral("%1_%2")
                                 .arg(info.param)
                                 .arg(SampleNames()[static_cast<size_t>(info.param)])
                                 .toStdString();
                         });
