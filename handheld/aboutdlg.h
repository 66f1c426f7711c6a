#pragma once
// The handheld's about box (dialog 100) on white, with the logo and a Close
// button of the handheld's own kind. A screen wider than high lays it out
// as its landscape template (200) does.

#include "framework/dialog.h"

class CXPButton;

namespace handheld {

class CAboutDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 100, IDD_LANDSCAPE = 200 };

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The template the controls are laid out from for a screen size.
    static int LayoutTemplate(const QSize& screen);
    // Lays the controls out from a template: controls it holds go to its
    // places, the others stay where they are.
    void Relayout(int templateId);

    CXPButton* m_close = nullptr;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_layout = 0;
};

} // namespace handheld
