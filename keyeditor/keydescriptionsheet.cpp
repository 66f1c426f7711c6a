#include "keyeditor/keydescriptionsheet.h"

#include "keyeditor/keydescriptionpage1.h"
#include "keymodel/key.h"

CKeyDescriptionSheet::CKeyDescriptionSheet(const QString& caption, CKey* key, QWidget* parent)
    : vm::PropertySheet(caption, parent), m_choices(vm::DescriptionChoices::Of(*key))
{
    m_page1 = std::make_unique<CKeyDescriptionPage1>(key, &m_choices);
    AddPage(m_page1.get());
    SetWizardMode();
}

CKeyDescriptionSheet::~CKeyDescriptionSheet() = default;

int CKeyDescriptionSheet::Run()
{
    if (DoModal() != vm::ID_WIZFINISH)
        return vm::IDCANCEL;
    for (int i = 0; i < PageCount(); ++i)
        if (vm::PropertyPage* page = Page(i); page && page->WasShown())
            page->OnOK();
    return vm::IDOK;
}
