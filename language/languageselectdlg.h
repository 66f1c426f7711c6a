#pragma once
// CLanguageSelectDlg (dialog 343, on the handheld 349): the operator chooses
// the language; the choice is recorded and the program restarts its own
// build, which then copies and starts the chosen one.

#include "framework/dialog.h"
#include "language/languagebuilds.h"

#include <functional>

class CLanguageSelectDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CLanguageSelectDlg(QWidget* parent = nullptr, const vm::LanguageBuilds& builds = vm::LanguageBuilds());

    // The radios, named after their languages; the handheld's template numbers them apart.
    enum : int {
        IDC_ENGLISH = 1254,
        IDC_SPANISH = 1255,
        IDC_PORTUGUESE = 1256,
        IDC_ITALIAN = 1257,
        IDC_TURKISH = 1258,
        IDC_CHINESE = 1259,
        IDC_JAPANESE = 1260,
        IDC_KOREAN = 1261,
        IDC_GERMAN = 1262,
        IDC_ENGLISH_HANDHELD = 1212,
        IDC_SPANISH_HANDHELD = 1213,
        IDC_PORTUGUESE_HANDHELD = 1214,
        IDC_ITALIAN_HANDHELD = 1215,
        IDC_TURKISH_HANDHELD = 1216,
        IDC_CHINESE_HANDHELD = 1217,
        IDC_JAPANESE_HANDHELD = 1218,
        IDC_KOREAN_HANDHELD = 1219,
        IDC_GERMAN_HANDHELD = 1220,
    };

    // The radio of the chosen language, in the dialog's order; -1 for none.
    int m_nLanguage = -1;

    // Ends the program once the current event has been handled (tests
    // record it instead).
    std::function<void()> m_quitProgram;

    // The radio of each language, by index, in this edition's dialog.
    static int RadioOf(int index);
    // This edition's dialog.
    static int TemplateId();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;

private:
    vm::LanguageBuilds m_builds;
};
