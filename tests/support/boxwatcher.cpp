/*
 * Installed on the application for its whole lifetime, the watcher sees every Show event. For each
 * message box it records the title and text, takes the next queued answer or else the default
 * button, and clicks that button later through a queued call.
 */
#include "tests/support/boxwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace vm::test {

BoxWatcher::BoxWatcher() { qApp->installEventFilter(this); }

BoxWatcher::~BoxWatcher() { qApp->removeEventFilter(this); }

bool BoxWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            boxes.push_back({box->windowTitle(), box->text()});
            QAbstractButton* button = box->defaultButton();
            if (!answers.empty()) {
                button = box->button(answers.front());
                answers.pop_front();
            }
            // Pressed once the box runs its own loop, as a hand would.
            QPointer<QAbstractButton> press(button);
            QPointer<QMessageBox> shown(box);
            // Queued so the click lands once the box runs its own loop. The guarded pointers skip
            // anything destroyed before then, and a box with no such button is rejected instead.
            QMetaObject::invokeMethod(
                box,
                [press, shown] {
                    if (press)
                        press->click();
                    else if (shown)
                        shown->reject();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vm::test
