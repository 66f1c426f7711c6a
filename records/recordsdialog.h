#pragma once
// The base of the records dialogs (customer book, interchangeable-key groups,
// reference tables): each has a menu of its own, shown as its context menu
// with every item's state brought up to date first; while one is open the
// program's main window stays out of sight.

#include "framework/dialog.h"

#include <QColor>
#include <QPointer>
#include <memory>

class QMenu;

namespace vm {

class RecordsDialog : public Dialog {
public:
    RecordsDialog(int templateId, int menuId, QWidget* parent);
    ~RecordsDialog() override;

    // The dialog's menu as it would show; null when the build has none.
    std::unique_ptr<QMenu> ContextMenu();
    // Shows it at a global position (the mouse's on a right click), or below
    // one of the dialog's buttons, and runs the command chosen.
    void ShowContextMenu(const QPoint& globalPos);
    void ShowContextMenuBelow(int buttonId);

protected:
    // The face's one colour; an invalid colour leaves the painting to the
    // dialog's template.
    virtual QColor FaceColor() const { return {}; }
    // The list that fills the client below its top on the handheld.
    virtual QWidget* FillingList() const { return nullptr; }
    // Hides the program's main window until this dialog is gone.
    void HideMainWindowWhileOpen();

    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_menuId;
    QPointer<QWidget> m_hiddenMainWindow;
};

} // namespace vm
