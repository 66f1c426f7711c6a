#pragma once
// What a test sees of the programs it started as separate processes: which
// run from a folder, which windows each shows and what they say, and who
// waits for a lock, all through what the system shows of other processes.

#include "platform/programwindows.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vm::test {

// The program file a process runs, as the system tells it (a file deleted
// since included, without the system's mark of it).
QString ProgramOf(qint64 processId);

// The processes whose program file lies below folder (its path as the
// system tells it, a file deleted since included).
std::vector<qint64> ProcessesRunningFrom(const QString& folder);

// The windows of a class that a process shows now.
std::vector<ProgramWindowInfo> WindowsOf(qint64 processId, const QString& className);

// The first window of a class shown by any process whose program lies below
// folder.
std::optional<ProgramWindowInfo> WindowOfProgramsIn(const QString& folder, const QString& className);

// Whether the process waits for a lock on the file (flock or fcntl).
bool WaitsForLock(qint64 processId, const QString& file);

// The programs a test starts, in one environment and working folder; when
// it goes, every program still running from the folder goes too, also one
// another started meanwhile.
class StartedPrograms {
public:
    // Programs of folder, on the offscreen platform, that keep their settings
    // in root's "config" and their runtime files in root's "run", started in
    // root, as a program the operator starts (neither program folder nor
    // language named to it).
    StartedPrograms(QString folder, const QString& root);
    ~StartedPrograms();
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

    QProcessEnvironment environment;
    QString workingFolder;

    // As the test's user, or as the user who cannot write (OtherUser).
    QProcess& Start(const QString& program, const QStringList& arguments = {}, bool otherUser = false);

private:
    QString m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The folders below root made writable to their owner again, for the
// test's clean-up.
void GiveWriteBack(const QString& root);

} // namespace vm::test
