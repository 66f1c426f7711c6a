/*
 * Draws a push button entirely itself: the face colour follows hover, press and focus, the icon
 * follows enabled, hover and check state, and CaptionArea splits the face between icon and caption
 * for paintEvent. Hover is tracked only for flat buttons; mouse moves set it, and EndHover clears
 * it on leaving, focus loss, disabling or window deactivation. In check-box mode a click toggles
 * the check, and a checked button counts as pressed.
 */
#include "widgets/cebuttonst.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

CCeButtonST::CCeButtonST(QWidget* parent) : QPushButton(parent)
{
    const QPalette pal = palette();
    // All three face colours start as the palette's button colour until the owner sets them.
    m_crActiveBg = m_crInactiveBg = m_crFocusBg = pal.color(QPalette::Button);
    // Tracking follows the flat flag, which is on by default, so moves without a held button still
    // reach mouseMoveEvent.
    setMouseTracking(m_bIsFlat);
    setAttribute(Qt::WA_Hover, false);
    // The click reaches this button before its parent hears of it.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_bIsCheckBox)
            SetCheck(m_nCheck ? 0 : 1);
    });
}

// Takes over the default flag of a replaced push button, or the check-box mode and checked state
// of a replaced check box.
void CCeButtonST::PreSubclass(const vm::ControlTemplate*, QWidget* old)
{
    if (auto* b = qobject_cast<QPushButton*>(old))
        setDefault(b->isDefault());
    if (auto* c = qobject_cast<QCheckBox*>(old)) {
        m_bIsCheckBox = true;
        m_nCheck = c->isChecked() ? 1 : 0;
    }
}

void CCeButtonST::SetIcon(const QImage& icon, int width, int height, const QImage& idle, int idleWidth,
                          int idleHeight, const QImage& disabled, int disabledWidth, int disabledHeight)
{
    // A null image or a non-positive size leaves the slot empty; otherwise the image is stretched
    // to exactly w by h.
    auto make = [](const QImage& image, int w, int h) {
        Icon i;
        if (!image.isNull() && w > 0 && h > 0) {
            i.pixmap = QPixmap::fromImage(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            i.size = QSize(w, h);
        }
        return i;
    };
    m_icons[0] = make(icon, width, height);
    m_icons[1] = make(idle, idleWidth, idleHeight);
    m_icons[2] = make(disabled, disabledWidth, disabledHeight);
    update();
}

void CCeButtonST::Set(QColor& member, const QColor& value, bool repaint)
{
    member = value;
    if (repaint)
        update();
}

void CCeButtonST::SetAlign(int align, bool repaint)
{
    m_nAlign = align;
    if (repaint)
        update();
}

void CCeButtonST::SetFlat(bool flat, bool repaint)
{
    m_bIsFlat = flat;
    setMouseTracking(flat);
    if (repaint)
        update();
}

void CCeButtonST::SetFlatFocus(bool flatFocus, bool repaint)
{
    m_bDrawFlatFocus = flatFocus;
    if (repaint)
        update();
}

void CCeButtonST::SetCheck(int check, bool repaint)
{
    m_nCheck = check ? 1 : 0;
    if (repaint)
        update();
}

bool CCeButtonST::IsPressed() const { return isDown() || (m_bIsCheckBox && m_nCheck); }

QColor CCeButtonST::FaceColor() const
{
    if (m_bMouseOnButton || IsPressed())
        return m_crActiveBg;
    return hasFocus() ? m_crFocusBg : m_crInactiveBg;
}

QPixmap CCeButtonST::CurrentIcon() const
{
    const bool pressed = IsPressed();
    if (!isEnabled() && !m_icons[2].pixmap.isNull())
        return m_icons[2].pixmap;
    // The idle icon shows when the button is neither pressed nor hovered, and in check-box mode
    // whenever it is unchecked and not held, hovered or not; otherwise the main icon, which may be
    // null.
    if (!m_icons[1].pixmap.isNull() && ((!pressed && !m_bMouseOnButton) || (m_bIsCheckBox && !pressed)))
        return m_icons[1].pixmap;
    return m_icons[0].pixmap;
}

QRect CCeButtonST::Face() const
{
    QRect r = rect();
    // The 1-pixel border left here is where paintEvent draws the black frame.
    if (!m_bIsFlat && (hasFocus() || isDefault()))
        r.adjust(1, 1, -1, -1);
    return r;
}

QRect CCeButtonST::CaptionArea() const { return CaptionArea(Face(), nullptr); }

QRect CCeButtonST::CaptionArea(const QRect& r, QPoint* iconAt) const
{
    QRect captionArea = r;
    const QPixmap icon = CurrentIcon();
    if (icon.isNull())
        return captionArea;
    const QSize is = icon.size();
    QPoint at;
    if (text().isEmpty()) {
        at = QPoint(r.left() + (r.width() - is.width()) / 2, r.top() + (r.height() - is.height()) / 2);
    } else if (m_nAlign == ST_ALIGN_VERT) {
        at = QPoint(r.left() + (r.width() - is.width()) / 2, r.top() + 3);
        captionArea.setTop(at.y() + is.height());
    } else if (m_nAlign == ST_ALIGN_HORIZ_RIGHT) {
        // right() is inclusive, so right() + 1 is the outer edge: on a face spanning 0..99, a
        // 16-pixel icon starts at x = 81 and the caption ends at 77, leaving 3 clear pixels.
        at = QPoint(r.right() + 1 - 3 - is.width(), r.top() + (r.height() - is.height()) / 2);
        captionArea.setRight(at.x() - 3 - 1);
    } else {
        // Left alignment: on a face starting at 0, a 16-pixel icon at x = 3 pushes the caption's
        // left edge to 22.
        at = QPoint(r.left() + 3, r.top() + (r.height() - is.height()) / 2);
        captionArea.setLeft(at.x() + is.width() + 3);
    }
    if (iconAt)
        *iconAt = at;
    return captionArea;
}

void CCeButtonST::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = Face();
    const bool pressed = IsPressed();

    if (r != rect()) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.fillRect(r, FaceColor());

    const QString caption = text();
    QPoint iconAt;
    QRect captionArea = CaptionArea(r, &iconAt);
    const QPixmap icon = CurrentIcon();
    // A held plain button shifts icon and caption 1 pixel down and right; a check box shows its
    // pressed state by colour alone.
    const int shift = pressed && !m_bIsCheckBox ? 1 : 0;
    if (!icon.isNull())
        p.drawPixmap(iconAt + QPoint(shift, shift), icon);

    if (!caption.isEmpty()) {
        captionArea.translate(shift, shift);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
        const QRect measured = p.fontMetrics().boundingRect(captionArea, flags, caption);
        QRect textRect = captionArea;
        textRect.setTop(captionArea.top() + (captionArea.height() - measured.height()) / 2);
        p.setFont(font());
        if (isEnabled()) {
            p.setPen(Qt::white);
            p.drawText(textRect, flags, caption);
        } else {
            p.setPen(palette().color(QPalette::Light));
            p.drawText(textRect.translated(1, 1), flags, caption);
            p.setPen(palette().color(QPalette::Dark));
            p.drawText(textRect, flags, caption);
        }
    }

    if (hasFocus() && (!m_bIsFlat || m_bDrawFlatFocus)) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void CCeButtonST::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    // Hover starts only on flat buttons, not while the left button is held, and only once, so
    // repeated moves cause no repaints.
    if (m_bIsFlat && !m_bMouseOnButton && !(event->buttons() & Qt::LeftButton) &&
        rect().contains(event->position().toPoint())) {
        m_bMouseOnButton = true;
        update();
    }
}

void CCeButtonST::EndHover()
{
    // When hover is already off, returning here avoids a needless repaint.
    if (!m_bMouseOnButton)
        return;
    m_bMouseOnButton = false;
    update();
}

void CCeButtonST::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    EndHover();
}

void CCeButtonST::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    EndHover();
}

void CCeButtonST::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Disabling the button or deactivating its window also ends hover.
    if ((event->type() == QEvent::EnabledChange && !isEnabled()) ||
        (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        EndHover();
}
