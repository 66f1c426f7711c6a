#pragma once
// Menus built from the build's menu tables. Every item carries its command
// number and sends it along the command route of its target; before a popup
// shows, each item asks the route for its state (update handlers).

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace vm {

class CommandTarget;

enum class NoHandler {
    Keep,    // items without any handler on the route stay as they are
    Disable, // items without any handler on the route are greyed
};

// The whole menu `menuId` as a menu bar; nullptr when the table has no such menu.
QMenuBar* BuildMenuBar(int menuId, CommandTarget* target, QWidget* parent, NoHandler rule = NoHandler::Keep);
// Popup number `index` of menu `menuId` (a context menu); nullptr when missing.
QMenu* BuildPopupMenu(int menuId, int index, CommandTarget* target, QWidget* parent,
                      NoHandler rule = NoHandler::Keep);
// Refreshes the items of one popup from the route's update handlers, as is
// done before it shows.
void UpdateMenuItems(QMenu* menu, CommandTarget* target, NoHandler rule = NoHandler::Keep);
// Shows popup `index` of menu `menuId` at a global position and runs the
// chosen command; returns it, or 0 when nothing was chosen.
int TrackPopupMenu(int menuId, int index, const QPoint& globalPos, CommandTarget* target, QWidget* parent);

// The command number an item carries, 0 for none.
int CommandIdOf(const QAction* action);

// A bar of the handheld's soft keys, styled once its keys are in it: they
// share its width out, so that all keys of a screen fit across it and two
// keys stand one at each side.
void StyleSoftKeys(QMenuBar* bar);

} // namespace vm
