/*
 * Rules over a key's fields and small integers, with no windows and no state, so the cut options
 * call each one on its own. InitialStop's result feeds AnnouncesStop and KeyChoiceChanged. The
 * picture functions turn clamp and stop indexes into picture numbers, with 0 for anything they do
 * not know.
 */
#include "machine/jobs/cutoptionrules.h"

#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/link/machinelength.h"
#include "machine/link/machinesettings.h"

#include <cmath>

namespace vm {

bool IsLaserKey(const CKey& key) { return key.m_nType != CKey::TypeBitDouble && key.m_nType != CKey::TypeBitSingle; }

bool IsTipAligned(const CKey& key) { return key.m_nAlignment == 1; }

int InitialStop(const CKey& key, double orgX4)
{
    if (!IsTipAligned(key))
        return 0;
    // Example: OrgX4 of 29 mm gives a reach of 29.5; a first cut at 20 plus a tip distance of 10
    // reaches 30, so the key is far.
    const double reach = orgX4 + 0.5;
    const bool far = key.m_dPositionA[0] + key.m_dTipDistance >= reach || key.m_dPositionB[0] + key.m_dTipDistance >= reach;
    // The remembered choice is checked only after the alignment test, so it overrides the reach
    // rule for tip-aligned keys alone.
    if (key.m_nStopperChoice != -1)
        return key.m_nStopperChoice;
    return far ? 4 : 3;
}

bool AnnouncesStop(const CKey& key, int initialStop) { return IsTipAligned(key) && initialStop != 3; }

int ClampPicture(int clamp, bool auxClamp)
{
    if (auxClamp)
        return 319;
    switch (clamp) {
    case ClampTop: return 209;
    case ClampBottom: return 205;
    case ClampReverse: return 282;
    default: return 0;
    }
}

int StopPicture(const CKey& key, int clamp, int stop)
{
    if (clamp == ClampReverse)
        return IsTipAligned(key) ? 307 : 281;
    static constexpr int stops[kStopCount] = {275, 276, 277, 278, 279};
    // A stop outside 0 to kStopCount - 1 shows no picture (0).
    return stop >= 0 && stop < kStopCount ? stops[stop] : 0;
}

int ClampPictureForK2(const CKey& key, int clamp)
{
    if (clamp == ClampBottom)
        return IsTipAligned(key) ? 282 : 281;
    return 209;
}

int StopPictureForK2(int clamp, int stop)
{
    switch (stop) {
    case 0: return clamp == ClampBottom ? 210 : 149;
    case 1: return 150;
    case 2: return 151;
    case 3: return 152;
    default: return 0;
    }
}

PitchChoice CleanPitch(const QString& text, double maximum)
{
    // A preset's pitch may be no length at all: its leading number counts.
    const std::optional<double> typed = ParseMillimetres(text);
    // When ParseMillimetres finds no length, MillimetresOf supplies the leading number and the
    // text is kept as typed.
    const double pitch = typed ? *typed : MillimetresOf(text);
    if (pitch == 0.0)
        return {QStringLiteral("10.0 mm"), false};
    // A negative or endless step never finishes the passes of a cut.
    if (!(pitch > 0.0 && pitch <= maximum))
        return {QStringLiteral("0.5"), true};
    return {typed ? NormalisedLength(text) : text, true};
}

// Indexes 0 to 4 pass; -1 (nothing selected) or anything above 4 becomes 1.
int CleanSpeedIndex(int index) { return index > 4 || index < 0 ? 1 : index; }

bool KeyChoiceChanged(const CKey& key, int stop, int initialStop, int auxClamp)
{
    // A laser key counts as changed only when its stop differs both from where it started and from
    // what it remembers.
    if (IsLaserKey(key))
        return stop != initialStop && stop != key.m_nStopperChoice;
    if (key.m_nClampChoice != -1)
        return key.m_nClampChoice != auxClamp;
    // With no remembered clamp, only a nonzero auxiliary clamp is a change.
    return auxClamp != 0;
}

} // namespace vm
