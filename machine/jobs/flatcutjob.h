#pragma once
// The job of flat and laser keys on machine models 2 and 3, without windows:
// where the key sits on the machine, and the whole command text from the
// options the operator chose.

#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class CKey;

namespace vm {

// What the cut options hand to the job.
struct FlatCutChoices {
    int passIndex = 0;     // passes minus one
    int stop = 0;          // 0 the shoulder stop, 1 to 4 the tip stops
    int clamp = 0;         // ClampTop, ClampBottom, ClampReverse
    int speed = 0;         // 0-based
    double cutter = 2.0;   // mm
    double passStep = 1.0; // mm
    bool autoSense = false;
    bool auxClamp = false; // the auxiliary clamp V1
};

// The origins the job reads from the profile, in mm.
struct FlatCutOrigins {
    std::array<double, 7> orgX{0.0, 23.0, 26.0, 29.0, 34.0, 39.0, 12.0}; // OrgX1 .. OrgX7
    double orgY = 0.0;
    double v1YOrg = 4.0;
    double depthCalibration = 0.0;
};
FlatCutOrigins ReadFlatCutOrigins();
// What the operator is told of the first of the profile's origins the
// machine cannot be sent; empty when all can.
QString FlatCutOriginsRefusal();

// Where the key sits: the stop number the machine senses from, the X origin
// in mm, the factors and the origin in steps.
struct FlatJobFrame {
    int stopNumber = 1;
    double xOrigin = 0.0;
    double factorX = 1.0;
    double factorY = -1.0;
    QPoint origin;
};
// None for a tip-aligned key on the top or bottom clamp at a stop other
// than 1 to 4, and for an alignment that is neither shoulder nor tip.
std::optional<FlatJobFrame> FlatJobFrameOf(const CKey& key, const FlatCutChoices& choices,
                                           const FlatCutOrigins& origins);

// The clamp-touch question: true goes on, false abandons the job.
using ClampTouchQuestion = std::function<bool()>;

// The whole job text. keyDataCommand is the key's sensing command (used when
// the machine senses the key). The question is asked before every unsensed
// laser pass that may reach the clamp. None when it was answered no, when
// the key has no cuts, or when the key cannot draw its cutter path with these
// choices (nothing half-made is sent). The key's side mode is taken as it
// stands.
std::optional<QString> BuildFlatCutJob(CKey& key, const FlatCutChoices& choices, const FlatCutOrigins& origins,
                                       const FlatJobFrame& frame, const QString& keyDataCommand,
                                       const ClampTouchQuestion& clampTouch);

// The auxiliary clamp holds side A only: side A for the time of the job, the
// key's own side mode back on every way out.
class SideModeScope {
public:
    SideModeScope(CKey& key, bool sideAOnly);
    ~SideModeScope();
    SideModeScope(const SideModeScope&) = delete;
    SideModeScope& operator=(const SideModeScope&) = delete;

private:
    CKey& m_key;
    int m_saved;
    bool m_changed;
};

} // namespace vm
