#pragma once
// A key's picture (CKey::Draw) in a rectangle too small for it at the scale
// asked for, as on the handheld: drawn smaller, so that the key's figure
// (blade, marks, cut texts) stays inside the frame and clear of the caption
// with the key's name, and the name inside the frame; but never so small
// that the cut texts cannot be read.

#include <QRect>

class CInterfaceDC;
class CKey;

namespace vm {

// Pixels a millimetre that keep the cut numbers (2 mm high) 8 pixels high.
constexpr double kLeastKeyPictureScale = 4.0;

// The largest scale, from the one `settings` asks for down to `least` in
// small steps, at which the picture in `rect` fits; `least` when none does.
// The other settings (dimensions, cut path, cutter) are drawn as `settings`
// has them.
double FitKeyPictureScale(CKey& key, const CInterfaceDC& settings, const QRect& rect,
                          double least = kLeastKeyPictureScale);

// The same for a key's thumbnail (CKey::DrawThumbnail) drawn into `rect`
// and shown inside `shown`: the largest scale at which everything it draws
// lies inside `shown` and the key's name stands clear of everything else.
double FitKeyThumbnailScale(CKey& key, const CInterfaceDC& settings, const QRect& rect, const QRect& shown,
                            double least = kLeastKeyPictureScale);

} // namespace vm
