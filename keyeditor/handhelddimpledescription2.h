#pragma once
// CDimpleKeyDescription2 (dialog 284): step 2 of the handheld's dimple key
// description, the key's thickness and the shape every dimple gets, in
// whole hundredths of a millimetre (150 is 1.50 mm). Its Cancel, like that
// of every description page, ends the whole sheet.

#include "framework/propertysheet.h"

class CKeyDimple;
class CXPButton;

class CDimpleKeyDescription2 : public vm::PropertyPage {
    Q_OBJECT
public:
    enum { IDD = 284 };
    enum : int {
        IDC_THICKNESS = 1195, IDC_ROUND = 1204, IDC_LONG = 1205, IDC_ROUND_PICTURE = 1207, IDC_LONG_PICTURE = 1208,
        IDC_DIAMETER = 1210, IDC_LENGTH = 1211, IDC_LENGTH_LABEL = 1212, IDC_LENGTH_PICTURE = 1206
    };
    // The key may be null: the page then shows zeros and writes nothing.
    explicit CDimpleKeyDescription2(CKeyDimple* key);

    int m_nThickness = 0;  // IDC_THICKNESS
    int m_nDimpleType = 0; // radios IDC_ROUND, IDC_LONG
    int m_nDiameter = 0;   // IDC_DIAMETER
    int m_nLength = 0;     // IDC_LENGTH, only for a long dimple

    CXPButton* m_cancel = nullptr;

    void OnOK() override;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    // Reads the page; the length and its label and picture show only for a
    // long dimple.
    void OnDimpleType();

    CKeyDimple* m_pKey;
};
