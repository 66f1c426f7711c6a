/*
 * Shared behaviour of the records dialogs. It builds and shows the dialog's own popup menu, and
 * paints a single flat colour when a subclass supplies a valid one. On the handheld it stretches a
 * filling list on resize. It also hides the host's main window until the dialog is destroyed. The
 * hidden window is held in a QPointer, so the destructor shows it again only if that window still
 * exists.
 */
#include "records/recordsdialog.h"

#include "framework/menu.h"
#include "platform/edition.h"
#include "records/recordshost.h"
#include "records/smallscreen.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace vm {

RecordsDialog::RecordsDialog(int templateId, int menuId, QWidget* parent)
    : Dialog(templateId, parent), m_menuId(menuId)
{
}

RecordsDialog::~RecordsDialog()
{
    if (m_hiddenMainWindow)
        m_hiddenMainWindow->show();
}

void RecordsDialog::HideMainWindowWhileOpen()
{
    if (QWidget* main = RecordsMainWindow()) {
        m_hiddenMainWindow = main;
        main->hide();
    }
}

std::unique_ptr<QMenu> RecordsDialog::ContextMenu()
{
    // Item states are updated before the menu is returned, so a right click and
    // ShowContextMenuBelow both show the current states.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(m_menuId, 0, this, this));
    if (menu)
        UpdateMenuItems(menu.get(), this);
    return menu;
}

void RecordsDialog::ShowContextMenu(const QPoint& globalPos)
{
    if (std::unique_ptr<QMenu> menu = ContextMenu())
        menu->exec(globalPos);
}

void RecordsDialog::ShowContextMenuBelow(int buttonId)
{
    // The menu opens at the button's bottom-left corner, mapped to global coordinates.
    if (QWidget* button = item(buttonId))
        ShowContextMenu(button->mapToGlobal(QPoint(0, button->height())));
}

void RecordsDialog::contextMenuEvent(QContextMenuEvent* event) { ShowContextMenu(event->globalPos()); }

void RecordsDialog::paintEvent(QPaintEvent* event)
{
    const QColor face = FaceColor();
    if (!face.isValid()) {
        Dialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), face);
}

void RecordsDialog::resizeEvent(QResizeEvent* event)
{
    Dialog::resizeEvent(event);
    // This runs after the base resize so that the client already has its new size. Only the
    // handheld stretches the list.
    if (QWidget* list = FillingList(); list && IsHandheld())
        FillTreeBelowItsTop(*list, Client()->size());
}

} // namespace vm
