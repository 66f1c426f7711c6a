#pragma once
// CMainFrame: the desktop program's main window. It holds the launcher form,
// the menu and a status bar, routes commands to the form before itself, and
// registers its title so that other programs find it.

#include "framework/mainwindowframe.h"

class CVelmor30Doc;
class CVelmor30View;
class QLabel;

class CMainFrame : public vm::MainWindowFrame {
    Q_OBJECT
public:
    enum : int { kWidth = 600, kHeight = 500 };
    enum : int { AFX_IDW_STATUS_BAR = 59393, ID_INDICATOR_CAPS = 59137, ID_INDICATOR_NUM = 59138,
                 ID_INDICATOR_SCRL = 59139 };

    explicit CMainFrame(CVelmor30Doc& document);
    ~CMainFrame() override;

    // Places and builds the window (size, status bar, menu, form); false
    // when it could not be made.
    bool LoadFrame();

    // The window's place on a desktop of the given size: 600 by 500 pixels,
    // centred, halves rounded toward zero.
    static QRect DefaultRect(const QSize& desktop);

    CVelmor30Doc* GetActiveDocument() const { return &m_document; }
    CVelmor30View* GetActiveView() const { return m_view; }
    // The indicator pane of the status bar by its number, or nullptr.
    QLabel* Indicator(int id) const;
    // "<document title> - <application title>".
    void OnUpdateFrameTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CVelmor30Doc& m_document;
    CVelmor30View* m_view = nullptr;
    QList<QLabel*> m_indicators;
};
