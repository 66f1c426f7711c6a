#pragma once
// CDimpleKeyDescription1 (dialog 299): the whole description of a dimple
// key on one page. The rows are edited one at a time through a working copy
// that reaches the key only on OK. On the handheld it is step 1 of two
// (dialog 283): the rows and the width; step 2 holds the rest.

#include "framework/propertysheet.h"

#include <array>

class CKeyDimple;

class CDimpleKeyDescription1 : public vm::PropertyPage {
    Q_OBJECT
public:
    enum { IDD = 299, IDD_HANDHELD = 283 };
    explicit CDimpleKeyDescription1(CKeyDimple* key);

    int m_nAlignment = 0;   // 1067
    int m_nRowIndex = 0;    // 1068: rows - 1
    int m_nRow = 0;         // 1176...: the row being edited
    int m_nRowY = 0;        // 1165
    int m_nSpaces = 0;      // 1148
    std::array<int, 8> m_nPositions{};
    int m_nDepths = 0;      // 1201
    std::array<int, 8> m_nDepthValues{};
    int m_nWidth = 0;       // 1194
    int m_nThickness = 0;   // 1195
    int m_nDimpleType = 0;  // 1208: 0 round, 1 long
    int m_nDiameter = 0;    // 1210
    int m_nLength = 0;      // 1211

    struct Row {
        double y = 0.0;
        int dimples = 0;
        std::array<double, 20> positions{};
        int depths = 0;
        std::array<double, 20> depthValues{};
    };
    std::array<Row, 5> m_rows{};
    bool m_bOpened = false;

    void OnOK() override;
    // Stores the fields into the working copy of the row being edited.
    void StoreCurrentRow();

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnRowRadio(int row);
    void ShowRow();
    void ShowRowRadios();
    void OnRowsChanged();
    void OnCountChanged();
    void OnAlignmentChanged();
    void OnDimpleTypeChanged();
    // Shows the members in the controls without the controls' own
    // reactions re-reading a half-shown page.
    void ShowMembers();

    CKeyDimple* m_pKey;
    bool m_bBusy = false;
};
