/*
 * Builds Qt menu bars and popups from the build's menu templates. Entries are read in order, and
 * each Popup and its EndPopup bracket a nested level. Each item becomes a QAction tagged with its
 * command number and routes that number to the target when chosen. Every popup refreshes its items
 * from the route's update handlers just before it shows, and the NoHandler rule says what happens
 * to items no update handler answers for.
 */
#include "framework/menu.h"

#include "framework/commands.h"
#include "framework/dialog.h"
#include "framework/resource.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vm {
namespace {

// The dynamic property that carries the command number on each action; CommandIdOf reads it back.
const char* const kCommandProperty = "vmCommandId";

QAction* AddItem(QWidget* menu, const MenuEntry& e, CommandTarget* target)
{
    auto* action = new QAction(QString::fromUtf8(e.text), menu);
    action->setProperty(kCommandProperty, e.id);
    if (e.flags & MF_GRAYED)
        action->setEnabled(false);
    if (e.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    const int id = e.id;
    // The menu is the connection's context, so the connection dies with the menu. The target is
    // held as a raw pointer and must outlive the menu.
    QObject::connect(action, &QAction::triggered, menu, [target, id] { RouteCommand(target, id); });
    menu->addAction(action);
    return action;
}

QMenu* NewPopup(const QString& title, QWidget* parent, CommandTarget* target, NoHandler rule)
{
    auto* popup = new QMenu(title, parent);
    QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, target, rule] { UpdateMenuItems(popup, target, rule); });
    return popup;
}

// Adds the entries from `pos` up to the end of the current popup level.
void AddEntries(QWidget* menu, std::span<const MenuEntry> entries, size_t& pos, CommandTarget* target, NoHandler rule)
{
    while (pos < entries.size()) {
        // pos moves past the entry before it is handled. A nested call therefore starts right
        // after its Popup entry, and on return the caller resumes past the matching EndPopup.
        const MenuEntry& e = entries[pos++];
        switch (e.kind) {
        case MenuKind::Item: AddItem(menu, e, target); break;
        case MenuKind::Separator:
            if (auto* m = qobject_cast<QMenu*>(menu))
                m->addSeparator();
            break;
        case MenuKind::Popup: {
            QMenu* popup = NewPopup(QString::fromUtf8(e.text), menu, target, rule);
            AddEntries(popup, entries, pos, target, rule);
            if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->addMenu(popup);
            else if (auto* m = qobject_cast<QMenu*>(menu))
                m->addMenu(popup);
            break;
        }
        case MenuKind::EndPopup: return;
        }
    }
}

} // namespace

int CommandIdOf(const QAction* action)
{
    // An action without the property reads as 0, as does a null action; a separator or a submenu's
    // action is such a case.
    return action ? action->property(kCommandProperty).toInt() : 0;
}

QMenuBar* BuildMenuBar(int menuId, CommandTarget* target, QWidget* parent, NoHandler rule)
{
    const MenuTemplate* t = FindMenuTemplate(menuId);
    if (!t)
        return nullptr;
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    size_t pos = 0;
    // At top level an unmatched EndPopup makes AddEntries return early; the loop carries on, so
    // entries after it still reach the bar.
    while (pos < t->entries.size())
        AddEntries(bar, t->entries, pos, target, rule);
    return bar;
}

QMenu* BuildPopupMenu(int menuId, int index, CommandTarget* target, QWidget* parent, NoHandler rule)
{
    const MenuTemplate* t = FindMenuTemplate(menuId);
    if (!t)
        return nullptr;
    int popupIndex = 0;
    int depth = 0;
    for (size_t i = 0; i < t->entries.size(); ++i) {
        const MenuEntry& e = t->entries[i];
        // Only top-level popups are counted, and the short-circuit keeps popupIndex still on every
        // other entry. With A(…)EndPopup, B(C(…)EndPopup)EndPopup, index 1 is B, and C is passed
        // over at depth 1.
        if (e.kind == MenuKind::Popup && depth == 0 && popupIndex++ == index) {
            QMenu* popup = NewPopup(QString::fromUtf8(e.text), parent, target, rule);
            size_t pos = i + 1;
            AddEntries(popup, t->entries, pos, target, rule);
            return popup;
        }
        if (e.kind == MenuKind::Popup)
            ++depth;
        else if (e.kind == MenuKind::EndPopup)
            --depth;
    }
    return nullptr;
}

void UpdateMenuItems(QMenu* menu, CommandTarget* target, NoHandler rule)
{
    for (QAction* action : menu->actions()) {
        const int id = CommandIdOf(action);
        if (id == 0 || action->menu())
            continue;
        CmdUI ui(id);
        if (RouteUpdate(target, ui)) {
            action->setEnabled(ui.Enabled());
            // A negative Check() leaves the check state as it is. A value of 0 unchecks without
            // making a plain item checkable, and a positive value makes the item checkable and
            // checked.
            if (ui.Check() >= 0) {
                action->setCheckable(ui.Check() > 0 || action->isCheckable());
                action->setChecked(ui.Check() > 0);
            }
            if (ui.Text())
                action->setText(*ui.Text());
        } else if (rule == NoHandler::Disable) {
            // When no update handler answers, Disable greys the item unless some handler on the
            // route runs its command; Keep leaves the item as it was built.
            action->setEnabled(RouteHasHandler(target, id));
        }
    }
}

int TrackPopupMenu(int menuId, int index, const QPoint& globalPos, CommandTarget* target, QWidget* parent)
{
    QMenu* popup = BuildPopupMenu(menuId, index, target, parent);
    if (!popup)
        return 0;
    QAction* chosen = popup->exec(globalPos);
    const int id = CommandIdOf(chosen);
    delete popup;
    return id;
}

void StyleSoftKeys(QMenuBar* bar)
{
    if (!bar)
        return;
    const auto sheet = [](int padding) {
        return QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 1px %1px; }").arg(padding);
    };
    bar->setStyleSheet(sheet(2));
    // The keys share out the room the bar leaves, each caption in the middle
    // of its share: of two keys, one stands at each side.
    const QWidget* corner = bar->cornerWidget(Qt::TopRightCorner);
    const int room = HandheldScreenSize().width() - (corner ? corner->sizeHint().width() : 0) - 2;
    bar->ensurePolished();
    // Polishing and sizing the bar first makes actionGeometry report positions at the bar's final
    // width.
    bar->resize(HandheldScreenSize().width(), bar->sizeHint().height());
    int keys = 0;
    const auto right = [bar, &keys] {
        int r = 0;
        keys = 0;
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator()) {
                ++keys;
                r = qMax(r, bar->actionGeometry(a).right());
            }
        return r;
    };
    const int used = right();
    if (keys == 0 || used >= room)
        return;
    // Starts from the padding that shares the spare room out evenly, two pixels per padding step
    // per key, then steps down until the keys fit. With room 240, used 180 and 2 keys, it starts
    // at 17. If each key grows by twice the added padding, 17 reaches exactly 240, which is not
    // below room, so 16 (236) is kept.
    for (int padding = 2 + (room - used) / (2 * keys); padding > 2; --padding) {
        bar->setStyleSheet(sheet(padding));
        if (right() < room)
            return;
    }
    bar->setStyleSheet(sheet(2));
}

} // namespace vm
