#pragma once
// CLanguageCopyDlg (dialog 344): which language folders go to the handheld.

#include "framework/dialog.h"

#include <array>

class CLanguageCopyDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CLanguageCopyDlg(QWidget* parent = nullptr);

    enum : int {
        IDC_COPY_ENGLISH = 1262,
        IDC_COPY_SPANISH = 1263,
        IDC_COPY_ITALIAN = 1264,
        IDC_COPY_PORTUGUESE = 1265,
        IDC_COPY_TURKISH = 1266,
        IDC_COPY_CHINESE = 1267,
        IDC_COPY_JAPANESE = 1268,
        IDC_COPY_GERMAN = 1269,
    };

    // English, Spanish, Italian, Portuguese, Turkish, Chinese, Japanese,
    // German: the check boxes IDC_COPY_ENGLISH to IDC_COPY_GERMAN.
    std::array<int, 8> m_bCopy{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
};
