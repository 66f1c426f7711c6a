/*
 * Declares the greeting dialog, whose message and title strings are exchanged with items
 * IDC_MESSAGE and IDC_TITLE; the title starts from a shared message text.
 */
#pragma once
// CGreetingDlg (dialog 192): the key file's notice. Any left click closes it.

#include "framework/dialog.h"

class CGreetingDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDC_TITLE = 1012, IDC_MESSAGE = 1166 };
    explicit CGreetingDlg(QWidget* parent = nullptr);
    ~CGreetingDlg() override;

    QString m_strMessage; // IDC_MESSAGE
    QString m_strTitle;   // IDC_TITLE

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // True from OnInitDialog until the dialog is first hidden; while it is set, showing the window
    // grabs the mouse.
    bool m_bCapture = false;
};
