#pragma once
// Property sheets and wizards: pages built from child templates, created on
// their first activation. A page may refuse to be left (its data does not
// validate); OK reaches only the pages that were shown.

#include "framework/dialog.h"

#include <vector>

class QBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace vm {

class PropertySheet;

class PropertyPage : public Dialog {
    Q_OBJECT
public:
    explicit PropertyPage(int templateId);
    explicit PropertyPage(const DialogTemplate& tmpl);

    PropertySheet* Sheet() const { return m_sheet; }
    // The page's title: its template caption.
    QString Title() const;
    // Whether the page has been shown (created) at least once.
    bool WasShown() const { return IsInitialized(); }

    // Called each time the page becomes active; false refuses (the sheet
    // stays where it was). The base refreshes the controls from the members,
    // except on the first activation (the initialisation did it).
    virtual bool OnSetActive();
    // Called before the page is left; false keeps it. The base reads and
    // validates the controls.
    virtual bool OnKillActive();
    // The sheet's OK, for pages that were shown; the base does nothing.
    void OnOK() override;
    // The sheet's Cancel, for pages that were shown; the base does nothing.
    void OnCancel() override;
    // Wizard buttons: 0 goes to the neighbouring page, -1 stays, any other
    // value is the template number of the page to go to.
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    // Finish: false keeps the wizard open.
    virtual bool OnWizardFinish();

    // The page's own buttons, its Enter and Escape go to the sheet.
    bool OnCmdMsg(int id) override;
    bool HasCommandHandler(int id) const override;

private:
    friend class PropertySheet;
    PropertySheet* m_sheet = nullptr;
    bool m_firstSetActive = true;
};

// Wizard button flags and the buttons PressButton can press.
enum : unsigned { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4, PSWIZB_DISABLEDFINISH = 8 };
enum : int { PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_CANCEL = 5 };
// End codes and command numbers of the wizard buttons.
enum : int { ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325 };

class PropertySheet : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr);
    ~PropertySheet() override;

    // Pages are not owned; they must outlive the sheet's run.
    void AddPage(PropertyPage* page);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* Page(int index) const;
    int PageIndex(const PropertyPage* page) const;

    void SetWizardMode() { m_wizard = true; }
    bool IsWizard() const { return m_wizard; }
    // A wizard whose pages step by buttons of their own: it shows no wizard
    // buttons, only an OK that finishes it.
    void SetOwnStepButtons() { m_ownStepButtons = true; }

    // Runs modally through the DialogRunner seam: IDOK or IDCANCEL, or
    // ID_WIZFINISH for a finished wizard.
    int DoModal();
    void EndDialog(int result);
    // Builds the layout and activates the start page; showing does it too.
    void EnsureInitialized();

    PropertyPage* ActivePage() const;
    int ActiveIndex() const { return m_active; }
    // Leaves the active page (which may refuse) and activates another.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page) { return SetActivePage(PageIndex(page)); }

    void SetWizardButtons(unsigned flags);
    unsigned WizardButtons() const { return m_wizardButtons; }
    void PressButton(int button);
    // The sheet's buttons (for tests and pages that change their text).
    QPushButton* Button(int button) const;

    bool OnCmdMsg(int id) override;
    bool HasCommandHandler(int id) const override;
    CommandTarget* CommandOwner() const override;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSheetOK();
    void OnSheetCancel();
    void OnBack();
    void OnNext();
    void OnFinish();
    int IndexOfTemplate(int templateId) const;
    void Activate(int index);
    void BuildDesktopLayout(QVBoxLayout* layout);
    void BuildHandheldLayout(QVBoxLayout* layout);
    QStackedWidget* BuildStack();
    QPushButton* AddButton(QBoxLayout* row, const QString& text, int command);
    void ConnectTabs();

    std::vector<QPointer<PropertyPage>> m_pages;
    bool m_wizard = false;
    bool m_ownStepButtons = false;
    bool m_built = false;
    int m_active = -1;
    unsigned m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};

} // namespace vm
