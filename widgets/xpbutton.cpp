/*
 * Draws a push button as one whole image on every paint: corner colour, rounded outline, a banded
 * face that turns bluer towards the bottom, and the centred caption. A light blue frame is added
 * when the button has focus. Focus changes only request a repaint. When the button takes the place
 * of a template control, it keeps the old button's default state.
 */
#include "widgets/xpbutton.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace {

// The system's edge width and height between the frame and the face.
constexpr int kEdge = 2;
// The face's height is divided into this many colour bands.
constexpr int kBands = 64;
const QColor kCaption(0, 64, 128);

} // namespace

CXPButton::CXPButton(QWidget* parent) : QPushButton(parent)
{
    // Erasing is part of the picture; nothing is painted underneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CXPButton::PreSubclass(const vm::ControlTemplate*, QWidget* old)
{
    if (auto* b = qobject_cast<QPushButton*>(old))
        setDefault(b->isDefault());
}

void CXPButton::SetCornerColor(const QColor& color)
{
    m_crCorner = color;
    update();
}

QColor CXPButton::FaceBand(int band, bool focused)
{
    // Band 63 unfocused gives red and green 255 − 21 = 234 and blue 255 − 12 = 243; focused, blue
    // drops to 255 − 15 = 240.
    band = std::clamp(band, 0, kBands - 1);
    const int blueStep = focused ? 4 : 5;
    return QColor(255 - band / 3, 255 - band / 3, 255 - band / blueStep);
}

int CXPButton::BandOfRow(int y, int faceHeight)
{
    if (faceHeight <= 0)
        return kBands - 1;
    // Scales a row to a band: face height 20 and y 10 give 63 × 10 / 20 = 31. Rows at or past the
    // height stay in band 63.
    return std::min(kBands - 1, (kBands - 1) * y / faceHeight);
}

void CXPButton::DrawFace(QImage& image, const QRect& face, bool focused) const
{
    // The rows are counted from the top of the button and run to the
    // face's height plus the edge, so they cover exactly the face.
    const int l = face.left();
    const int w = face.width();
    const int h = face.height();
    if (w <= 0 || h <= 0)
        return;
    QPainter p(&image);
    for (int y = face.top(); y < h + kEdge; ++y)
        p.fillRect(QRect(QPoint(l, y), QPoint(w + kEdge - 1, y)), FaceBand(BandOfRow(y, h), focused));
}

void CXPButton::DrawFrame(QPainter& p, const QRect& face)
{
    const int l = face.left();
    const int t = face.top();
    const int r = face.left() + face.width();
    const int b = face.top() + face.height();
    auto edge = [&p](const QColor& c, QPoint from, QPoint to) {
        // Flat caps end each two-pixel line at its end points; the edges start two pixels in, so
        // the corners stay open.
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
    };
    edge(QColor(153, 198, 252), {l, b - 2}, {l, t + 2});
    edge(QColor(162, 189, 252), {r, b - 2}, {r, t + 2});
    edge(QColor(162, 201, 255), {l + 2, t}, {r - 2, t});
    edge(QColor(162, 201, 255), {l + 2, b}, {r - 2, b});
}

QImage CXPButton::Render() const { return Render(hasFocus()); }

QRect CXPButton::CaptionArea() const { return rect().adjusted(kEdge, kEdge, -kEdge, -kEdge); }

QFont CXPButton::CaptionFont() const { return isEnabled() ? font() : QApplication::font(); }

QImage CXPButton::Render(bool focused) const
{
    const QRect all(QPoint(0, 0), size());
    // At least 1×1, so a button of zero size still returns a valid image filled with the corner
    // colour.
    QImage image(all.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(m_crCorner);
    if (all.isEmpty())
        return image;
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // Right and bottom are pulled in by one pixel, so the outline falls inside the image.
        p.drawRoundedRect(all.adjusted(0, 0, -1, -1), 5, 5);
    }
    // The face lies kEdge inside each side, the same area that CaptionArea returns.
    const QRect face = all.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    DrawFace(image, face, focused);

    QPainter p(&image);
    if (focused && !face.isEmpty())
        DrawFrame(p, face);

    const QString caption = text();
    if (!caption.isEmpty()) {
        p.setFont(CaptionFont());
        // A disabled caption takes the palette's disabled colour and, through CaptionFont, the
        // application font.
        p.setPen(isEnabled() ? kCaption : palette().color(QPalette::Disabled, QPalette::WindowText));
        // Measured as one centred block, then centred in the whole button.
        const QRect measured = p.fontMetrics().boundingRect(QRect(0, 0, all.width(), 0),
                                                            Qt::AlignHCenter | Qt::TextWordWrap, caption);
        const QRect placed(QPoint((all.width() - measured.width()) / 2, (all.height() - measured.height()) / 2),
                           measured.size());
        p.drawText(placed, Qt::AlignHCenter | Qt::TextWordWrap, caption);
    }
    return image;
}

void CXPButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The image covers the whole widget, which is what the opaque-paint attribute set in the
    // constructor relies on.
    p.drawImage(0, 0, Render());
}

void CXPButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // Focus changes the face bands and the frame, so the button has to be drawn again.
    update();
}

void CXPButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    update();
}
