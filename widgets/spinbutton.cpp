/*
 * Two auto-repeating arrow buttons, laid side by side or stacked over the widget. A click reaches
 * the stepped signal through Press, which stays silent while the widget is disabled. Arrange
 * resets the arrow directions and splits the area whenever the orientation or size changes.
 */
#include "widgets/spinbutton.h"

#include <QToolButton>

namespace vm {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent), m_plus(new QToolButton(this)), m_minus(new QToolButton(this))
{
    for (QToolButton* b : {m_plus, m_minus}) {
        // While an arrow is held, each repeat is another click and so another step.
        b->setAutoRepeat(true);
        // With no focus the arrows leave the keyboard focus on the edit.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_plus, &QToolButton::clicked, this, [this] { Press(+1); });
    connect(m_minus, &QToolButton::clicked, this, [this] { Press(-1); });
    Arrange();
}

void SpinButton::SetHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    Arrange();
}

void SpinButton::Press(int direction)
{
    if (isEnabled())
        emit stepped(direction > 0 ? +1 : -1);
}

void SpinButton::PreSubclass(const ControlTemplate* tmpl, QWidget*)
{
    if (tmpl)
        SetHorizontal(tmpl->cx > tmpl->cy);
}

void SpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void SpinButton::Arrange()
{
    m_plus->setArrowType(m_horizontal ? Qt::RightArrow : Qt::UpArrow);
    m_minus->setArrowType(m_horizontal ? Qt::LeftArrow : Qt::DownArrow);
    const int w = width();
    const int h = height();
    if (m_horizontal) {
        m_minus->setGeometry(0, 0, w / 2, h);
        // The second half takes the odd pixel: a width of 15 gives the minus button 7 and the plus
        // button 8.
        m_plus->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        m_plus->setGeometry(0, 0, w, h / 2);
        m_minus->setGeometry(0, h / 2, w, h - h / 2);
    }
}

} // namespace vm
