#pragma once
// CVelmor30App: the desktop program's application object. It starts the
// program in its fixed order, holds the command-line presets, owns the
// document and the main window, and handles the about box and the new and
// open commands.

#include "framework/commands.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
class CVelmor30Doc;

class CVelmor30App : public vm::CommandTarget {
public:
    // The fields of the document string (string 128).
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum : int { ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_APP_ABOUT = 57664 };

    CVelmor30App();
    ~CVelmor30App() override;
    CVelmor30App(const CVelmor30App&) = delete;
    CVelmor30App& operator=(const CVelmor30App&) = delete;

    // The one application object there is, or nullptr.
    static CVelmor30App* Current();

    QString m_strPresetMaker;   // "mk:"
    QString m_strPresetModel;   // "md:"
    QString m_strPresetBitting; // "bt:"
    QString m_strPresetKeyFile; // a key file named on the command line

    // Starts the program; `arguments` leaves out the program name. False
    // when the program is to end without a window.
    virtual bool InitInstance(const QStringList& arguments);
    // Closes the main window; returns the exit code.
    virtual int ExitInstance(int exitCode);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CVelmor30Doc* Document() const { return m_document.get(); }

    // A new, empty document; the first one makes the main window and its form.
    bool OnFileNew();
    // Opens a file as the document (it holds nothing of it).
    bool OpenDocumentFile(const QString& path);
    void OnFileOpen();
    void OnAppAbout();

    // The presets apply to the first opening of the key database only.
    void ClearPresets();
    bool HasKeyPresets() const { return !m_strPresetModel.isEmpty() || !m_strPresetKeyFile.isEmpty(); }

    // One field of the document string of this build.
    static QString DocString(DocStringIndex index);
    // Ends the program once the current event has been handled.
    static void PostQuitMessage(int exitCode);

private:
    void TakeCommandLinePresets(const QStringList& arguments);
    void RegisterShellFileTypes();
    void StartUpdater();

    std::unique_ptr<CVelmor30Doc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
