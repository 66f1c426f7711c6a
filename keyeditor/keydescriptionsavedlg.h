#pragma once
// CKeyDescriptionSaveDlg (dialog 178): the name, notice and optional
// password a described key is saved with.

#include "framework/dialog.h"

#include <functional>

class CKey;

class CKeyDescriptionSaveDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 178 };
    enum : int {
        IDC_NAME = 1165, IDC_NAME_LABEL = 1098, IDC_NOTICE = 1044, IDC_PASSWORD_GROUP = 1163, IDC_PASSWORD = 1041,
        IDC_PASSWORD_LABEL = 1161, IDC_PASSWORD_AGAIN = 1042, IDC_PASSWORD_AGAIN_LABEL = 1162, IDC_PASSWORD_CHECK = 1097
    };
    enum : int {
        IDS_PASSWORD_WRONG = 200, IDS_PASSWORD_WRONG_CAPTION = 201, IDS_NAME_EMPTY = 202, IDS_NAME_EMPTY_CAPTION = 203,
        IDS_PASSWORD_WRONG_HANDHELD = 236, IDS_PASSWORD_WRONG_CAPTION_HANDHELD = 237
    };
    explicit CKeyDescriptionSaveDlg(QWidget* parent = nullptr);

    QString m_strName;          // IDC_NAME
    QString m_strNotice;        // IDC_NOTICE
    QString m_strPassword;      // IDC_PASSWORD
    QString m_strPasswordAgain; // IDC_PASSWORD_AGAIN
    int m_bPassword = 0;        // IDC_PASSWORD_CHECK
    // Given by the caller.
    bool m_bNewKey = false;     // the name may be edited
    bool m_bHasPassword = false;
    // Runs once OK has passed the dialog's own checks, with the values
    // taken; the dialog closes only when it returns true, so that a save
    // that failed or a name the operator wants back keeps what was typed.
    std::function<bool(CKeyDescriptionSaveDlg&)> m_onSave;

    // The key's password as the dialog leaves it: none with the check
    // cleared; unchanged with the check set and nothing typed; else the
    // salted hash of the password typed twice.
    void ApplyPassword(CKey& key) const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnPasswordCheck();
};
