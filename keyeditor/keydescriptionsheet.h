#pragma once
// The key description sheets: the five steps for the key types described
// step by step (a wizard), or the one page of a dimple or tubular key.

#include "framework/propertysheet.h"
#include "keyeditor/descriptionchoices.h"

#include <memory>

class CKey;
class CKeyDescriptionPage1;
class CKeyDescriptionPage2;
class CKeyDescriptionPage3;
class CKeyDescriptionPage4;
class CKeyDescriptionPage5;

class CKeyDescriptionSheet : public vm::PropertySheet {
    Q_OBJECT
public:
    // The pages work on the key itself; it must outlive the sheet.
    CKeyDescriptionSheet(const QString& caption, CKey* key, QWidget* parent = nullptr);
    ~CKeyDescriptionSheet() override;

    // Runs the steps modally. Finish has every page that was shown write its
    // values into the key and gives IDOK; anything else leaves the key alone.
    int Run();

    CKeyDescriptionPage1& Page1() const { return *m_page1; }
    CKeyDescriptionPage2& Page2() const { return *m_page2; }
    CKeyDescriptionPage3& Page3() const { return *m_page3; }
    CKeyDescriptionPage4& Page4() const { return *m_page4; }
    CKeyDescriptionPage5& Page5() const { return *m_page5; }
    vm::DescriptionChoices& Choices() { return m_choices; }

private:
    vm::DescriptionChoices m_choices;
    std::unique_ptr<CKeyDescriptionPage1> m_page1;
    std::unique_ptr<CKeyDescriptionPage2> m_page2;
    std::unique_ptr<CKeyDescriptionPage3> m_page3;
    std::unique_ptr<CKeyDescriptionPage4> m_page4;
    std::unique_ptr<CKeyDescriptionPage5> m_page5;
};
