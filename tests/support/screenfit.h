#pragma once
// Whether a shown window fits a small screen as the operator sees it: the
// window no larger than the screen, every visible control inside the window,
// no visible control over another. Frames and group boxes may hold controls;
// a control the window deliberately keeps beyond its edge (wholly outside
// it, so never seen) may be named as allowed.

#include "keymodel/paintrecorder.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace vm::test {

using vm::PaintedItem;

// The controls the operator sees, in the window's coordinates: leaves of the
// widget tree (buttons, texts, edits, lists, bars), not their inner parts.
struct VisibleControl {
    QWidget* widget;
    QRect rect;      // in the window
    QString name;    // class, number and text, for messages
    int id;          // the template number, 0 when it has none
};
std::vector<VisibleControl> VisibleControls(QWidget& window);

using AllowedOutside = std::function<bool(const VisibleControl&)>;
QStringList ScreenFaults(QWidget& window, const QSize& screen, const AllowedOutside& allowed = {});

// The shapes and texts a window paints itself (not its controls), in its
// coordinates, each whole whatever a clip hides of it.
std::vector<PaintedItem> PaintedBy(QWidget& window);

// Saves what the window shows as <name>.png in the folder named by the
// environment variable VM_SCREENSHOTS, when it is set, for a person to look
// at.
void SaveScreenshot(QWidget& window, const QString& name);

} // namespace vm::test
