#include "tools/picture-maker/keyblade.h"

#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "tools/picture-maker/style.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <vector>

namespace pictures {
namespace {

// Drawing units per pixel: the key drawing works in whole units, so it draws
// finer than the picture's pixels and the painter scales it down.
constexpr double kFine = 8.0;

// Collects the blade's lines into one outline instead of drawing them.
class OutlineDC : public CInterfaceDC {
public:
    OutlineDC() { m_bDrawDimensions = false; }
    QPoint MoveTo(int x, int y) override
    {
        const QPoint previous = CInterfaceDC::MoveTo(x, y);
        path.moveTo(m_ptCurrent);
        return previous;
    }
    bool LineTo(int x, int y) override
    {
        m_ptCurrent = QPoint(x, y) + m_ptOrigin;
        path.lineTo(m_ptCurrent);
        return true;
    }
    QPainterPath path;
};

// Draws the key drawing's lines one pixel wide, whatever the scale.
class FineDC : public CInterfaceDC {
public:
    explicit FineDC(QPainter* p) : CInterfaceDC(p) { m_bDrawDimensions = false; }
    QPen SelectPen(const QPen& pen) override
    {
        QPen fine = pen;
        fine.setCosmetic(true);
        fine.setWidthF(1.2);
        fine.setColor(Calm(pen.color()));
        return CInterfaceDC::SelectPen(fine);
    }
    QBrush SelectBrush(const QBrush& brush) override
    {
        QBrush calm = brush;
        calm.setColor(Calm(brush.color()));
        return CInterfaceDC::SelectBrush(calm);
    }
    void FillRectMm(const CRectD& rect, const QColor& colour) override { CInterfaceDC::FillRectMm(rect, Calm(colour)); }
    // The pictures name no cut: the key's labels and numbers stay out.
    void DrawText(const QString&, const QRect&, int) override {}

private:
    // Red belongs to what the operator must act on; the key drawing's red
    // marks (cuts, dimples) become a darker brass.
    static QColor Calm(const QColor& c)
    {
        return c.red() > 180 && c.green() < 90 && c.blue() < 90 ? kBrass.darker(135) : c;
    }
};

QPainterPath Outline(CKey& key, double unitsPerMm)
{
    OutlineDC dc;
    dc.m_dScale = unitsPerMm;
    key.DrawBlade(dc);
    return dc.path;
}

} // namespace

std::unique_ptr<CKey> SampleKey(int type, int alignment)
{
    std::unique_ptr<CKey> k = CKey::CreateKeyOfType(type);
    // A Tibbe key is drawn from its tip whatever its alignment.
    if (type == CKey::TypeTibbe)
        alignment = 1;
    k->m_nAlignment = alignment;
    const bool oneSide = type == CKey::TypeBitSingle || type == CKey::TypeLaserSingle || type == CKey::TypeLaserRoute;
    k->m_nSideMode = oneSide ? 0 : 2;
    if (type == CKey::TypeBitSingle)
        k->m_dBladeWidth2 = 8.0; // the back edge
    if (type == CKey::TypeLaserRoute) {
        k->m_dGrooveWidth = 3.2;
        k->m_dThickness2 = k->m_dThickness3 = 0.8;
        k->m_dExtraCutLength = 4.0;
        k->m_dExtraCutDepth = 1.6;
    }
    k->m_nCutCount = 6;
    k->m_nDepthCount = 4;
    k->m_dBladeWidth = 8.0;
    k->m_dThickness = 2.0;
    k->m_dTipDistance = 3.0;
    k->m_dCuttingDepth = 1.0;
    static constexpr int bitting[6] = {2, 4, 1, 3, 4, 2};
    for (int i = 0; i < 6; ++i) {
        const double at = 4.0 + i * 3.6;
        k->m_dPositionA[i] = k->m_dPositionB[i] = alignment == 1 ? 26.0 - at : at;
        k->m_dWidthA[i] = k->m_dWidthB[i] = 1.2;
        k->m_dBittingA[i] = k->m_dBittingB[i] = bitting[i];
    }
    // Flat keys measure a depth from the opposite edge, the others from their own.
    const bool fromOpposite = type == CKey::TypeBitDouble || type == CKey::TypeBitSingle || type == CKey::TypeLaserOutside;
    for (int d = 0; d < 4; ++d) {
        k->m_dDepthA[d] = k->m_dDepthB[d] = fromOpposite ? 7.4 - d * 0.45 : 3.6 - d * 0.55;
        k->m_szDepthLabels[d] = static_cast<char16_t>(u'1' + d);
    }
    if (type == CKey::TypeTubular) {
        // Pins around the tube, their positions in degrees.
        k->m_nCutCount = 7;
        k->m_dBladeWidth = 9.5;
        k->m_dThickness = 1.2;
        for (int i = 0; i < 7; ++i) {
            k->m_dPositionA[i] = i * 360.0 / 7;
            k->m_dBittingA[i] = 1 + (i * 3) % 5;
        }
    }
    if (auto* d = dynamic_cast<CKeyDimple*>(k.get())) {
        d->m_nRowCount = 2;
        for (int r = 0; r < 2; ++r) {
            d->m_dRowY[r] = 2.5 + r * 3.0;
            d->m_nDimpleCount[r] = 5;
            d->m_nRowDepthCount[r] = 3;
            for (int i = 0; i < 5; ++i) {
                d->m_dDimplePos[r][i] = alignment == 1 ? 22.0 - (4.0 + i * 3.6) : 4.0 + i * 3.6;
                d->m_dDimpleDiameter[r][i] = 2.0;
                d->m_dDimpleBitting[r][i] = 1 + (i + r) % 3;
            }
            for (int i = 0; i < 3; ++i)
                d->m_dRowDepth[r][i] = 0.4 + i * 0.3;
        }
    }
    return k;
}

QRectF KeyExtent(CKey& key, bool bow)
{
    constexpr double units = 100.0;
    const QRectF r = Outline(key, units).boundingRect();
    QRectF mm(r.topLeft() / units, r.bottomRight() / units);
    if (bow) {
        const double shoulder = key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0;
        mm = mm.united(QRectF(shoulder - 20, -10, 20, 20));
    }
    return mm;
}

namespace {

// The inside of an outline that the key drawing leaves as separate strokes:
// everything the outside cannot reach. The bow closes the head's open end.
QImage Inside(const QPainterPath& outline, const QPainterPath& bow, const QRectF& box, double pixelsPerUnit)
{
    const QSize size(qCeil(box.width() * pixelsPerUnit) + 4, qCeil(box.height() * pixelsPerUnit) + 4);
    QImage mask(size, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.translate(2, 2);
    m.scale(pixelsPerUnit, pixelsPerUnit);
    m.translate(-box.topLeft());
    m.setPen(QPen(Qt::black, 1.5 / pixelsPerUnit));
    m.setBrush(Qt::NoBrush);
    m.drawPath(outline);
    // The head end stays open in some outlines: close it where the bow goes.
    const QRectF extent = outline.boundingRect();
    m.drawLine(extent.topLeft(), extent.bottomLeft());
    m.setBrush(Qt::black);
    m.drawPath(bow);
    m.end();

    // Flood the outside from the border.
    const QRgb outside = qRgba(255, 255, 255, 255);
    std::vector<QPoint> todo;
    for (int x = 0; x < size.width(); ++x)
        todo.insert(todo.end(), {QPoint(x, 0), QPoint(x, size.height() - 1)});
    for (int y = 0; y < size.height(); ++y)
        todo.insert(todo.end(), {QPoint(0, y), QPoint(size.width() - 1, y)});
    while (!todo.empty()) {
        const QPoint pt = todo.back();
        todo.pop_back();
        if (pt.x() < 0 || pt.y() < 0 || pt.x() >= size.width() || pt.y() >= size.height())
            continue;
        QRgb* px = reinterpret_cast<QRgb*>(mask.scanLine(pt.y())) + pt.x();
        if (qAlpha(*px) != 0)
            continue;
        *px = outside;
        todo.insert(todo.end(), {pt + QPoint(1, 0), pt - QPoint(1, 0), pt + QPoint(0, 1), pt - QPoint(0, 1)});
    }
    QImage fill(size, QImage::Format_ARGB32);
    fill.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(fill.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (from[x] != outside)
                to[x] = kBrass.rgb();
    }
    return fill;
}

} // namespace

void DrawKey(QPainter& p, CKey& key, const KeyPlace& at, bool bow)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(at.origin);
    p.scale(at.mirrored ? -1.0 / kFine : 1.0 / kFine, 1.0 / kFine);
    const double units = at.pxPerMm * kFine;
    const QPainterPath blade = Outline(key, units);
    const QRectF extent = blade.boundingRect();

    // The bow: a head with a ring hole, its flat front at the shoulder, over
    // the blade's head.
    const double mm = units;
    const double shoulder = (key.m_nAlignment == 1 ? -key.GetBladeLength() : 0.0) * mm;
    const QRectF body(shoulder - 20 * mm, -10 * mm, 20 * mm, 20 * mm);
    QPainterPath round;
    round.addRoundedRect(body, 8 * mm, 8 * mm);
    QPainterPath front;
    front.addRoundedRect(body.adjusted(body.width() / 2, 0, 0, 0), 1.5 * mm, 1.5 * mm);
    const QPainterPath shape = round.united(front);
    QPainterPath hole;
    hole.addEllipse(QPointF(body.left() + 6 * mm, 0), 2.4 * mm, 2.4 * mm);
    const QPainterPath ring = shape.subtracted(hole);

    const QRectF box = extent.united(body).adjusted(-mm, -mm, mm, mm);
    constexpr double oversample = 2.0;
    const QImage inside = Inside(blade, bow ? shape : QPainterPath(), box, oversample / kFine);
    p.drawImage(QRectF(box.topLeft() - QPointF(2, 2) * kFine / oversample,
                       QSizeF(inside.size()) * kFine / oversample),
                inside);
    if (bow) {
        p.setPen(QPen(kBrassEdge, 1.4 * kFine));
        p.setBrush(kBrass.darker(104));
        p.drawPath(ring);
    }
    // The program's own lines on top, in the key drawing's pens; the bow
    // covers the blade's head.
    if (bow) {
        QPainterPath outside;
        outside.addRect(box);
        p.setClipPath(outside.subtracted(shape), Qt::IntersectClip);
    }
    FineDC dc(&p);
    dc.m_dScale = units;
    dc.SelectPen(QPen(kBrassEdge));
    key.DrawBlade(dc);
    p.restore();
}

void DrawTubeFace(QPainter& p, QPointF centre, double radius)
{
    QPainterPath ring;
    ring.addEllipse(centre, radius, radius);
    QPainterPath bore;
    bore.addEllipse(centre, radius * 0.58, radius * 0.58);
    constexpr int pins = 7;
    for (int i = 0; i < pins; ++i) {
        const double a = i * 2 * M_PI / pins - M_PI / 2;
        QPainterPath notch;
        notch.addEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius, radius * 0.15, radius * 0.15);
        ring = ring.subtracted(notch);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBrassEdge, 1.2));
    p.setBrush(kBrass);
    p.drawPath(ring.subtracted(bore));
    p.restore();
}

} // namespace pictures
