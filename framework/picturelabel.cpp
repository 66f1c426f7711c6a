/*
 * Keeps the last image it was given and redraws it whenever that image is set or the label is
 * resized, so the pixmap shown follows the current contents rectangle.
 */
#include "framework/picturelabel.h"

#include <QPixmap>
#include <QResizeEvent>

namespace vm {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void PictureLabel::SetPicture(const QImage& image, bool icon)
{
    m_image = image;
    m_icon = icon;
    Fit();
}

void PictureLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Fit();
}

void PictureLabel::Fit()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    const QSize room = contentsRect().size();
    const bool fits = m_image.width() <= room.width() && m_image.height() <= room.height();
    // Icons, images that already fit, and a label that has no room yet are all shown at their own
    // size.
    if (m_icon || fits || room.isEmpty()) {
        setPixmap(QPixmap::fromImage(m_image));
        return;
    }
    setPixmap(QPixmap::fromImage(m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace vm
