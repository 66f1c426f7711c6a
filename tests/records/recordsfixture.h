#pragma once
// A program folder of its own, scripted seams and a host for the customer
// book and the tables.

#include "framework/seams.h"
#include "platform/programfolder.h"
#include "records/recordshost.h"
#include "tests/support/fakes.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vm::test {

class RecordsFixture : public ::testing::Test {
protected:
    RecordsFixture();
    ~RecordsFixture() override;

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    QByteArray ReadFile(const QString& name) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    // Sub-dialogs are answered in turn by these; a dialog without one is cancelled.
    std::deque<std::function<int(QDialog&)>> m_dialogs;

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramFolderScope> m_folder;
    ScriptedPrompter m_prompter;
    ScriptedDialogRunner m_runner;
    SeamScope<Prompter> m_prompterScope{&m_prompter};
    SeamScope<DialogRunner> m_runnerScope{&m_runner};
    QWidget m_mainWindow;
    struct CutKey {
        QString keyPath, bitting;
    };
    std::vector<CutKey> m_cutKeys;
    RecordsHost m_host;
    RecordsHost* m_oldHost = nullptr;
};

} // namespace vm::test
