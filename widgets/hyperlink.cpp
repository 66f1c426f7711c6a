/*
 * Keeps the label's palette in step with its hover and visited state. A left-button release inside
 * the label becomes either a command sent to the enclosing command target or an opening of the
 * address. Every state change goes through ApplyColours, which also repaints.
 */
#include "widgets/hyperlink.h"

#include "framework/commands.h"
#include "framework/dialog.h"
#include "framework/seams.h"

#include <QMouseEvent>

const QColor CHyperLink::kNormal(0, 0, 255);
const QColor CHyperLink::kHover(255, 0, 0);
const QColor CHyperLink::kVisited(5, 34, 143);

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAutoFillBackground(true); // the stock light-grey brush behind the text
    ApplyColours();
}

void CHyperLink::SetURL(const QString& url)
{
    m_strURL = url;
    setToolTip(url);
}

void CHyperLink::SetVisited(bool visited)
{
    m_bVisited = visited;
    ApplyColours();
}

QColor CHyperLink::TextColor() const
{
    // Visited wins over hover, so a visited link keeps its colour under the mouse.
    if (m_bVisited)
        return kVisited;
    return m_bOverControl ? kHover : kNormal;
}

void CHyperLink::ApplyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, TextColor());
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    update();
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    // Mouse tracking, set in the constructor, delivers moves with no button held, so hovering is
    // seen; colours are reapplied only when inside and outside flip.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_bOverControl) {
        m_bOverControl = inside;
        ApplyColours();
    }
}

void CHyperLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_bOverControl) {
        m_bOverControl = false;
        ApplyColours();
    }
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release over the control counts, so dragging off it before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Clicked();
}

void CHyperLink::Clicked()
{
    if (m_bNotifyParent) {
        int id = 0;
        // The id comes from the nearest ancestor dialog that knows this control, and stays 0 when
        // none does.
        for (QWidget* w = parentWidget(); w && !id; w = w->parentWidget())
            if (auto* dialog = qobject_cast<vm::Dialog*>(w))
                id = dialog->ItemId(this);
        if (vm::CommandTarget* parent = vm::CommandTargetOf(parentWidget()))
            parent->SendMessage(WM_LINK_CLICKED, id, 0);
    } else {
        vm::Launcher::Current().OpenDocument(m_strURL);
    }
    SetVisited(true);
}
