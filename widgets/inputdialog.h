#pragma once
// CInputDialog (dialog 185): one line of text or a password, with a prompt.
// OK is enabled only while the text is not empty.

#include "framework/dialog.h"

class CInputDialog : public vm::Dialog {
    Q_OBJECT
public:
    explicit CInputDialog(QWidget* parent = nullptr);

    QString m_strValue;   // edit 1083
    QString m_strPrompt;  // static 1111
    QString m_strCaption; // the window caption
    bool m_bPassword = false;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnChangeValue();
};
