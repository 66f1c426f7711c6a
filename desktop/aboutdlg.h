#pragma once
// CAboutDlg (dialog 100): the program's name, version and maker, with the
// maker's web address as a link.

#include "framework/dialog.h"

class CHyperLink;

class CAboutDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 100, IDC_LINK = 1242 };

    explicit CAboutDlg(QWidget* parent = nullptr);

    CHyperLink* m_link = nullptr;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
};
