/*
 * Runs property sheets and wizards as a dialog that shows caller-owned pages in a stacked widget.
 * EnsureInitialized builds the layout once, on first show or first SetActivePage, in a desktop or
 * handheld arrangement, and then activates page 0. Every later page change goes through
 * SetActivePage: the current page's OnKillActive may refuse, the target is created, and its
 * OnSetActive may refuse too, which puts the previous page back on screen. Buttons, tabs, Enter
 * and Escape all become command numbers that OnCmdMsg sends to the OK, Cancel, Back, Next and
 * Finish handlers.
 */
#include "framework/propertysheet.h"

#include "framework/messagetexts.h"
#include "platform/edition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace vm {

PropertyPage::PropertyPage(int templateId) : Dialog(templateId) {}
PropertyPage::PropertyPage(const DialogTemplate& tmpl) : Dialog(tmpl) {}

QString PropertyPage::Title() const { return Template() ? QString::fromUtf8(Template()->caption) : QString(); }

bool PropertyPage::OnSetActive()
{
    // The first activation skips UpdateData(false) because the page's initialisation has just
    // filled the controls; each later activation refreshes the controls from the members.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool PropertyPage::OnKillActive() { return UpdateData(true); }
void PropertyPage::OnOK() {}
void PropertyPage::OnCancel() {}
int PropertyPage::OnWizardBack() { return 0; }
int PropertyPage::OnWizardNext() { return 0; }
bool PropertyPage::OnWizardFinish() { return true; }

bool PropertyPage::OnCmdMsg(int id) { return CommandTarget::OnCmdMsg(id); }
bool PropertyPage::HasCommandHandler(int id) const { return CommandTarget::HasCommandHandler(id); }

PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
}

PropertySheet::~PropertySheet()
{
    // The pages belong to the caller: take them back out of the stack.
    for (PropertyPage* page : m_pages)
        if (page && m_stack && page->parentWidget() == m_stack) {
            // Hiding and setting a null parent keep the stack from deleting the pages with the
            // sheet. Pages deleted earlier read as null through their QPointer, and pages the
            // caller has already reparented are left alone.
            page->hide();
            page->setParent(nullptr);
            page->m_sheet = nullptr;
        }
}

// Add pages before the layout is built: BuildStack and the tab bars take the pages present at that
// moment, only once.
void PropertySheet::AddPage(PropertyPage* page)
{
    page->m_sheet = this;
    m_pages.emplace_back(page);
}

PropertyPage* PropertySheet::Page(int index) const
{
    // Returns null for an index out of range, including -1 before any activation, and for a page
    // deleted since it was added.
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].data() : nullptr;
}

int PropertySheet::PageIndex(const PropertyPage* page) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

PropertyPage* PropertySheet::ActivePage() const { return Page(m_active); }

// Resolves a wizard jump target to the first page with that template number. It returns -1 when
// none matches, and SetActivePage then refuses.
int PropertySheet::IndexOfTemplate(int templateId) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] && m_pages[static_cast<size_t>(i)]->TemplateId() == templateId)
            return i;
    return -1;
}

int PropertySheet::DoModal() { return DialogRunner::Current().Run(*this); }

// QDialog::done ends the dialog directly, without the overridden accept/reject, so ending does not
// route another IDOK or IDCANCEL.
void PropertySheet::EndDialog(int result) { QDialog::done(result); }

void PropertySheet::EnsureInitialized()
{
    if (m_built)
        return;
    // The flag is set before building because SetActivePage(0) below calls EnsureInitialized again
    // and must return at once.
    m_built = true;

    auto* layout = new QVBoxLayout(this);
    if (IsHandheld())
        BuildHandheldLayout(layout);
    else
        BuildDesktopLayout(layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Index 0 differs from the initial m_active of -1, so the full activation runs, with no page
    // to leave.
    if (!m_pages.empty())
        SetActivePage(0);
}

QStackedWidget* PropertySheet::BuildStack()
{
    m_stack = new QStackedWidget(this);
    QSize largest(0, 0);
    for (PropertyPage* page : m_pages) {
        if (!page)
            continue;
        page->setParent(m_stack, Qt::Widget);
        m_stack->addWidget(page);
        // The stack takes the largest width and height among the pages: pages of 200x150 and
        // 180x170 give 200x170, so switching pages never resizes the sheet.
        largest = largest.expandedTo(page->size());
    }
    m_stack->setFixedSize(largest);
    return m_stack;
}

QPushButton* PropertySheet::AddButton(QBoxLayout* row, const QString& text, int command)
{
    auto* b = new QPushButton(text, this);
    // Only the button made default explicitly answers Enter. Clicks travel as commands, so they
    // take the same path through OnCmdMsg as page buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, command] { RouteCommand(this, command); });
    row->addWidget(b);
    return b;
}

void PropertySheet::BuildDesktopLayout(QVBoxLayout* layout)
{
    if (!m_wizard) {
        m_tabs = new QTabBar(this);
        m_tabs->setDrawBase(true);
        // A null page still gets an empty tab, so tab index i stays page index i.
        for (PropertyPage* page : m_pages)
            m_tabs->addTab(page ? page->Title() : QString());
        layout->addWidget(m_tabs);
    }
    layout->addWidget(BuildStack());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (m_wizard) {
        m_back = AddButton(buttons, msg::Text(msg::kWizardBack), ID_WIZBACK);
        m_next = AddButton(buttons, msg::Text(msg::kWizardNext), ID_WIZNEXT);
        m_finish = AddButton(buttons, msg::Text(msg::kWizardFinish), ID_WIZFINISH);
        m_cancel = AddButton(buttons, msg::Text(msg::kButtonCancel), IDCANCEL);
        // Flags stored before the buttons existed are applied now. SetWizardButtons only stored
        // them while m_back was null.
        SetWizardButtons(m_wizardButtons);
    } else {
        m_ok = AddButton(buttons, msg::Text(msg::kButtonOk), IDOK);
        m_ok->setDefault(true);
        m_cancel = AddButton(buttons, msg::Text(msg::kButtonCancel), IDCANCEL);
        ConnectTabs();
    }
    layout->addLayout(buttons);
}

void PropertySheet::BuildHandheldLayout(QVBoxLayout* layout)
{
    // As the handheld shows a sheet: its title along the top with OK, the
    // page, and the tabs along the bottom; a wizard's buttons along the
    // bottom, or only an OK on top when its pages step by their own
    // buttons. The pages carry their own Cancel.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->setContentsMargins(4, 1, 1, 1);
    auto* caption = new QLabel(windowTitle(), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setMinimumHeight(caption->sizeHint().height() + 4);
    title->addWidget(caption, 1);
    if (!m_wizard) {
        m_ok = AddButton(title, msg::Text(msg::kButtonOk), IDOK);
        m_ok->setDefault(true);
    } else if (m_ownStepButtons) {
        // With the pages' own step buttons there are no Back or Next buttons. This OK sends
        // ID_WIZFINISH, and SetWizardButtons only stores flags because m_back stays null.
        m_finish = AddButton(title, msg::Text(msg::kButtonOk), ID_WIZFINISH);
    }
    layout->addLayout(title);
    layout->addWidget(BuildStack());
    if (m_wizard && !m_ownStepButtons) {
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(1, 1, 1, 1);
        buttons->addStretch();
        m_back = AddButton(buttons, msg::Text(msg::kWizardBack), ID_WIZBACK);
        m_next = AddButton(buttons, msg::Text(msg::kWizardNext), ID_WIZNEXT);
        m_finish = AddButton(buttons, msg::Text(msg::kWizardFinish), ID_WIZFINISH);
        SetWizardButtons(m_wizardButtons);
        layout->addLayout(buttons);
    }
    if (!m_wizard) {
        m_tabs = new QTabBar(this);
        m_tabs->setShape(QTabBar::RoundedSouth);
        m_tabs->setExpanding(true);
        m_tabs->setUsesScrollButtons(false);
        m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 4px; }"));
        for (PropertyPage* page : m_pages)
            m_tabs->addTab(page ? page->Title() : QString());
        layout->addWidget(m_tabs);
        ConnectTabs();
    }
}

void PropertySheet::ConnectTabs()
{
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicking the tab that is already active does nothing. Other tabs go through
        // SetActivePage, so the current page can refuse to be left.
        if (index >= 0 && index != m_active)
            SetActivePage(index);
    });
}

void PropertySheet::showEvent(QShowEvent* event)
{
    EnsureInitialized();
    QDialog::showEvent(event);
}

void PropertySheet::Activate(int index)
{
    m_active = index;
    m_stack->setCurrentWidget(Page(index));
    if (m_tabs) {
        // Signals are blocked while the tab bar is moved to match the page, so following the page
        // is not reported as a change.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
}

bool PropertySheet::SetActivePage(int index)
{
    EnsureInitialized();
    PropertyPage* target = Page(index);
    if (!target)
        return false;
    if (index == m_active)
        return true;
    const int previous = m_active;
    // A page that fails to validate keeps the sheet where it is, and the target is never created
    // or asked.
    if (PropertyPage* current = ActivePage(); current && !current->OnKillActive())
        return false;
    target->EnsureInitialized();
    Activate(index);
    // A refusing target puts the previous page back on screen without calling that page's
    // OnSetActive again. When the start page refuses, previous is -1 and there is nothing to go
    // back to.
    if (!target->OnSetActive()) {
        if (previous >= 0)
            Activate(previous);
        return false;
    }
    return true;
}

void PropertySheet::SetWizardButtons(unsigned flags)
{
    // The flags are kept even before the buttons exist. For example, PSWIZB_BACK|PSWIZB_FINISH (5)
    // enables Back, hides Next, and shows and enables Finish. PSWIZB_DISABLEDFINISH alone (8)
    // shows Finish disabled, with Next hidden.
    m_wizardButtons = flags;
    if (!m_back)
        return;
    m_back->setEnabled(flags & PSWIZB_BACK);
    const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    m_next->setVisible(!finish);
    m_next->setEnabled(flags & PSWIZB_NEXT);
    m_finish->setVisible(finish);
    m_finish->setEnabled(flags & PSWIZB_FINISH);
    (finish ? m_finish : m_next)->setDefault(true);
    (finish ? m_next : m_finish)->setDefault(false);
}

QPushButton* PropertySheet::Button(int button) const
{
    switch (button) {
    case PSBTN_BACK: return m_back;
    case PSBTN_NEXT: return m_next;
    case PSBTN_FINISH: return m_finish;
    case PSBTN_OK: return m_ok;
    // Buttons a layout never creates come back null, such as Cancel on the handheld or Back and
    // Next with own step buttons.
    case PSBTN_CANCEL: return m_cancel;
    default: return nullptr;
    }
}

void PropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_BACK: OnBack(); break;
    case PSBTN_NEXT: OnNext(); break;
    case PSBTN_FINISH: OnFinish(); break;
    case PSBTN_OK: OnSheetOK(); break;
    case PSBTN_CANCEL: OnSheetCancel(); break;
    default: break;
    }
}

void PropertySheet::OnSheetOK()
{
    if (m_wizard) {
        // Enter in a wizard presses its default button when it is enabled.
        EnsureInitialized();
        // isHidden reads the explicit setVisible(false) from SetWizardButtons. It holds even while
        // the dialog itself is not yet visible.
        if (!m_finish->isHidden()) {
            if (m_finish->isEnabled())
                OnFinish();
        } else if (m_next && m_next->isEnabled()) {
            OnNext();
        }
        return;
    }
    // On a plain sheet the active page must validate first. Only then does every shown page's OnOK
    // run, in page order.
    if (PropertyPage* current = ActivePage(); current && !current->OnKillActive())
        return;
    for (PropertyPage* page : m_pages)
        if (page && page->WasShown())
            page->OnOK();
    EndDialog(IDOK);
}

void PropertySheet::OnSheetCancel()
{
    for (PropertyPage* page : m_pages)
        if (page && page->WasShown())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void PropertySheet::OnBack()
{
    PropertyPage* current = ActivePage();
    if (!current)
        return;
    const int r = current->OnWizardBack();
    if (r == -1)
        return;
    // Returning 0 steps to the neighbouring page. From page 0 that gives index -1, which Page
    // turns into null, so SetActivePage refuses and the wizard stays.
    SetActivePage(r == 0 ? m_active - 1 : IndexOfTemplate(r));
}

void PropertySheet::OnNext()
{
    PropertyPage* current = ActivePage();
    if (!current)
        return;
    const int r = current->OnWizardNext();
    if (r == -1)
        return;
    SetActivePage(r == 0 ? m_active + 1 : IndexOfTemplate(r));
}

void PropertySheet::OnFinish()
{
    PropertyPage* current = ActivePage();
    // With no active page, Finish ends the wizard without asking any page.
    if (current && !current->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

bool PropertySheet::OnCmdMsg(int id)
{
    // A handler found by the CommandTarget base takes the command first and replaces the sheet's
    // own action for that id.
    if (CommandTarget::OnCmdMsg(id))
        return true;
    switch (id) {
    case IDOK: OnSheetOK(); return true;
    case IDCANCEL: OnSheetCancel(); return true;
    case ID_WIZBACK: OnBack(); return true;
    case ID_WIZNEXT: OnNext(); return true;
    case ID_WIZFINISH: OnFinish(); return true;
    default: return false;
    }
}

bool PropertySheet::HasCommandHandler(int id) const
{
    return id == IDOK || id == IDCANCEL || id == ID_WIZBACK || id == ID_WIZNEXT || id == ID_WIZFINISH ||
           CommandTarget::HasCommandHandler(id);
}

CommandTarget* PropertySheet::CommandOwner() const { return CommandTargetOf(parentWidget()); }

// Enter and Escape reach QDialog as accept and reject. Sending them as commands makes page
// validation and command handlers apply instead of closing at once.
void PropertySheet::accept() { RouteCommand(this, IDOK); }
void PropertySheet::reject() { RouteCommand(this, IDCANCEL); }

} // namespace vm
