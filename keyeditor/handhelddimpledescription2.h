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
    // The key may be null: the page then shows zeros and writes nothing.
    explicit CDimpleKeyDescription2(CKeyDimple* key);

    int m_nThickness = 0;  // 1195
    int m_nDimpleType = 0; // radios 1204 (round), 1205 (long)
    int m_nDiameter = 0;   // 1210
    int m_nLength = 0;     // 1211, only for a long dimple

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
