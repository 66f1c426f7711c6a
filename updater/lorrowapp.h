#pragma once
// The updater program: started by the desktop program at each of its
// starts, it shows its window only when the web folder holds a newer
// desktop package.

#include "updater/updaterules.h"

#include <QString>

class CLorrowApp {
public:
    // Returns false always: the program ends when it returns.
    bool InitInstance();
    // The same for a program folder of the caller's choice (tests).
    bool InitInstance(const QString& programFolder);

    // The day the installed programs were released.
    QDate m_released = vm::BuildReleaseDate();
};
