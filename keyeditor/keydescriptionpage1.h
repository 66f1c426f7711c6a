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
    // The type radios in type order, and the pictures of the types kept out of view.
    enum : int {
        IDC_FLAT_DOUBLE = 1046, IDC_FLAT_SINGLE = 1047, IDC_INSIDE_DOUBLE = 1048, IDC_INSIDE_SINGLE = 1049,
        IDC_OUTSIDE_DOUBLE = 1050, IDC_INSIDE_SINGLE_2 = 1057, IDC_DIMPLE = 1063, IDC_TIBBE = 1065, IDC_TUBULAR = 1067,
        IDC_LDV = 1069, IDC_DIMPLE_PICTURE = 1062, IDC_TUBULAR_PICTURE = 1066
    };
    // choices may be null (a page on its own).
    explicit CKeyDescriptionPage1(CKey* key, vm::DescriptionChoices* choices = nullptr);

    int m_nType = 0; // the radio group from IDC_FLAT_DOUBLE

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CKey* m_pKey;
    vm::DescriptionChoices* m_pChoices;
};
