#pragma once
// The program folder: the folder of the running program file. Every data
// file of the desktop program is found relative to it; names beside it are
// matched without regard to case ("model" and "Model" are one folder).

#include <QString>

namespace vm {

// Set for a language build started from its own folder: the program folder
// it belongs to.
inline constexpr char kProgramFolderVariable[] = "VM_PROGRAM_FOLDER";

// The folder of the running program, ending in '/'; for a language build
// started from where it lies, the program folder named to it at its start,
// or else the folder its "language/<code>/" lies in.
QString ProgramFolder();

// The program folder of a program file: its own folder, unless the file is
// a language build lying in "language/<code>/" (any case) of a folder that
// holds a program file of the same name, which is then the program folder.
QString ProgramFolderOf(const QString& programFile);

// The entry `name` of `folder` (ending in '/') as it is spelt there, matched
// without regard to case; empty when there is none.
QString FindEntryNoCase(const QString& folder, const QString& name);

// A path relative to the program folder ("movie/movie.html"), each level
// matched without regard to case where it exists and kept as given where not.
QString ProgramFile(const QString& relativePath);

// Points ProgramFolder at another folder for the lifetime of the object
// (tests lay out a program folder of their own).
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder);
    ~ProgramFolderScope();
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    QString m_old;
};

} // namespace vm

// The update folder: the program folder followed by "update/" (an "Update"
// folder already there is the same one).
QString GetUpdateFolder();
