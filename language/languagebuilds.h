#pragma once
// The builds of the desktop program for other languages: each lies in the
// folder "language" under the program folder, one subfolder per language
// code, under the program's own file name. A chosen build is copied beside
// the program under the prefix "_atv" and started from there; where the
// program folder cannot be written, the build starts from where it lies.

#include <QString>
#include <QStringList>
#include <array>

namespace vm {

// The nine language codes in the order of the language dialog's radios.
constexpr int kLanguageCount = 9;
// The code at a dialog index; empty outside 0 to 8.
QString LanguageCodeAt(int index);
// The index of a code (any case), or -1.
int LanguageIndexOf(const QString& code);

// Where the builds are, for the running program file.
class LanguageBuilds {
public:
    // fileName: the running program's file name; empty for this program's.
    explicit LanguageBuilds(const QString& fileName = {});

    // The program folder, ending in '/'.
    QString Folder() const { return m_folder; }
    // The running program's file name with every "_atv" removed.
    QString BaseFileName() const { return m_base; }
    // The base program in the program folder.
    QString BaseProgram() const { return m_folder + m_base; }
    // The copy beside the program: "_atv" and the base file name.
    QString CopiedBuild() const;
    // The build for a code in the folder "language"; empty for a code that
    // is not one folder name.
    QString SourceBuild(const QString& code) const;
    // Whether the running program is the copy.
    bool IsCopiedBuild() const;

private:
    QString m_folder;
    QString m_fileName;
    QString m_base;
};

// Start-up, when [General] LanguageCopyExe is set: copies the chosen
// language's build over the copy beside the program; true when copied. A
// missing build is tried again at the next start.
bool CopyLanguageBuild(const LanguageBuilds& builds = LanguageBuilds());
// Set for a build started by a switch: the code it was started for.
inline constexpr char kLanguageSwitchVariable[] = "VM_LANGUAGE_SWITCH";

// Start-up: starts the chosen language's build when it is not the build's
// own and this is not the copy: the copy when it is the build as it is now,
// else the build where it lies, with the program's own arguments; true when
// it was started (the caller then ends the program). A chosen build that is
// missing is told, and the program runs in its own language. A build
// started so never starts another: when it is not the chosen language's
// build, it says so and runs in its own language.
bool RunLanguageBuild(const LanguageBuilds& builds = LanguageBuilds(), const QStringList& arguments = {});

// Whether an entry of the handheld package goes to the device: entries below
// a "language" folder only for the languages chosen in CLanguageCopyDlg.
bool GetLanguagesToCopy(const QString& path);

// The same choice read once from the profile, for a worker that filters the
// entries while the profile stays with the user-interface thread.
class LanguagesToCopy {
public:
    static LanguagesToCopy FromProfile();
    bool Copies(const QString& path) const;

private:
    std::array<bool, kLanguageCount> m_copy{};
};

} // namespace vm
