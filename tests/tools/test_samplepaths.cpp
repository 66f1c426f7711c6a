// Every sample key's cutter path held against the shape its numbers give,
// drawn where the machine's rounding does not count: all ten types, both
// sides, both alignments, bittings from the shallowest to the deepest and
// the steepest flanks, each cut with its flow's default cutter (or refused
// by the cutter rule).
#include "keymodel/camdc.h"
#include "keymodel/cutterfit.h"
#include "keymodel/keydepthpass.h"
#include "tests/support/finepath.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"
#include "tests/tools/bittingpatterns.h"
#include "tools/sample-keys/samplekeys.h"

#include <gtest/gtest.h>

using namespace vm::test;

namespace {

// The defaults of the options each flow starts with: 2 mm cutters and
// 0.75 mm passes, the dimple options' 1.4 mm cutter, the LDV path's own
// pass step of 1 mm.
FineCutter DefaultCutter(int type)
{
    if (type == CKey::TypeDimple)
        return {1.4, 0.75};
    if (type == CKey::TypeLDV)
        return {2.0, 1.0};
    return {2.0, 0.75};
}

// With VM_RENDER_DIR set, the key's outline with the path on top, for a
// person to look at.
void SaveRendering(CKey& key, const FineCutter& c, const QString& name)
{
    RecordingDC outline;
    key.DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = c.diameter;
    QString file = QStringLiteral("sample_") + name;
    file.replace(u' ', u'_');
    SaveRenderingIfAsked(
        RenderKeyPath(outline, ParseJobText(FinePath(key, c), FineFrame()), style),
        file);
}

// Within the walls, or refused by the cutter rule before anything is sent.
void ExpectCut(CKey& key, const QString& text, const KeyShape& shape, const FineCutter& c, const std::string& what)
{
    const PathReport report = CheckFinePath(text, shape, c);
    EXPECT_TRUE(report.Ok(FineLimits(c)) || !vm::CheckCutterFit(key, c.diameter, c.passStep).fits)
        << what << "\n" << report.Describe().toStdString();
}

} // namespace

// Every sample with every pattern on side A, and the patterns reversed on
// side B, so that neighbouring cuts of the two sides differ too; Tibbe
// keys level by level; LDV keys also on their second side, with the depth
// numbers mirrored.
TEST(SamplePaths, EverySampleIsCutWithinItsWalls)
{
    int checked = 0;
    for (vm::samples::SampleKey& sample : vm::samples::SampleKeys()) {
        CKey& key = *sample.key;
        const FineCutter cutter = DefaultCutter(key.m_nType);
        for (const auto& [name, pattern] : BittingPatterns()) {
            SetBitting(key, pattern, Shifted(pattern));
            const std::string what = sample.name.toStdString() + " " + name;
            if (key.m_nType == CKey::TypeTibbe) {
                for (int level = 2; level <= key.m_nDepthCount; ++level) {
                    CCAMDC dc;
                    static_cast<CKeyDepthPass&>(key).MakeDepthPass(FineInterface(dc, cutter), level);
                    dc.ClosePolyline();
                    if (!dc.m_strOutput.isEmpty())
                        ExpectCut(key, dc.m_strOutput, TibbeLevelShape(key, level, cutter.diameter / 2), cutter,
                                  what + " level " + std::to_string(level));
                }
                ++checked;
                continue;
            }
            ExpectCut(key, FinePath(key, cutter), CutShape(key, cutter.diameter / 2), cutter, what);
            if (std::string(name) == "zigzag")
                SaveRendering(key, cutter, sample.name);
            if (key.m_nType == CKey::TypeLDV) {
                for (int i = 0; i < key.m_nCutCount; ++i)
                    key.m_dBittingA[static_cast<size_t>(i)] = key.m_nDepthCount + 1 - key.m_dBittingA[static_cast<size_t>(i)];
                ExpectCut(key, FinePath(key, cutter), CutShape(key, cutter.diameter / 2), cutter, what + " side B");
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
