#pragma once
// The folders of one installation of the programs, resolved once from its
// program folder: the program folder always ends in "/", so paths below it
// are glued without a check, and the update folder beside the program
// ("update", or "Update" where that is there) is looked up once.

#include <QString>

namespace vm {

class InstallationPaths {
public:
    InstallationPaths() = default; // none yet: every folder empty
    // From a program folder, with or without its final "/". Not explicit:
    // a folder name is all a caller has to give.
    InstallationPaths(const QString& programFolder);
    // The installation of the running program.
    static InstallationPaths OfRunningProgram();

    const QString& ProgramFolder() const { return m_program; } // ends in "/"
    const QString& UpdateFolder() const { return m_update; }   // ends in "/"
    // The update folder's name as it is spelt in the program folder.
    const QString& UpdateFolderName() const { return m_updateName; }

private:
    QString m_program;
    QString m_updateName;
    QString m_update;
};

} // namespace vm
