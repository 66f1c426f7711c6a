#pragma once
// A desktop program started in a temporary world: its own program folder,
// profile, window registry and data folder, the program's own dialogs (a
// test puts its own maker in where it looks at what is asked for), scripted
// seams, and a dialog
// runner that records each dialog with how deeply it is nested and lets
// posted commands run while it is "open", as a modal loop does.

#include "framework/seams.h"
#include "services/desktopservices.h"
#include "desktop/velmor30app.h"
#include "platform/programfolder.h"
#include "tests/support/fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class CMainFrame;
class CVelmor30View;

namespace vm::test {

class DesktopFixture : public ::testing::Test {
protected:
    struct Opened {
        QString name;
        int depth;
        bool operator==(const Opened&) const = default;
    };

    void SetUp() override;
    void TearDown() override;

    // A fresh application object (the earlier one ends).
    void NewApp();
    bool Start(const QStringList& arguments = {});
    // Runs the commands posted so far (and what they post in turn).
    static void DispatchPosted();

    CMainFrame* Frame() const;
    CVelmor30View* View() const;
    void WriteProfile(const QString& section, const QString& key, const QString& value);
    // A profile in which start-up asks nothing: language and port set.
    void SettledProfile();
    QString ProgramDir() const { return m_tmp.path() + QStringLiteral("/program/"); }
    QString DataDir() const { return m_tmp.path() + QStringLiteral("/data"); }
    // The "model" folder beside the program, so no key-data recovery runs.
    void MakeModelFolder(const QString& name = QStringLiteral("model"));

    static QString NameOf(const QDialog& dialog);

    QTemporaryDir m_tmp;
    std::unique_ptr<ProgramFolderScope> m_programFolder;
    QByteArray m_oldDataHome;
    RecordingSleeper m_sleeper;
    RecordingLauncher m_launcher;
    ScriptedPrompter m_prompter;
    ScriptedDialogRunner m_runner;
    DesktopServices m_services;
    std::vector<Opened> m_opened;
    std::vector<QString> m_log; // what ran, in order
    // What the "operator" does in a dialog; Rejected when not set.
    std::function<int(QDialog&)> m_onDialog;
    std::unique_ptr<CVelmor30App> m_app;

private:
    int m_depth = 0;
    std::unique_ptr<SeamScope<Sleeper>> m_sleeperScope;
    std::unique_ptr<SeamScope<Launcher>> m_launcherScope;
    std::unique_ptr<SeamScope<Prompter>> m_prompterScope;
    std::unique_ptr<SeamScope<DialogRunner>> m_runnerScope;
};

} // namespace vm::test
