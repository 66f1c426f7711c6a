#pragma once
// The texts of the Tibbe cutting dialog and its level stepping. A Tibbe key
// is cut one level (depth number) at a time: the operator turns the key to
// the level's angle and the machine cuts every notch of that level.

#include <QString>

class CCAMDC;
class CKey;
class CKeyTibbe;

namespace vm {

// What the Tibbe texts take from the dialog and the profile.
struct TibbeJobSettings {
    double cutterMm = 2.0;       // the cutter text's number
    int material = 0;            // 0-based; the feeds are material + 1
    double clampHeightMm = 12.2; // height of the Tibbe clamp
    double orgX3 = 26.0;         // the only X origin the Tibbe clamp uses
    double orgY = 0.0;
};

// The profile's clamp height and origins with the Tibbe job's defaults; the
// cutter and material are left as given.
TibbeJobSettings ReadTibbeJobSettings(const QString& cutterText, int material);
// What the operator is told of the first of the profile's clamp height and
// origins the machine cannot be sent; empty when all can.
QString TibbeSettingsRefusal();

// Prepares a fresh machine context for a Tibbe text.
void SetupTibbeCamDC(CCAMDC& dc, const TibbeJobSettings& settings);

// Sent as the dialog opens: senses the key or brings the cutter over the
// first cut at the clamp's height.
QString TibbePositioningText(const CKey& key, bool sensed, const TibbeJobSettings& settings);
// The pass of one level (a depth number, from 1).
QString TibbeLevelText(CKeyTibbe& key, int level, bool sensed, const TibbeJobSettings& settings);
// Sent whenever the dialog closes.
QString TibbeClosingText();

// Level indexes are 0-based; level index c is depth number c + 1. A level is
// used when a cut's depth number equals it exactly.
bool IsTibbeLevelUsed(const CKey& key, int levelIndex);
// The first used level index from 1 below the depth count, else 0.
int FirstTibbeLevel(const CKey& key);
// The nearest used level index below (down to 1) or above (below the depth
// count); the index itself when there is none.
int PreviousTibbeLevel(const CKey& key, int levelIndex);
int NextTibbeLevel(const CKey& key, int levelIndex);

} // namespace vm
