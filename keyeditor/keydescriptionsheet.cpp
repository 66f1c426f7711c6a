/*
 * Builds the five step pages over one key, all sharing one DescriptionChoices made from that key,
 * and runs them in order as a wizard. Run writes values into the key only after Finish, and only
 * from pages that were shown.
 */
#include "keyeditor/keydescriptionsheet.h"

#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionpage2.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keyeditor/keydescriptionpage4.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keymodel/key.h"

CKeyDescriptionSheet::CKeyDescriptionSheet(const QString& caption, CKey* key, QWidget* parent)
    : vm::PropertySheet(caption, parent), m_choices(vm::DescriptionChoices::Of(*key))
{
    m_page1 = std::make_unique<CKeyDescriptionPage1>(key, &m_choices);
    m_page2 = std::make_unique<CKeyDescriptionPage2>(key, &m_choices);
    m_page3 = std::make_unique<CKeyDescriptionPage3>(key, &m_choices);
    AddPage(m_page1.get());
    AddPage(m_page2.get());
    m_page4 = std::make_unique<CKeyDescriptionPage4>(key, &m_choices);
    m_page5 = std::make_unique<CKeyDescriptionPage5>(key);
    AddPage(m_page3.get());
    AddPage(m_page4.get());
    AddPage(m_page5.get());
    SetWizardMode();
}

CKeyDescriptionSheet::~CKeyDescriptionSheet() = default;

int CKeyDescriptionSheet::Run()
{
    if (DoModal() != vm::ID_WIZFINISH)
        return vm::IDCANCEL;
    // Pages never shown skip OnOK. Their fields were never filled from the key, so writing them
    // back would overwrite it with defaults.
    for (int i = 0; i < PageCount(); ++i)
        if (vm::PropertyPage* page = Page(i); page && page->WasShown())
            page->OnOK();
    return vm::IDOK;
}
