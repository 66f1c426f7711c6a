/*
 * Each picture is a free function that draws into the rectangle it is given, and most of them size
 * and place every part as a fraction of that rectangle, so one function serves at any size. Fills,
 * outlines, text and arrows go through the helpers and colours of style.h. Every change to the
 * painter's pen, brush, clip or hints is wrapped in save and restore, so one picture leaves the
 * next one's state alone. The handheld's letter strip and key-tree images work otherwise: they are
 * laid out in fixed pixels or fixed units by the file-local helpers above them. The key pictures
 * come from SampleKey and DrawKey rather than being drawn here.
 */
#include "tools/picture-maker/otherpictures.h"

#include "keymodel/key.h"
#include "tools/picture-maker/keyblade.h"
#include "tools/picture-maker/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace pictures {

void DrawEndMill(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    // From the side: shank above, fluted part below.
    const double cx = r.left() + w * 0.3, d = w * 0.22;
    Shape(p, Rounded(QRectF(cx - d / 2, r.top() + h * 0.08, d, h * 0.42), 1.5), kMetal, kMetalEdge);
    QPainterPath flutes;
    flutes.addRect(QRectF(cx - d / 2, r.top() + h * 0.5, d, h * 0.4));
    Shape(p, flutes, kMetalDark, kMetalEdge);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The slanted lines start above the flutes and end below them. The clip trims them to the
    // fluted rectangle, so each one crosses the full width.
    p.setClipRect(QRectF(cx - d / 2, r.top() + h * 0.5, d, h * 0.4));
    p.setPen(QPen(kMetalEdge, 1.2));
    for (double y = r.top() + h * 0.46; y < r.top() + h * 0.95; y += h * 0.07)
        p.drawLine(QPointF(cx - d / 2, y), QPointF(cx + d / 2, y + h * 0.06));
    p.restore();

    // End on: four blades.
    const QPointF c(r.left() + w * 0.72, r.top() + h * 0.7);
    // The end view's radius is the smaller of the two fifths, so the disc fits in both directions.
    const double rad = std::min(w * 0.2, h * 0.2);
    QPainterPath end;
    end.addEllipse(c, rad, rad);
    // Four gullets sit at 45°, 135°, 225° and 315°, with centres 0.85 rad out and radius 0.32 rad.
    // Each reaches 1.17 rad, past the rim, so it notches the edge and leaves four blades between
    // the notches.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        QPainterPath gullet;
        gullet.addEllipse(c + QPointF(std::cos(a), std::sin(a)) * rad * 0.85, rad * 0.32, rad * 0.32);
        end = end.subtracted(gullet);
    }
    Shape(p, end, kMetalDark, kMetalEdge);
    Label(p, c + QPointF(0, -rad - h * 0.1), QStringLiteral("4"), h * 0.13, kMark, true);

    // The warning sign.
    const QPointF t(r.left() + w * 0.72, r.top() + h * 0.08);
    // The triangle is s high with a half base of 0.58 s, which makes it nearly equilateral. The
    // "!" is placed at 0.62 s down, in its wider lower part.
    const double s = std::min(w, h) * 0.26;
    QPainterPath sign;
    sign.moveTo(t);
    sign.lineTo(t + QPointF(s * 0.58, s));
    sign.lineTo(t + QPointF(-s * 0.58, s));
    sign.closeSubpath();
    Shape(p, sign, QColor(0xFF, 0xD2, 0x4A), kMark, 1.6);
    Label(p, t + QPointF(0, s * 0.62), QStringLiteral("!"), s * 0.6, kInk, true);
}

void DrawTibbeFixture(QPainter& p, const QRectF& r)
{
    // u is the shorter side, so the fixture is drawn square around the centre of any rectangle.
    const double u = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // The fixture: a block with a round seat, set by the level it is turned to.
    Shape(p, Rounded(QRectF(c.x() - u * 0.38, c.y() - u * 0.38, u * 0.76, u * 0.76), u * 0.05), kMetal, kMetalEdge);
    QPainterPath seat;
    seat.addEllipse(c, u * 0.25, u * 0.25);
    // The seat is filled with paper so that it reads as a hole in the block.
    Shape(p, seat, kPaper, kMetalEdge);
    // The Tibbe blade end on: a flattened round shape.
    QPainterPath blade;
    blade.addEllipse(c, u * 0.18, u * 0.18);
    // The flats cover 0.2u to 0.14u above and below the centre, and the blade's radius is 0.18u,
    // so each flat shaves 0.04u off the top and the bottom of the round.
    QPainterPath flats;
    flats.addRect(QRectF(c.x() - u * 0.2, c.y() - u * 0.2, u * 0.4, u * 0.06));
    flats.addRect(QRectF(c.x() - u * 0.2, c.y() + u * 0.14, u * 0.4, u * 0.06));
    Shape(p, blade.subtracted(flats), kBrass, kBrassEdge);
    // The turn that sets a level.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMark, 1.8));
    const QRectF turn(c.x() - u * 0.32, c.y() - u * 0.32, u * 0.64, u * 0.64);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This arc
    // runs from 30° to 130°.
    p.drawArc(turn, 30 * 16, 100 * 16);
    p.restore();
    const double a = 130 * M_PI / 180;
    // The arrow sits at the arc's 130° end. The sine is negated because screen y grows downward
    // while Qt's arc angles turn counter-clockwise on screen.
    const QPointF end = c + QPointF(std::cos(a), -std::sin(a)) * u * 0.32;
    Arrow(p, end + QPointF(u * 0.05, -u * 0.03), end + QPointF(-u * 0.01, u * 0.04), kMark, 1.8);
}

void DrawTibbeFixtureMount(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    // The machine's clamp from the side, the fixture set on it.
    const QRectF clamp(r.left() + w * 0.1, r.top() + h * 0.58, w * 0.8, h * 0.3);
    Shape(p, Rounded(clamp, 3), kMetal, kMetalEdge);
    const QRectF fixture(r.left() + w * 0.3, r.top() + h * 0.2, w * 0.4, h * 0.38);
    Shape(p, Rounded(fixture, 3), kMetal, kMark, 1.8);
    QPainterPath seat;
    seat.addEllipse(fixture.center(), fixture.height() * 0.26, fixture.height() * 0.26);
    Shape(p, seat, kBrass, kBrassEdge);
    // The arrow comes down from the top of the picture to just above the fixture: the fixture is
    // set onto the clamp.
    Arrow(p, QPointF(fixture.center().x(), r.top() + 2), QPointF(fixture.center().x(), fixture.top() - 2), kMark, 1.8);
    // The screws that hold it.
    for (double x : {fixture.left() + 6.0, fixture.right() - 6.0}) {
        QPainterPath screw;
        screw.addEllipse(QPointF(x, fixture.bottom() - 5), 2.5, 2.5);
        Shape(p, screw, kMetalDark, kMetalEdge, 1.0);
    }
}

void DrawUnusedMark(QPainter& p, const QRectF& r)
{
    p.fillRect(r, kPaper);
    p.save();
    p.setPen(QPen(kQuiet, 1));
    // The box is inset half a pixel so the 1-pixel lines fall on pixel centres, and by a further
    // pixel on the right and the foot so they stay inside r.
    const QRectF box = r.adjusted(0.5, 0.5, -1.5, -1.5);
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topRight());
    p.restore();
}

void DrawSameKeys(QPainter& p, const QRectF& r)
{
    // One shoulder-aligned key is built once and drawn twice, at 32% and 68% of the height.
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeBitDouble, 0);
    for (int i = 0; i < 2; ++i) {
        KeyPlace at;
        // The scale puts 48 mm across the picture's width. A 96-pixel-wide picture draws at 2
        // pixels to the millimetre.
        at.pxPerMm = r.width() / 48.0;
        at.origin = QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * (0.32 + i * 0.36));
        DrawKey(p, *key, at);
    }
    Label(p, QPointF(r.right() - r.width() * 0.15, r.center().y()), QStringLiteral("="), r.height() * 0.4, kMark, true);
}

void DrawSdCard(QPainter& p, const QRectF& r)
{
    const QRectF card(r.left() + r.width() * 0.18, r.top() + r.height() * 0.12, r.width() * 0.64, r.height() * 0.76);
    QPainterPath shape;
    shape.moveTo(card.left(), card.top());
    // The corner cut is 28% of the card's width along both edges, so it runs at 45° whatever the
    // card's height.
    shape.lineTo(card.right() - card.width() * 0.28, card.top());
    shape.lineTo(card.right(), card.top() + card.width() * 0.28);
    shape.lineTo(card.right(), card.bottom());
    shape.lineTo(card.left(), card.bottom());
    shape.closeSubpath();
    Shape(p, shape, QColor(0x3A, 0x5F, 0x9E), kInk);
    // Four brass contacts start 2 pixels in from the card's top-left corner, each 10% of the card
    // wide, one every 16%.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(card.left() + 2 + i * card.width() * 0.16, card.top() + 2, card.width() * 0.1, card.height() * 0.2),
                   kBrass);
    Label(p, QPointF(card.center().x(), card.top() + card.height() * 0.65), QStringLiteral("SD"), card.height() * 0.3,
          Qt::white, true);
}

void DrawHandheld(QPainter& p, const QRectF& r)
{
    const QRectF body(r.left() + r.width() * 0.2, r.top() + r.height() * 0.06, r.width() * 0.6, r.height() * 0.88);
    Shape(p, Rounded(body, 3), QColor(0x4A, 0x55, 0x60), kInk);
    // The screen is inset 14% at the sides, 10% at the top and 35% at the foot, which leaves room
    // under it for the button.
    const QRectF screen = body.adjusted(body.width() * 0.14, body.height() * 0.1, -body.width() * 0.14, -body.height() * 0.35);
    Shape(p, Rounded(screen, 1), QColor(0xBF, 0xE0, 0xF5), kInk, 1.0);
    QPainterPath button;
    button.addEllipse(QPointF(body.center().x(), body.bottom() - body.height() * 0.16), body.width() * 0.14,
                      body.width() * 0.14);
    Shape(p, button, kMetal, kInk, 1.0);
}

void DrawSeparator(QPainter& p, const QRectF& r)
{
    p.fillRect(r, kPaper);
    // A 1-pixel line across the top edge in the frame colour, darkened by the factor 115.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), kFrame.darker(115));
}

} // namespace pictures

namespace pictures {
namespace {

// The key list's tap bands, in 268ths of the strip's height from the top:
// where each begins and the letter it is named by. Each band filters on its
// letter and the three after it; the last two are "W" to "Z" and all.
struct StripBand {
    int top;
    const char* label;
};
constexpr StripBand kStripBands[] = {
    {32, "A"},  {51, "B"},  {60, "C"},  {68, "D"},  {77, "E"},  {85, "F"},  {93, "G"},  {100, "H"},
    {105, "I"}, {112, "J"}, {120, "K"}, {127, "L"}, {135, "M"}, {144, "N"}, {153, "O"}, {161, "P"},
    {170, "Q"}, {179, "R"}, {187, "S"}, {194, "T"}, {203, "U"}, {210, "V"}, {220, "W"}, {242, "*"},
};
constexpr int kStripUnits = 268;

// A ring, and a round-capped handle running at 45° down and to the right, from 0.7 to 1.7 times
// the radius along each axis.
void Magnifier(QPainter& p, QPointF c, double radius, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.7, radius * 1.7));
    p.restore();
}

// A folder; a blank maker's carries its initial on a badge of its colour.
void TreeFolder(QPainter& p, const QRectF& r, const QString& initial = {}, const QColor& badge = {})
{
    QPainterPath folder;
    folder.moveTo(r.left() + 1, r.top() + 4);
    folder.lineTo(r.left() + 6, r.top() + 4);
    folder.lineTo(r.left() + 7.5, r.top() + 2.5);
    folder.lineTo(r.left() + 14, r.top() + 2.5);
    folder.lineTo(r.left() + 14, r.top() + 13.5);
    folder.lineTo(r.left() + 1, r.top() + 13.5);
    folder.closeSubpath();
    Shape(p, folder, QColor(0xF5, 0xC8, 0x4C), QColor(0x9A, 0x70, 0x10), 1.0);
    if (initial.isEmpty())
        return;
    QPainterPath disc;
    disc.addEllipse(QPointF(r.left() + 10.5, r.top() + 10), 5.2, 5.2);
    Shape(p, disc, badge, badge.darker(150), 0.8);
    Label(p, QPointF(r.left() + 10.5, r.top() + 10), initial, 8, Qt::white, true);
}

// A key lying left to right: its bow and its blade, with cuts or a groove.
void TreeKey(QPainter& p, const QRectF& r, bool round, bool groove)
{
    QPainterPath bow;
    if (round)
        bow.addEllipse(QPointF(r.left() + 4.5, r.top() + 8), 3.8, 3.8);
    else
        bow.addRoundedRect(QRectF(r.left() + 0.8, r.top() + 3.5, 6.5, 9), 2, 2);
    QPainterPath blade;
    blade.moveTo(r.left() + 7, r.top() + 6);
    blade.lineTo(r.left() + 15, r.top() + 6);
    blade.lineTo(r.left() + 15, r.top() + 8.5);
    if (!groove) {
        // The blade's lower edge is walked from right to left, so the notch at 13 comes before the
        // one at 10.5. Each notch is a V 1.6 wide that dips from 8.5 to 10.5.
        for (double x : {13.0, 10.5}) {
            blade.lineTo(r.left() + x + 0.8, r.top() + 8.5);
            blade.lineTo(r.left() + x, r.top() + 10.5);
            blade.lineTo(r.left() + x - 0.8, r.top() + 8.5);
        }
    }
    blade.lineTo(r.left() + 7, r.top() + (groove ? 10.5 : 8.5));
    blade.closeSubpath();
    // Bow and blade are united so they are outlined as one shape, without a seam where they
    // overlap.
    Shape(p, bow.united(blade), kBrass, kBrassEdge, 1.0);
    if (groove) {
        p.save();
        p.setPen(QPen(kBrassEdge, 1.0));
        p.drawLine(QPointF(r.left() + 8, r.top() + 8.3), QPointF(r.left() + 14, r.top() + 8.3));
        p.restore();
    }
}

} // namespace

void DrawLetterStrip(QPainter& p, const QRectF& r)
{
    // Band positions are scaled from the 268-unit strip to r. A strip 536 pixels high gives 2
    // pixels a unit, so band "A" starts 64 pixels down.
    const double unit = r.height() / kStripUnits;
    const QColor bands[2] = {QColor(0xB4, 0xC0, 0xF6), QColor(0x98, 0xA8, 0xF0)};
    const QColor letter(0x10, 0x1C, 0x5A);
    // The area above the first band is the search area. The magnifier is drawn 1.5 pixels up and
    // left of its centre so that ring and handle together look centred.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), kStripBands[0].top * unit), QColor(0xD8, 0xDE, 0xFA));
    Magnifier(p, QPointF(r.center().x() - 1.5, r.top() + kStripBands[0].top * unit / 2 - 1.5), 3.2, letter);
    for (size_t i = 0; i < std::size(kStripBands); ++i) {
        const double top = r.top() + kStripBands[i].top * unit;
        // Each band ends where the next one begins. The last band runs a pixel past r's bottom
        // edge.
        const double bottom = i + 1 < std::size(kStripBands) ? r.top() + kStripBands[i + 1].top * unit : r.bottom() + 1;
        const QRectF band(r.left(), top, r.width(), bottom - top);
        // The two shades alternate with the band's index.
        p.fillRect(band, bands[i % 2]);
        const QString text = QString::fromLatin1(kStripBands[i].label);
        if (text == u"W") {
            // "W" to "Z": both ends of the band's letters.
            Label(p, QPointF(band.center().x(), top + band.height() * 0.27), text, 8, letter, true);
            Label(p, QPointF(band.center().x(), top + band.height() * 0.73), QStringLiteral("Z"), 8, letter, true);
        } else if (text == u"*") {
            // All: the word across the band.
            p.save();
            p.translate(band.center());
            // Rotated by -90°, "All" reads from the foot upward along the tall narrow band.
            p.rotate(-90);
            Label(p, QPointF(0, 0), QStringLiteral("All"), 8, letter, true);
            p.restore();
        } else {
            Label(p, band.center(), text, 8, letter, true);
        }
    }
}

void DrawKeyTreeImages(QPainter& p, const QRectF& r)
{
    p.fillRect(r, Qt::white);
    struct Maker {
        int index;
        const char* initial;
        QColor colour;
    };
    const Maker makers[] = {
        {5, "C", QColor(0x2E, 0x8B, 0x3E)},  {6, "F", QColor(0x1F, 0x5F, 0xB0)},
        {7, "M", QColor(0x8A, 0x3F, 0xA8)},  {8, "S", QColor(0xC8, 0x30, 0x28)},
        {13, "K", QColor(0x0F, 0x80, 0x88)}, {14, "J", QColor(0xD0, 0x6A, 0x10)},
        {15, "I", QColor(0x44, 0x4C, 0x9C)},
    };
    // Each image's place is fixed by its index, at 16 pixels per cell. Cells 4, 11 and 12 get
    // nothing and stay white.
    const auto cell = [&](int index) { return QRectF(r.left() + index * 16, r.top(), 16, 16); };
    TreeFolder(p, cell(0));
    TreeFolder(p, cell(1));
    TreeKey(p, cell(2), false, false);
    // A line of key information.
    Shape(p, QRectF(cell(3).left() + 6, cell(3).top() + 7, 4, 6), kMeasure, QColor());
    Shape(p, QRectF(cell(3).left() + 6, cell(3).top() + 3, 4, 2.5), kMeasure, QColor());
    TreeKey(p, cell(9), false, true);
    TreeKey(p, cell(10), true, false);
    for (const Maker& m : makers)
        TreeFolder(p, cell(m.index), QString::fromLatin1(m.initial), m.colour);
}

} // namespace pictures
