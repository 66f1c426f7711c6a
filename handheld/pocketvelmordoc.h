#pragma once
// The handheld's document: no file data, never saved. The customer book
// leaves a key and a bitting in it for the key database; the first new
// document (made while the program starts) opens nothing, every later one
// opens the key database.

#include <QString>
#include <functional>

namespace handheld {

class CPocketVelmorDoc {
public:
    QString m_strKeyPath;
    QString m_strBitting;
    int m_bFirstNew = 0;

    // How the document reaches the main window: a command sent and handled
    // at once.
    std::function<void(int command)> sendCommand;

    bool OnNewDocument();
};

} // namespace handheld
