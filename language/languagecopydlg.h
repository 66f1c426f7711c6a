#pragma once
// CLanguageCopyDlg (dialog 344): which language folders go to the handheld.

#include "framework/dialog.h"

#include <array>

class CLanguageCopyDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CLanguageCopyDlg(QWidget* parent = nullptr);

    // English, Spanish, Italian, Portuguese, Turkish, Chinese, Japanese,
    // German: the check boxes 1262 to 1269.
    std::array<int, 8> m_bCopy{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
};
