#pragma once
// Draws a key's outline, as a RecordingDC recorded it, with a cutter path
// read back from its job text on top, so a person can look at what a key
// type cuts. The cutter's swept width is shown, not only its centre line.

#include "tools/machine-simulator/jobparser.h"
#include "tests/support/recordingdc.h"

#include <QImage>
#include <QString>

namespace vm::test {

struct RenderStyle {
    double pixelsPerMm = 40.0;
    int margin = 24;
    double cutterDiameter = 2.0;  // mm; 0 draws the centre line only
    bool showTravel = true;       // pen-up moves as dashed lines
    int maxSide = 4000;           // pixels; the scale shrinks to fit
};

// Millimetres map to pixels with y growing downwards, as on the screen.
QImage RenderKeyPath(const RecordingDC& outline, const ParsedJob& path, const RenderStyle& style = {});

// Saves the image as <name>.png in the folder named by VM_RENDER_DIR when
// that variable is set; returns the file written, or an empty text.
QString SaveRenderingIfAsked(const QImage& image, const QString& name);

} // namespace vm::test
