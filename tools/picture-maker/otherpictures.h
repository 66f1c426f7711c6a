#pragma once
// The pictures that are neither clamps nor key measures: the cutter warning,
// the Tibbe fixture, the small marks and the device pictures.

#include <QRectF>

class QPainter;

namespace pictures {

// An end mill from the side and end on, with its four blades.
void DrawEndMill(QPainter& p, const QRectF& r);
// A Tibbe key end on in its fixture.
void DrawTibbeFixture(QPainter& p, const QRectF& r);
// The Tibbe fixture mounted on the machine's clamp.
void DrawTibbeFixtureMount(QPainter& p, const QRectF& r);
// A level the Tibbe bitting does not use: a crossed box.
void DrawUnusedMark(QPainter& p, const QRectF& r);
// Two keys side by side: keys that open the same lock.
void DrawSameKeys(QPainter& p, const QRectF& r);
// An SD card.
void DrawSdCard(QPainter& p, const QRectF& r);
// A handheld computer.
void DrawHandheld(QPainter& p, const QRectF& r);
// A thin separator line across the picture.
void DrawSeparator(QPainter& p, const QRectF& r);
// The handheld key list's letter strip: the search band on top, a band for
// each letter group named by its first letter, the band for all at the foot.
void DrawLetterStrip(QPainter& p, const QRectF& r);
// The handheld key tree's images, 16 pixels each on white (which shows
// through): folders, a folder for each blank maker with its initial, a flat
// key, a key with a groove, a Tibbe key and the key-information mark.
void DrawKeyTreeImages(QPainter& p, const QRectF& r);

} // namespace pictures
