/*
 * Paints a picture file centred in the dialog with a text over it, and ends with OK on a left
 * click.
 */
#include "widgets/imageviewerdlg.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

CImageViewerDlg::CImageViewerDlg(QWidget* parent) : vm::Dialog(207, parent) {}

void CImageViewerDlg::paintEvent(QPaintEvent*)
{
    // The file is read at every paint, as the window has no copy of its own.
    const QImage picture(m_strImagePath);
    // If the file cannot be read, nothing is painted, not even the text.
    if (picture.isNull())
        return;
    QPainter p(this);
    const QRect client = rect();
    // Integer centring: a picture larger than the window gets negative offsets and is cut off on
    // both sides.
    p.drawImage(QPoint((client.width() - picture.width()) / 2, (client.height() - picture.height()) / 2), picture);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(client, Qt::AlignLeft | Qt::AlignTop, QString(m_strText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CImageViewerDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        EndDialog(vm::IDOK);
        return;
    }
    vm::Dialog::mousePressEvent(event);
}
