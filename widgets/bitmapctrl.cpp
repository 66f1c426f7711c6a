/*
 * Paints a white ground, the bitmap placed by TargetRect (XOR-drawn when inverted, which on white
 * gives its inverse), an AND-masked highlight and a vertically centred caption, all between save
 * and restore so the caller's painter is left as it was; paintEvent only passes the widget's own
 * rectangle.
 */
#include "widgets/bitmapctrl.h"

#include "framework/fonts.h"

#include <QPainter>
#include <cmath>

CBitmapCtrl::CBitmapCtrl(QWidget* parent) : QWidget(parent) {}

QRect CBitmapCtrl::TargetRect(const QRect& client, const QSize& size, bool ownSize)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0) // nothing to fit (and no division by zero)
        return {};
    const QRect inset = client.adjusted(4, 4, -4, -4);
    const QRect frame = ownSize ? QRect(0, 0, w, h) : inset;
    // Own size makes the frame the bitmap's size, so the scale is 1. Otherwise the smaller ratio
    // keeps the aspect: 46x13 in a 100x60 client (inset 92x52) gives min(52/13, 92/46) = 2, so
    // 92x26.
    const double scale = std::min(static_cast<double>(frame.height()) / h, static_cast<double>(frame.width()) / w);
    const int tw = static_cast<int>(std::floor(w * scale + 0.5));
    const int th = static_cast<int>(std::floor(h * scale + 0.5));
    QRect target(frame.left(), frame.top(), tw, th);
    // Centring in the inset moves that 92x26 target from (4, 4) to (4, 17); at own size the move
    // starts from the origin instead.
    target.translate((inset.width() - tw) / 2, (inset.height() - th) / 2);
    return target;
}

void CBitmapCtrl::Paint(QPainter& p, const QRect& client) const
{
    p.save();
    p.setClipRect(client);
    p.fillRect(client, Qt::white);
    const QRect inset = client.adjusted(4, 4, -4, -4);

    const QRect target = m_bitmap.isNull() ? QRect() : TargetRect(client, m_bitmap.size(), m_bOwnSize);
    if (!target.isEmpty()) {
        const QImage stretched = m_bitmap.convertToFormat(QImage::Format_RGB32)
                                     .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (m_bInvert)
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawImage(target.topLeft(), stretched);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!m_highlight.isEmpty()) {
        // The mask pen: the rectangle's colours are ANDed with the picture.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        const QRect r = m_highlight;
        if (r.width() > 2 && r.height() > 2)
            p.fillRect(r.adjusted(1, 1, -1, -1), QColor(0, 224, 255));
        p.setPen(QPen(QColor(47, 128, 32), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!m_caption.isEmpty()) {
        p.setFont(vm::GuiFont(12));
        p.setPen(QColor(0, 16, 207));
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QRect measured = p.fontMetrics().boundingRect(inset, flags, m_caption);
        QRect r = inset;
        // The word-wrapped text is measured first so that its whole block, not its first line,
        // sits in the middle.
        r.setTop(r.top() + (inset.height() - measured.height()) / 2);
        p.drawText(r, flags, m_caption);
    }
    p.restore();
}

void CBitmapCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p, rect());
}
