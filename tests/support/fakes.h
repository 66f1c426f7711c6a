#pragma once
// Scripted stand-ins for the seams, for tests.

#include "framework/seams.h"

#include <QMutex>
#include <QMutexLocker>
#include <deque>
#include <functional>
#include <vector>

namespace vm::test {

// Answers message boxes from a queue (IDOK when empty) and records them.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        QString caption;
        unsigned type;
    };
    std::deque<int> answers;
    std::deque<QString> inputs;   // an empty deque cancels input boxes
    std::vector<Shown> shown;
    std::vector<QString> prompts;

    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget*) override
    {
        QMutexLocker lock(&m_mutex);
        shown.push_back({text, caption, type});
        if (answers.empty())
            return IDOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    bool InputBox(const QString& prompt, QString& value, bool, QWidget*) override
    {
        QMutexLocker lock(&m_mutex);
        prompts.push_back(prompt);
        if (inputs.empty())
            return false;
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
    std::vector<Shown> Snapshot()
    {
        QMutexLocker lock(&m_mutex);
        return shown;
    }

private:
    QMutex m_mutex;
};

// Records requested pauses and returns at once.
class RecordingSleeper : public Sleeper {
public:
    std::function<void(int)> onSleep;
    void Sleep(int ms) override
    {
        if (OnInterfaceThread()) {
            QMutexLocker lock(&m_mutex);
            m_interfaceSleeps.push_back(ms);
        }
        Record(ms);
    }
    // Recorded as a sleep: what a test sees is the time asked for.
    void Pause(int ms) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_paintingWaits.push_back(ms);
        }
        Record(ms);
    }
    // The sleeps that would have stopped the user-interface thread.
    std::vector<int> InterfaceSleeps()
    {
        QMutexLocker lock(&m_mutex);
        return m_interfaceSleeps;
    }
    std::vector<int> PaintingWaits()
    {
        QMutexLocker lock(&m_mutex);
        return m_paintingWaits;
    }
    std::vector<int> Pauses()
    {
        QMutexLocker lock(&m_mutex);
        return m_pauses;
    }

private:
    static bool OnInterfaceThread();
    void Record(int ms)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_pauses.push_back(ms);
        }
        if (onSleep)
            onSleep(ms);
    }
    QMutex m_mutex;
    std::vector<int> m_pauses;
    std::vector<int> m_interfaceSleeps;
    std::vector<int> m_paintingWaits;
};

class RecordingLauncher : public Launcher {
public:
    std::vector<QString> opened;
    std::vector<std::pair<QString, QStringList>> started;
    bool result = true;
    bool OpenDocument(const QString& p) override
    {
        opened.push_back(p);
        return result;
    }
    bool StartProgram(const QString& program, const QStringList& args) override
    {
        started.emplace_back(program, args);
        return result;
    }
};

// Runs each sub-dialog through a handler (which may set values and accept or
// reject it) and records the dialogs' class names in order.
class ScriptedDialogRunner : public DialogRunner {
public:
    std::function<int(QDialog&)> handler;
    std::vector<QString> classNames;
    int Run(QDialog& dialog) override;
};

} // namespace vm::test
