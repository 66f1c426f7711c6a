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
    explicit CKeyDescriptionSaveDlg(QWidget* parent = nullptr);

    QString m_strName;          // 1165
    QString m_strNotice;        // 1044
    QString m_strPassword;      // 1041
    QString m_strPasswordAgain; // 1042
    int m_bPassword = 0;        // 1097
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
