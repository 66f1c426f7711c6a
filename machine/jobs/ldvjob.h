#pragma once
// The job of one side of an LDV key: side A with the bitting as it is,
// side B (the key turned over) with every depth number mirrored.

#include <QString>

class CCAMDC;
class CKey;

namespace vm {

struct LdvJobSettings {
    int speed = 1;               // 0-based; the feeds are speed + 1
    double cutterMm = 2.0;       // the cutter text's number
    double clampHeightMm = 12.2; // depth reference of an unsensed job
    double orgX3 = 26.0;
    double orgY = 0.0;
};

// The profile's clamp height and origins with the wizard's defaults.
LdvJobSettings ReadLdvJobSettings(int speed, const QString& cutterText);
// What the operator is told of the first of the profile's clamp height and
// origins the machine cannot be sent; empty when all can.
QString LdvSettingsRefusal();

// Prepares the machine context of one side's job.
void SetupLdvCamDC(CCAMDC& dc, const LdvJobSettings& settings);

// The whole job text of the key as its bitting stands; empty when the key
// cannot draw its cutter path with these settings.
QString LdvJobText(CKey& key, bool sensed, const LdvJobSettings& settings);

// b becomes depth count - b + 1 for every cut but the ones without a cut
// (0); applying it twice restores the bitting.
void MirrorLdvBitting(CKey& key);

} // namespace vm
