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
