#pragma once
// The seams through which the programs reach the operator, the clock, other
// programs and sub-dialogs. Production code uses the real ones; tests install
// scripted ones, so nothing in a test waits for a person or for real seconds.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace vm {

// Message box styles and answers, numbered as the programs have always used them.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_SYSTEMMODAL = 0x1000,
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a message box; returns one of MessageBoxResult. Safe to call from a
    // worker thread: the question is asked on the user-interface thread.
    virtual int MessageBox(const QString& text, const QString& caption = {}, unsigned type = MB_OK,
                           QWidget* owner = nullptr) = 0;
    // One-line input; false when cancelled.
    virtual bool InputBox(const QString& prompt, QString& value, bool password = false,
                          QWidget* owner = nullptr) = 0;

    // The installed one, else the program's default (the message boxes once
    // the user interface set them), else one that asks nobody.
    static Prompter& Current();
    // Installs a prompter (nullptr restores the default); returns the previous.
    static Prompter* Install(Prompter* prompter);
    static void SetDefault(Prompter* prompter);
};

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int milliseconds) = 0;
    // A wait on the user-interface thread: its windows keep painting and its
    // timers run, while the operator's clicks and keys wait until it ends.
    // On any other thread the same as Sleep.
    virtual void Pause(int milliseconds);
    // A sleep that a stop cuts short: it ends within a few milliseconds of
    // stopped() turning true. A sleeper of a test takes it as a Sleep.
    virtual void SleepUnless(int milliseconds, const std::function<bool()>& stopped);

    static Sleeper& Current();
    static Sleeper* Install(Sleeper* sleeper);
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a document or address with the desktop's default program.
    virtual bool OpenDocument(const QString& pathOrUrl) = 0;
    // Starts a program detached.
    virtual bool StartProgram(const QString& program, const QStringList& arguments = {}) = 0;

    static Launcher& Current();
    static Launcher* Install(Launcher* launcher);
};

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs a sub-dialog modally and returns its result code.
    virtual int Run(QDialog& dialog) = 0;

    static DialogRunner& Current();
    static DialogRunner* Install(DialogRunner* runner);
    static void SetDefault(DialogRunner* runner);
};

// Installs a seam for the lifetime of the object.
template <class Seam>
class SeamScope {
public:
    explicit SeamScope(Seam* seam) : m_old(Seam::Install(seam)) {}
    ~SeamScope() { Seam::Install(m_old); }
    SeamScope(const SeamScope&) = delete;
    SeamScope& operator=(const SeamScope&) = delete;

private:
    Seam* m_old;
};

} // namespace vm
