/*
 * Pairs two auto-repeating arrow buttons in one widget. Each click, repeated while a button is
 * held, emits deltaPos: +1 for the left arrow and -1 for the right. The widget splits its width
 * between the two buttons on every resize.
 */
#include "records/updowncontrol.h"

#include <QToolButton>

namespace vm {

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent), m_left(new QToolButton(this)), m_right(new QToolButton(this))
{
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setArrowType(Qt::RightArrow);
    m_left->setAutoRepeat(true);
    m_right->setAutoRepeat(true);
    connect(m_left, &QToolButton::clicked, this, [this] { emit deltaPos(1); });
    connect(m_right, &QToolButton::clicked, this, [this] { emit deltaPos(-1); });
}

void UpDownControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = width() / 2;
    m_left->setGeometry(0, 0, half, height());
    // The right button takes width() - half, so an odd width gives it the extra pixel; a width of
    // 25 gives 12 and 13.
    m_right->setGeometry(half, 0, width() - half, height());
}

} // namespace vm
