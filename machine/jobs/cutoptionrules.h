#pragma once
// The rules of the cut options for flat and laser keys, without their
// windows: which stop a key starts at, which pictures show the clamp and the
// stop, how OK cleans up the pitch and the speed, and when the key's
// remembered stop or clamp choice has changed.

#include <QString>

class CKey;

namespace vm {

// Laser keys are every flat or laser type but the two flat ones.
bool IsLaserKey(const CKey& key);
bool IsTipAligned(const CKey& key);

// The stop a tip-aligned key starts at on machine models 2 and 3: the fifth
// stop (4) when the first cut of side A or of side B plus the distance from
// the last cut to the tip reaches OrgX4 + 0.5 mm, else the fourth (3). A
// shoulder-aligned key starts at the shoulder stop (0). A remembered stop
// choice of the key (not -1) wins over both rules for a tip-aligned key.
int InitialStop(const CKey& key, double orgX4);
// Whether the operator is told that the stop was chosen for them.
bool AnnouncesStop(const CKey& key, int initialStop);

// Models 2 and 3: the clamp picture (the auxiliary clamp V1 has its own)
// and the stop picture.
int ClampPicture(int clamp, bool auxClamp);
int StopPicture(const CKey& key, int clamp, int stop);
// Models 0 and 1.
int ClampPictureForK2(const CKey& key, int clamp);
int StopPictureForK2(int clamp, int stop);

// The pitch the cut gets on OK. "Single Cut" (a pitch of 0) cuts one pass
// with "10.0 mm" and is not stored. Only 0 < pitch <= maximum is a side step
// the cut can use; anything else (more, negative, not a number) becomes
// "0.5".
struct PitchChoice {
    QString text;
    bool store = true;
};
PitchChoice CleanPitch(const QString& text, double maximum);
// The speed list has four entries; an index past what the machine knows,
// or none selected, becomes the normal speed.
int CleanSpeedIndex(int index);

// The speed that asks for the endmill warning ("4.Highest").
constexpr int kHighestSpeed = 3;

// Whether the options changed what the key remembers, so that the caller
// stores the stop (laser keys) or the auxiliary clamp (flat keys) in the key
// and saves its file.
bool KeyChoiceChanged(const CKey& key, int stop, int initialStop, int auxClamp);

} // namespace vm
