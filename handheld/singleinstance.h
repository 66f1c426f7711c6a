#pragma once
// One handheld program at a time per program file. A second start brings
// the first one's window forward and ends; when that window cannot be found
// within about ten seconds, it starts as if it were the first. A lock file
// that cannot be read (empty, garbled, not a file) is stale after
// kUnreadableStaleMs, and the start takes the lock.

#include <QString>
#include <functional>
#include <memory>

class QLockFile;

namespace handheld {

// What a window must be for the second start to bring it forward.
struct InstanceWindow {
    QString programPath; // of the process the window belongs to
    bool visible = true;
    bool child = false;
    bool toolWindow = false;
    bool owned = false;
    QString className;
    std::function<void()> bringForward;
};

class SingleInstance {
public:
    enum class Outcome { First, OtherBroughtForward, StartAnyway };

    // programPath: this program's file; lockFolder: where the lock of that
    // path is kept (the user's runtime folder).
    SingleInstance(QString programPath, QString lockFolder);
    ~SingleInstance();

    // Windows to search; the system's program-window registry by default.
    std::function<std::vector<InstanceWindow>()> listWindows;

    Outcome Start();

    static constexpr int kAttempts = 40;
    static constexpr int kPauseMs = 250;
    static constexpr qint64 kUnreadableStaleMs = 2000;

    // The lock's file name for a program path.
    static QString LockName(const QString& programPath);
    // Whether the window is the other instance's main window.
    static bool IsInstanceWindow(const InstanceWindow& window, const QString& programPath);

private:
    QString m_programPath;
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
};

// The registry's windows, each with the program file of its process.
std::vector<InstanceWindow> RegisteredInstanceWindows();

// The message that brings a program's window forward.
inline constexpr int kBringForwardMessage = 0x0006;

} // namespace handheld
