/*
 * Checks that a window fits the screen and that its controls lie clear of each other. Collect
 * walks the widget tree and records each visible control with its rectangle in window coordinates,
 * a name and its dialog item id. It stops descending at controls that are not containers.
 * ScreenFaults reports a window larger than the screen, controls outside the part of the window
 * the screen shows, and overlapping pairs unless a container wholly holds the other. PaintedBy
 * renders the window into a PaintRecorder, and SaveScreenshot saves a grab only when
 * VM_SCREENSHOTS is set.
 */
#include "tests/support/screenfit.h"

#include "framework/dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>

namespace vm::test {
namespace {

// Widgets the operator sees as one control; their children are their parts.
bool IsControl(const QWidget* w)
{
    // The last clause also counts as a control any childless widget whose class is not plain
    // QWidget, Dialog or QStackedWidget.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) ||
           // A frame drawn as a box, and the program's own small controls
           // (spin arrows, up-down buttons) that are plain widgets.
           (qobject_cast<const QFrame*>(w) && !qobject_cast<const QStackedWidget*>(w)) ||
           (w->metaObject()->className() != QByteArray("QWidget") && !qobject_cast<const Dialog*>(w) &&
            !qobject_cast<const QStackedWidget*>(w) && w->children().isEmpty());
}

// Controls that may hold others: group boxes and frames drawn as a box.
bool IsContainer(const QWidget* w)
{
    // Only group boxes and frames shaped as a box. Labels, item views and plain text edits are
    // QFrames too, but are excluded.
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    const auto* f = qobject_cast<const QFrame*>(w);
    return f && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractItemView*>(w) &&
           !qobject_cast<const QPlainTextEdit*>(w) && f->frameShape() == QFrame::Box;
}

int TemplateId(QWidget* w)
{
    // The id comes from the nearest Dialog above; 0 when there is none.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* d = qobject_cast<Dialog*>(p))
            return d->ItemId(w);
    return 0;
}

QString NameOf(QWidget* w, int id)
{
    QString text = WindowText(w);
    if (text.isEmpty())
        if (auto* bar = qobject_cast<QMenuBar*>(w); bar && !bar->actions().isEmpty())
            text = bar->actions().first()->text();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className())).arg(id).arg(text);
}

void Collect(QWidget& window, QWidget* parent, std::vector<VisibleControl>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Separate windows and widgets hidden relative to this window are skipped, along with all
        // they hold.
        if (!w || w->isWindow() || !w->isVisibleTo(&window))
            continue;
        if (IsControl(w)) {
            const int id = TemplateId(w);
            // The rectangle is mapped into the window's coordinates so controls at any depth can
            // be compared.
            out.push_back({w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), NameOf(w, id), id});
            // Containers are recorded and also descended, so what they hold is checked as well.
            if (!IsContainer(w))
                continue;
        }
        Collect(window, w, out);
    }
}

} // namespace

std::vector<VisibleControl> VisibleControls(QWidget& window)
{
    std::vector<VisibleControl> controls;
    Collect(window, &window, controls);
    return controls;
}

QStringList ScreenFaults(QWidget& window, const QSize& screen, const AllowedOutside& allowed)
{
    QStringList faults;
    if (window.width() > screen.width() || window.height() > screen.height())
        faults << QStringLiteral("the window is %1x%2, larger than the screen's %3x%4")
                      .arg(window.width())
                      .arg(window.height())
                      .arg(screen.width())
                      .arg(screen.height());
    // The window is clipped to the screen. For example, a 1200x800 window on a 1024x768 screen
    // leaves 1024x768.
    const QRect area(QPoint(0, 0), window.size().boundedTo(screen));
    const std::vector<VisibleControl> controls = VisibleControls(window);
    for (const VisibleControl& c : controls) {
        // Empty rectangles are never reported.
        if (c.rect.isEmpty() || area.contains(c.rect))
            continue;
        // allowed is consulted only for controls wholly off the visible area; a control partly cut
        // off is always reported.
        if (!area.intersects(c.rect) && allowed && allowed(c))
            continue;
        faults << QStringLiteral("%1 at %2,%3 %4x%5 lies outside the screen")
                      .arg(c.name)
                      .arg(c.rect.x())
                      .arg(c.rect.y())
                      .arg(c.rect.width())
                      .arg(c.rect.height());
    }
    // Each pair is compared once.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const VisibleControl& a = controls[i];
            const VisibleControl& b = controls[j];
            if (!a.rect.intersects(b.rect))
                continue;
            // A container that wholly holds the other is fine; a partial overlap is still
            // reported.
            if ((IsContainer(a.widget) && a.rect.contains(b.rect)) || (IsContainer(b.widget) && b.rect.contains(a.rect)))
                continue;
            faults << QStringLiteral("%1 and %2 lie over each other").arg(a.name, b.name);
        }
    return faults;
}

std::vector<PaintedItem> PaintedBy(QWidget& window)
{
    PaintRecorder recorder(window.size());
    // The window paints into the recorder, and the items it collected are returned.
    window.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return recorder.items;
}

void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VM_SCREENSHOTS");
    // Nothing is saved when the variable is unset or the folder cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace vm::test
