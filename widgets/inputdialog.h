#pragma once
// CInputDialog (dialog 185): one line of text or a password, with a prompt.
// OK is enabled only while the text is not empty.

#include "framework/dialog.h"

class CInputDialog : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDC_VALUE = 1083, IDC_PROMPT = 1111 };
    explicit CInputDialog(QWidget* parent = nullptr);

    QString m_strValue;   // IDC_VALUE
    QString m_strPrompt;  // IDC_PROMPT
    QString m_strCaption; // the window caption
    bool m_bPassword = false;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnChangeValue();
};
