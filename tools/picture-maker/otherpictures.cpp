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
    p.setClipRect(QRectF(cx - d / 2, r.top() + h * 0.5, d, h * 0.4));
    p.setPen(QPen(kMetalEdge, 1.2));
    for (double y = r.top() + h * 0.46; y < r.top() + h * 0.95; y += h * 0.07)
        p.drawLine(QPointF(cx - d / 2, y), QPointF(cx + d / 2, y + h * 0.06));
    p.restore();

    // End on: four blades.
    const QPointF c(r.left() + w * 0.72, r.top() + h * 0.7);
    const double rad = std::min(w * 0.2, h * 0.2);
    QPainterPath end;
    end.addEllipse(c, rad, rad);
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
    const double u = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // The fixture: a block with a round seat, set by the level it is turned to.
    Shape(p, Rounded(QRectF(c.x() - u * 0.38, c.y() - u * 0.38, u * 0.76, u * 0.76), u * 0.05), kMetal, kMetalEdge);
    QPainterPath seat;
    seat.addEllipse(c, u * 0.25, u * 0.25);
    Shape(p, seat, kPaper, kMetalEdge);
    // The Tibbe blade end on: a flattened round shape.
    QPainterPath blade;
    blade.addEllipse(c, u * 0.18, u * 0.18);
    QPainterPath flats;
    flats.addRect(QRectF(c.x() - u * 0.2, c.y() - u * 0.2, u * 0.4, u * 0.06));
    flats.addRect(QRectF(c.x() - u * 0.2, c.y() + u * 0.14, u * 0.4, u * 0.06));
    Shape(p, blade.subtracted(flats), kBrass, kBrassEdge);
    // The turn that sets a level.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMark, 1.8));
    const QRectF turn(c.x() - u * 0.32, c.y() - u * 0.32, u * 0.64, u * 0.64);
    p.drawArc(turn, 30 * 16, 100 * 16);
    p.restore();
    const double a = 130 * M_PI / 180;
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
    const QRectF box = r.adjusted(0.5, 0.5, -1.5, -1.5);
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topRight());
    p.restore();
}

void DrawSameKeys(QPainter& p, const QRectF& r)
{
    std::unique_ptr<CKey> key = SampleKey(CKey::TypeBitDouble, 0);
    for (int i = 0; i < 2; ++i) {
        KeyPlace at;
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
    shape.lineTo(card.right() - card.width() * 0.28, card.top());
    shape.lineTo(card.right(), card.top() + card.width() * 0.28);
    shape.lineTo(card.right(), card.bottom());
    shape.lineTo(card.left(), card.bottom());
    shape.closeSubpath();
    Shape(p, shape, QColor(0x3A, 0x5F, 0x9E), kInk);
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
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), kFrame.darker(115));
}

} // namespace pictures
