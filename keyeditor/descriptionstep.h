#pragma once
// A step of the key description wizard: the wizard buttons follow its place
// in the sheet, and Finish reads the last step's controls before the pages
// write the key.

#include "framework/propertysheet.h"

namespace vm {

class KeyDescriptionStep : public PropertyPage {
    Q_OBJECT
public:
    // The caption of the steps' offers to fill in the remaining rows.
    enum : int { IDS_AUTO_INPUT = 140 };
    using PropertyPage::PropertyPage;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
};

} // namespace vm
