#pragma once
// What the customer book and the tables need of the program that opens them:
// its main window, hidden while they are open, and the hand-over of a
// customer's key to the launcher. The desktop program installs its own;
// without one nothing is hidden and [Cut a Key] hands over nothing.

#include <QString>
#include <functional>

class QWidget;

namespace vm {

struct RecordsHost {
    std::function<QWidget*()> mainWindow;
    // Puts the key reference and the key code into the document mailbox and
    // posts the command that opens the key database with them.
    std::function<void(const QString& keyPath, const QString& bitting)> cutKey;

    static RecordsHost& Current();
    // Installs a host (nullptr restores the program's own); returns the previous.
    static RecordsHost* Install(RecordsHost* host);
};

// The host's main window, or nullptr.
QWidget* RecordsMainWindow();

} // namespace vm
