#pragma once
// A step of the key description wizard: the wizard buttons follow its place
// in the sheet, and Finish reads the last step's controls before the pages
// write the key.

#include "framework/propertysheet.h"

namespace vm {

class KeyDescriptionStep : public PropertyPage {
    Q_OBJECT
public:
    using PropertyPage::PropertyPage;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
};

} // namespace vm
