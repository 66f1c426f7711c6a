/*
 * Gives each machine-dialog test its own profile file in a temporary directory and swaps the
 * prompter, dialog runner and launcher seams for scripted fakes while the test lives. The Stored
 * and Store helpers read and write keys of the MACHINING section of that profile. AnswerSubDialogs
 * scripts the runner so that any dialog opened through it is initialised, optionally inspected,
 * then answered with one button.
 */
#pragma once
// A profile of its own and scripted seams for the machine dialogs' tests.

#include "framework/dialog.h"
#include "framework/profile.h"
#include "tests/support/fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vm::test {

class MachineDialogTest : public ::testing::Test {
protected:
    MachineDialogTest()
        : m_prompterScope(&prompter), m_runnerScope(&runner), m_launcherScope(&launcher)
    {
        // The dir member is declared first, so the temporary directory already exists here; each
        // test starts from a profile file nothing else has written.
        Profile::UseFile(dir.filePath("profile.ini"));
    }
    static Profile& profile() { return Profile::App(); }
    QString Stored(const char* key) const
    {
        return Profile::App().GetString(QStringLiteral("MACHINING"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    void Store(const char* key, const QString& value)
    {
        Profile::App().WriteString(QStringLiteral("MACHINING"), QString::fromLatin1(key), value);
    }
    void Store(const char* key, int value)
    {
        Profile::App().WriteInt(QStringLiteral("MACHINING"), QString::fromLatin1(key), value);
    }
    // Every sub-dialog is handed to `inspect` once initialised, then its
    // button `answer` (IDOK or IDCANCEL) is pressed.
    void AnswerSubDialogs(int answer, std::function<void(Dialog&)> inspect = {})
    {
        runner.handler = [answer, inspect](QDialog& d) {
            auto& dlg = static_cast<Dialog&>(d);
            // Initialising before `inspect` lets it read controls that already hold their loaded
            // values and press spins whose effect the answer then saves.
            dlg.EnsureInitialized();
            if (inspect)
                inspect(dlg);
            // The result is cleared before the button is sent, so a dialog that refuses the button
            // and stays open returns 0.
            dlg.setResult(0);
            dlg.SendCommand(answer);
            return dlg.result();
        };
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedDialogRunner runner;
    RecordingLauncher launcher;

private:
    // The scopes are declared after the fakes they point at, so they are built after them and end
    // before them.
    SeamScope<Prompter> m_prompterScope;
    SeamScope<DialogRunner> m_runnerScope;
    SeamScope<Launcher> m_launcherScope;
};

} // namespace vm::test
