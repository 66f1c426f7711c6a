/*
 * Builds a Tibbe job as separate texts: positioning, one text per depth level drawn by the key's
 * MakeDepthPass into a fresh CAM context, and a closing text. A sensed job sends the key's cut
 * data first; an unsensed one sets its depth reference from the clamp height plus half the key's
 * thickness. The level helpers count level index c as depth number c + 1.
 */
#include "machine/jobs/tibbejob.h"

#include "keymodel/camdc.h"
#include "keymodel/keytibbe.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/cutpathtext.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

#include <algorithm>

namespace vm {
namespace {

// Depth reference of the unsensed texts: the clamp plus half the key.
int ClampDepth(const CKey& key, const TibbeJobSettings& settings)
{
    // Example: a 4 mm key on a 10 mm clamp height gives 12 mm, converted to depth steps.
    return Steps((key.m_dThickness * 0.5 + settings.clampHeightMm) * kDepthStepsPerMm);
}

int CutsOf(const CKey& key) { return std::clamp<int>(key.m_nCutCount, 0, CKey::kMaxCuts); }

} // namespace

TibbeJobSettings ReadTibbeJobSettings(const QString& cutterText, int material)
{
    TibbeJobSettings s;
    s.cutterMm = MillimetresOf(cutterText);
    s.material = material;
    s.clampHeightMm = ReadSettingMm(setting::TibbeClampHeight, ReadSite::TibbeJob);
    s.orgX3 = ReadSettingMm(setting::OrgX3, ReadSite::TibbeJob);
    s.orgY = ReadSettingMm(setting::OrgY, ReadSite::TibbeJob);
    return s;
}

QString TibbeSettingsRefusal()
{
    using namespace setting;
    using namespace reach;
    static constexpr JobLength lengths[] = {{TibbeClampHeight, ClampHeight}, {OrgX3, AlongX}, {OrgY, Across}};
    return JobLengthsRefusal(lengths, ReadSite::TibbeJob);
}

void SetupTibbeCamDC(CCAMDC& dc, const TibbeJobSettings& settings)
{
    CutPathSetup path;
    path.origin = QPoint(Steps((settings.orgX3 - kCrossCutOriginBeforeStop) * kStepsPerMm + 0.5),
                         Steps(settings.orgY * kStepsPerMm + 0.5));
    path.cutter = settings.cutterMm;
    // The feeds are the 0-based material index plus one; the fast feed is always 10.
    path.normalFeed = settings.material + 1;
    path.fastFeed = 10;
    path.slowFeed = settings.material + 1;
    SetUpCutPathDC(dc, path);
}

QString TibbePositioningText(const CKey& key, bool sensed, const TibbeJobSettings& settings)
{
    QString text = QStringLiteral("!BP1;IN;!XY0;");
    if (sensed) {
        text += vm::BuildCutDataCommand(key, 9, true);
        text += CFormat("!MH%d;", 9);
        text += CFormat("!ZC%d;", 150);
        text += CFormat("PR;PU0,%d;PA;", 1000);
        text += CFormat("!PZ%d;PD;!ZC0;", 0);
    } else {
        text += CFormat("!ZC%d;", 8000);
        text += CFormat("!PZ%d;", -8000);
        // This is the first side-A cut position, or 0 with no cuts, negated for a tip-aligned key.
        // The move goes through the CAM context so it shares the origin set up for the cutter
        // path.
        double p = CutsOf(key) > 0 ? key.m_dPositionA[0] : 0.0;
        if (key.m_nAlignment == 1)
            p = -p;
        CCAMDC dc;
        SetupTibbeCamDC(dc, settings);
        dc.MoveTo(Steps(p * kStepsPerMm + 0.5), Steps(8 * kStepsPerMm));
        dc.ClosePolyline();
        text += dc.m_strOutput;
        const int h = ClampDepth(key, settings);
        text += CFormat("!ZC%d;", h);
        text += CFormat("!PZ%d;PD;", -h);
    }
    text += QStringLiteral("!BP1;\r\n");
    return text;
}

QString TibbeLevelText(CKeyTibbe& key, int level, bool sensed, const TibbeJobSettings& settings)
{
    QString text = QStringLiteral("!BP1;!XY0;!SR1;");
    if (!sensed) {
        // When unsensed, each level text repeats the clamp depth reference of the positioning
        // text.
        const int h = ClampDepth(key, settings);
        text += CFormat("!ZC%d;", h);
        text += CFormat("!PZ%d;", -h);
    }
    CCAMDC dc;
    SetupTibbeCamDC(dc, settings);
    key.MakeDepthPass(dc, level);
    dc.ClosePolyline();
    text += dc.m_strOutput;
    text += QStringLiteral("!SR0;!BP1;\r\n");
    return text;
}

QString TibbeClosingText() { return QStringLiteral("VS32;!VO;!BP1;\r\n"); }

bool IsTibbeLevelUsed(const CKey& key, int levelIndex)
{
    // Example: bitting {2, 4, 2} uses level indexes 1 and 3.
    const int cuts = CutsOf(key);
    for (int i = 0; i < cuts; ++i)
        if (key.m_dBittingA[static_cast<size_t>(i)] == levelIndex + 1)
            return true;
    return false;
}

int FirstTibbeLevel(const CKey& key)
{
    // Level 0 is never found: the search starts at 1, and 0 is also the answer when no level is
    // used.
    for (int c = 1; c < key.m_nDepthCount; ++c)
        if (IsTibbeLevelUsed(key, c))
            return c;
    return 0;
}

int PreviousTibbeLevel(const CKey& key, int levelIndex)
{
    for (int c = levelIndex - 1; c >= 1; --c)
        if (IsTibbeLevelUsed(key, c))
            return c;
    // Returning the same index means no other level below it is used; NextTibbeLevel does the same
    // above. Example: with 5 depths and bitting {2, 4}, Next of 1 is 3 and Next of 3 is 3.
    return levelIndex;
}

int NextTibbeLevel(const CKey& key, int levelIndex)
{
    for (int c = levelIndex + 1; c <= key.m_nDepthCount - 1; ++c)
        if (IsTibbeLevelUsed(key, c))
            return c;
    return levelIndex;
}

} // namespace vm
