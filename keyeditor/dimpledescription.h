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
    // The position and depth fields and their labels are vm::kSpaceFields and the others of valuefields.h.
    enum : int {
        IDC_ALIGNMENT = 1067, IDC_ROWS = 1068, IDC_ROW_1 = 1176, IDC_ROW_2 = 1178, IDC_ROW_3 = 1181, IDC_ROW_4 = 1182,
        IDC_ROW_5 = 1185, IDC_ROW_Y = 1165, IDC_SPACES = 1148, IDC_SPACES_SPIN = 1149, IDC_DEPTHS = 1201,
        IDC_DEPTHS_SPIN = 1180, IDC_WIDTH = 1194, IDC_THICKNESS = 1195, IDC_DIMPLE_TYPE = 1208, IDC_DIAMETER = 1210,
        IDC_LENGTH = 1211, IDC_LENGTH_LABEL = 1212, IDC_ALIGNMENT_PICTURE = 1167
    };
    explicit CDimpleKeyDescription1(CKeyDimple* key);

    int m_nAlignment = 0;   // IDC_ALIGNMENT
    int m_nRowIndex = 0;    // IDC_ROWS: rows - 1
    int m_nRow = 0;         // IDC_ROW_1...: the row being edited
    int m_nRowY = 0;        // IDC_ROW_Y
    int m_nSpaces = 0;      // IDC_SPACES
    std::array<int, 8> m_nPositions{};
    int m_nDepths = 0;      // IDC_DEPTHS
    std::array<int, 8> m_nDepthValues{};
    int m_nWidth = 0;       // IDC_WIDTH
    int m_nThickness = 0;   // IDC_THICKNESS
    int m_nDimpleType = 0;  // IDC_DIMPLE_TYPE: 0 round, 1 long
    int m_nDiameter = 0;    // IDC_DIAMETER
    int m_nLength = 0;      // IDC_LENGTH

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
