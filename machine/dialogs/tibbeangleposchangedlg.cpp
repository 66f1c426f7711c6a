/*
 * Shows the Tibbe level number by painting over the dialog's client area. The constructor installs
 * the dialog as its client's event filter, and each paint event of the client draws m_nLevel in
 * the rectangle of the level area item.
 */
#include "machine/dialogs/tibbeangleposchangedlg.h"

#include "framework/fonts.h"
#include "platform/cnumber.h"

#include <QEvent>
#include <QPainter>

CTibbeAnglePosChangeDlg::CTibbeAnglePosChangeDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    Client()->installEventFilter(this);
}

void CTibbeAnglePosChangeDlg::PaintLevel(QPainter& painter)
{
    const QWidget* area = item(IDC_LEVEL_AREA);
    if (!area)
        return;
    painter.save();
    painter.setPen(QColor(255, 0, 0));
    painter.setFont(vm::GuiFont(60, 700));
    painter.drawText(area->geometry(), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     vm::CFormat("%d", m_nLevel));
    painter.restore();
}

bool CTibbeAnglePosChangeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A QPainter may only be opened on a widget during its paint event, which is why the drawing
    // happens here.
    if (watched == Client() && event->type() == QEvent::Paint) {
        QPainter painter(Client());
        PaintLevel(painter);
    }
    return vm::Dialog::eventFilter(watched, event);
}
