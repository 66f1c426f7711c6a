#pragma once
// The handheld's main window: the main menu screen above a bar with two
// soft keys, "[Automobile Key Cut]" (a new document, which opens the key
// database) and "[Menu]", and one tool button for the about box. Commands
// reach the screen before the window; other programs find the window by its
// title.

#include "framework/mainwindowframe.h"

namespace handheld {

class CPocketVelmorDoc;
class CPocketVelmorView;

class CMainFrame : public vm::MainWindowFrame {
    Q_OBJECT
public:
    enum : int { kMenu = 128, kLeftSoftKey = 301, kRightSoftKey = 302 };
    struct Accelerator {
        Qt::Key key; // with Ctrl
        int command;
    };
    static constexpr Accelerator kAccelerators[5] = {
        {Qt::Key_N, 57600}, {Qt::Key_Z, 57643}, {Qt::Key_X, 57635}, {Qt::Key_C, 57634}, {Qt::Key_V, 57637}};

    explicit CMainFrame(CPocketVelmorDoc& document);
    ~CMainFrame() override;

    // Builds the bar and the screen; false when the bar cannot be made.
    bool LoadFrame();

    CPocketVelmorView* GetActiveView() const { return m_view; }
    QMenuBar* CommandBar() const { return m_bar; }

    // Also brings the window forward for a second start of the program.
    qint64 OnWindowMessage(int message, qint64 wParam, qint64 lParam) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CPocketVelmorDoc& m_document;
    CPocketVelmorView* m_view = nullptr;
    QMenuBar* m_bar = nullptr;
};

} // namespace handheld
