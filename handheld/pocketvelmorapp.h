#pragma once
// The handheld program's application object: its start in a fixed order,
// the document, the main window and the about box.

#include "framework/commands.h"

#include <QStringList>
#include <memory>

namespace handheld {

class CMainFrame;
class CPocketVelmorDoc;

class CPocketVelmorApp : public vm::CommandTarget {
public:
    enum : int { ID_FILE_NEW = 57600, ID_APP_ABOUT = 57664 };

    CPocketVelmorApp();
    ~CPocketVelmorApp() override;
    CPocketVelmorApp(const CPocketVelmorApp&) = delete;
    CPocketVelmorApp& operator=(const CPocketVelmorApp&) = delete;

    static CPocketVelmorApp* Current();

    // Starts the program; false when it is to end without a window.
    // arguments leaves out the program name; a language build started
    // instead is handed them.
    bool InitInstance(const QStringList& arguments = {});

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CPocketVelmorDoc* Document() const { return m_document.get(); }

    // The new-document command: the first makes the window and opens
    // nothing; every later one opens the key database.
    bool OnFileNew();
    void OnAppAbout();

private:
    std::unique_ptr<CPocketVelmorDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace handheld
