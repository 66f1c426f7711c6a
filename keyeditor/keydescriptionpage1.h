#pragma once
// CKeyDescriptionPage1 (dialog 159): step 1 of the key description, the key
// type. The radios' order is the type code.

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

class CKey;

class CKeyDescriptionPage1 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 159 };
    // choices may be null (a page on its own).
    explicit CKeyDescriptionPage1(CKey* key, vm::DescriptionChoices* choices = nullptr);

    int m_nType = 0; // the radio group from 1046

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CKey* m_pKey;
    vm::DescriptionChoices* m_pChoices;
};
