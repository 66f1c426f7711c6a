/*
 * Supplies the process-wide seams. Each seam interface has a Slot holding an installed pointer and
 * a default pointer, and Current() takes the installed one, then the default, then a fallback
 * built on first use. The fallbacks sleep for real, launch through Qt's desktop and process
 * services, and answer prompts and dialogs without showing anything. Sleeper's base Pause and
 * SleepUnless are written in terms of the virtual Sleep, so a sleeper that overrides only Sleep
 * still serves both.
 */
#include "framework/seams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace vm {
namespace {

// How often a sleep that a stop may cut short looks at it.
constexpr int kSleepLookMs = 5;

class RealSleeper : public Sleeper {
public:
    void Sleep(int milliseconds) override
    {
        // Zero or a negative time returns at once.
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    void SleepUnless(int milliseconds, const std::function<bool()>& stopped) override
    {
        // stopped() is checked before every step; for 12 ms with no stop the steps are 5, 5 and 2
        // ms, the minimum trimming the last.
        QDeadlineTimer end(milliseconds);
        while (!stopped() && !end.hasExpired())
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kSleepLookMs, end.remainingTime())));
    }
};

class QtLauncher : public Launcher {
public:
    bool OpenDocument(const QString& pathOrUrl) override
    {
        // fromUserInput takes either a local path or an address.
        const QUrl url = QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// Until the user interface sets its own, nobody can be asked: the text goes
// to the error output and the answer is the one that changes nothing.
class HeadlessPrompter : public Prompter {
public:
    int MessageBox(const QString& text, const QString&, unsigned type, QWidget*) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        // The low four bits choose the buttons; e.g. MB_YESNOCANCEL | MB_ICONQUESTION is 0x23, and
        // 0x23 & 0xF is 3, giving IDCANCEL.
        switch (type & 0xF) {
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        default: return IDOK;
        }
    }
    // The value is left unchanged and the input reported as cancelled.
    bool InputBox(const QString&, QString&, bool, QWidget*) override { return false; }
};

class HeadlessDialogRunner : public DialogRunner {
public:
    // The dialog is never shown; 0 is returned.
    int Run(QDialog&) override { return 0; }
};

// The installed seam, else the program's default, else the real or headless
// one of this layer.
template <class Seam, class Fallback>
struct Slot {
    static Seam& Fallback_()
    {
        // A function-local static, made the first time a Get needs it.
        static Fallback fallback;
        return fallback;
    }
    // Atomic so that installing on one thread and looking up on another do not race; the seam
    // object itself stays owned by whoever installed it.
    static inline std::atomic<Seam*> installed{nullptr};
    static inline std::atomic<Seam*> byDefault{nullptr};
    static Seam& Get()
    {
        if (Seam* s = installed.load())
            return *s;
        Seam* d = byDefault.load();
        return d ? *d : Fallback_();
    }
    // Returns the previous pointer so SeamScope can put it back.
    static Seam* Set(Seam* s) { return installed.exchange(s); }
};

using PrompterSlot = Slot<Prompter, HeadlessPrompter>;
using SleeperSlot = Slot<Sleeper, RealSleeper>;
using LauncherSlot = Slot<Launcher, QtLauncher>;
using RunnerSlot = Slot<DialogRunner, HeadlessDialogRunner>;

} // namespace

Prompter& Prompter::Current() { return PrompterSlot::Get(); }
Prompter* Prompter::Install(Prompter* p) { return PrompterSlot::Set(p); }

void Sleeper::Pause(int milliseconds)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off its thread, there is no event loop to run, so this is a plain
    // Sleep.
    if (!app || QThread::currentThread() != app->thread()) {
        Sleep(milliseconds);
        return;
    }
    if (milliseconds <= 0)
        return;
    // A local event loop that the single-shot timer quits; the loop is the timer's context object.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void Sleeper::SleepUnless(int milliseconds, const std::function<bool()>& stopped)
{
    // The base version checks stopped() only once and then sleeps the whole time; RealSleeper
    // overrides it to poll.
    if (!stopped())
        Sleep(milliseconds);
}

Sleeper& Sleeper::Current() { return SleeperSlot::Get(); }
Sleeper* Sleeper::Install(Sleeper* s) { return SleeperSlot::Set(s); }
Launcher& Launcher::Current() { return LauncherSlot::Get(); }
Launcher* Launcher::Install(Launcher* l) { return LauncherSlot::Set(l); }
DialogRunner& DialogRunner::Current() { return RunnerSlot::Get(); }
DialogRunner* DialogRunner::Install(DialogRunner* r) { return RunnerSlot::Set(r); }
// Only Prompter and DialogRunner take a program default; Sleeper and Launcher go from installed
// straight to the built-in one.
void Prompter::SetDefault(Prompter* p) { PrompterSlot::byDefault.store(p); }
void DialogRunner::SetDefault(DialogRunner* r) { RunnerSlot::byDefault.store(r); }

} // namespace vm
