#pragma once
// The job of machine models 0 ("Quintar-K5") and 1 ("Quintar-K2") for every
// key type, without windows: factory origins, the starting stop, where the
// key sits, and the whole command text.

#include "machine/jobs/flatcutjob.h"

#include <QPoint>
#include <QString>
#include <optional>

class CKey;

namespace vm {

// Origins in mm: the model's factory origins, each replaced by a stored
// value that is not empty.
struct K2Origins {
    double orgX1 = 0.0, orgX3 = 0.0, orgX4 = 0.0, orgX5 = 0.0, orgY = 0.0;
    double depthCalibration = -0.10; // laser keys on the top clamp of model 1
};
K2Origins FactoryK2Origins(int model);
K2Origins ReadK2Origins(int model);
// What the operator is told of the first stored origin the machine cannot
// be sent; empty when all can.
QString K2OriginsRefusal();

// The stop the options start at: the alignment, or the far tip stop (3)
// when the key's first cut lies far enough from the tip.
int K2InitialStop(const CKey& key, const K2Origins& origins);

struct K2CutChoices {
    int passIndex = 0;
    int stop = 0;          // 0-based radio
    int clamp = 0;         // 0 top, 1 bottom
    int speed = 0;
    double cutter = 2.0;
    double passStep = 1.0;
    bool cutTip = false;   // the preview's "Cut Tip"
};

struct K2JobFrame {
    double xOrigin = 0.0; // mm
    double factorX = 1.0;
    double factorY = -1.0;
    QPoint origin;        // steps
};
// None for an alignment that is neither shoulder nor tip.
std::optional<K2JobFrame> K2JobFrameOf(int model, const CKey& key, const K2CutChoices& choices,
                                       const K2Origins& origins);

// The whole job text; the clamp-touch question is asked before the passes
// of a laser key on model 1's bottom clamp that may reach the clamp. None
// when it was answered no, the key has no cuts, or the key cannot draw its
// cutter path with these choices.
std::optional<QString> BuildK2CutJob(int model, CKey& key, const K2CutChoices& choices, const K2Origins& origins,
                                     const K2JobFrame& frame, const ClampTouchQuestion& clampTouch);

// The port as this job sends to it: upper-cased with a colon, "COM6:" for
// a name without "COM"; a device path of this system as it is.
QString K2JobPortName(const QString& port);

} // namespace vm
