#pragma once
// The machine's clamp as the clamping instruction and the cut options show
// it: seen end on (which clamp holds the key) and from above (the key lying
// in the clamp against the stop that is meant, the stops where the machine
// model has them).

#include <QRectF>

class QPainter;

namespace pictures {

enum class ClampKind { Top, Bottom, Reverse, AuxV1 };

struct ClampSetup {
    int model = 2;      // which row of stops (factory positions of the model)
    ClampKind clamp = ClampKind::Top;
    int keyType = 0;
    int alignment = 0;  // 0 shoulder, 1 tip
    int stop = 0;       // 0 shoulder stop, 1 to 4 tip stops, -1 none
    bool numbered = true;
    bool closeUp = false; // the stops and the key's end only
};

// The clamp end on, the holding slot and the key in it marked.
void DrawClampEnd(QPainter& p, const QRectF& r, ClampKind clamp);
// The clamp from above with the key and the stops.
void DrawClampTop(QPainter& p, const QRectF& r, const ClampSetup& s);
// The whole instruction: end view on the left, the view from above beside it
// (or above it, in a picture taller than wide).
void DrawInstruction(QPainter& p, const QRectF& r, const ClampSetup& s);

// The clamp reference points: the five stops with their X measures from the
// first, and the key's centre line Y.
void DrawOrigins(QPainter& p, const QRectF& r, int model);
// The key's centre line and its Y measure alone.
void DrawOriginY(QPainter& p, const QRectF& r);
// The auxiliary clamp V1 from above with its Y offset.
void DrawV1Offset(QPainter& p, const QRectF& r);
// A laser key in the top clamp under the cutter, with the depth correction.
void DrawDepthCalibration(QPainter& p, const QRectF& r);

// A V-block clamp end on holding a key of `keyType`, named by `label`.
void DrawVBlock(QPainter& p, const QRectF& r, const QString& label, int keyType);
// A tubular key in its holder: end on and from the side.
void DrawTubularInstruction(QPainter& p, const QRectF& r);

} // namespace pictures
