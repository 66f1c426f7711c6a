#pragma once
// One handheld program at a time per program file. A second start brings
// the first one's window forward and ends; when that window cannot be found
// within about ten seconds, it starts as if it were the first. The first one
// is known by the lock it holds, so an update that replaced its file while
// it ran does not hide it. A lock file that cannot be read (empty, garbled,
// not a file) is stale after kUnreadableStaleMs, and the start takes the
// lock; one that is plainly no lock of this program (a folder, the lock of
// a process of another program) is cleared at once.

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
    qint64 processId = 0; // 0 where not known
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
    // Whether the window is the other instance's main window: of a process
    // running this program file, or of the process holding the lock.
    static bool IsInstanceWindow(const InstanceWindow& window, const QString& programPath, qint64 lockHolder = 0);

private:
    QString m_programPath;
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
};

// The registry's windows, each with the program file of its process.
std::vector<InstanceWindow> RegisteredInstanceWindows();

// The program file a running process was started from, as far as the system
// still tells it (a file replaced since keeps the name it had, moved).
QString ProcessProgramPath(qint64 processId);

// The message that brings a program's window forward.
inline constexpr int kBringForwardMessage = 0x0006;

} // namespace handheld
