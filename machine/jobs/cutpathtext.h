#pragma once
// What every job builder shares: the machine's step scales, the integer part
// its numbers are taken as, and the drawing interface that writes a key's
// cutter path as the machine's text.

#include <QPoint>
#include <QString>
#include <optional>

class CCAMDC;
class CKey;

namespace vm {

// Steps per millimetre along X and Y, and along the depth axis of models 2
// and 3 (the older models' depth axis has its own scale).
constexpr double kStepsPerMm = 50.0;
constexpr double kDepthStepsPerMm = 200.0;

// The rapid feed along the path; flat keys travel faster.
constexpr int kFastFeed = 12;
constexpr int kFlatFastFeed = 16;
// The cutter's height (depth steps) while it travels over the key to where
// a laser key's cut starts.
constexpr int kTravelClearance = 800;

// Keys cut across their blade (Tibbe, LDV) lie in the clamp with their
// tip at the third tip stop; their path's origin lies this far short of
// that stop's origin, towards the head.
constexpr double kCrossCutOriginBeforeStop = 4.5;

// The integer part toward zero, as the machine's numbers are taken.
int Steps(double v);

// The two bit types are cut flat, without a depth reference on the key.
bool IsFlatType(const CKey& key);

// How a job sets up the path's output; the pass step is left at the drawing
// interface's own when not given.
struct CutPathSetup {
    double scale = kStepsPerMm;
    QPoint origin;
    double factorX = 1.0;
    double factorY = 1.0;
    double factorZ = 1.0;
    double cutter = 2.0; // mm
    std::optional<double> passStep;
    bool cutTip = false;
    int normalFeed = 1;
    int fastFeed = 16;
    int slowFeed = 1;
};
// Sets `dc` up as the jobs want it: this scale, origin, factors, cutter and
// feeds; the pen and speed commands "PU", "PD" and "VS".
void SetUpCutPathDC(CCAMDC& dc, const CutPathSetup& setup);

// Appends the key's cutter path to `job` (its last polyline closed); false,
// `job` as it was, when the key draws none.
bool AppendCutPath(QString& job, CKey& key, const CutPathSetup& setup);

// The flat and laser jobs: the feed and the depth feed ("VS", "!VZ") of a
// speed index, and the path set-up of every pass: where the key sits, the
// operator's cutter and pass step; one pass runs its slow parts at feed 1,
// two passes at 2, more at the speed's own.
QString PassFeeds(int speed, bool flat);
CutPathSetup PassPathSetup(QPoint origin, double factorX, double factorY, double cutter, double passStep, int speed,
                           int passIndex, bool flat);

} // namespace vm
