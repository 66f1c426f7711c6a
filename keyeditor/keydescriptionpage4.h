#pragma once
// CKeyDescriptionPage4 (dialog 162): step 4 of the key description, the
// key's shape in 0.01 mm, the fixed depths and preset code, the valet key.

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

#include <array>

class CKey;
class COXMaskedEdit;

class CKeyDescriptionPage4 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 162 };
    enum : int {
        IDC_OTHERS = 1002, IDC_FIXED_DEPTHS = 1020, IDC_PRESET = 1022, IDC_TIP_DISTANCE_PICTURE = 1094,
        IDC_TIP_OPENING_PICTURE = 1096, IDC_CUTTING_DEPTH_PICTURE = 1097, IDC_TIP_DISTANCE_LABEL = 1151,
        IDC_CUTTING_DEPTH_LABEL = 1152, IDC_TIP_OPENING_LABEL = 1153, IDC_THICKNESS_PICTURE = 1154,
        IDC_THICKNESS = 1158, IDC_TIP_DISTANCE = 1159, IDC_TIP_OPENING = 1160, IDC_CUTTING_DEPTH = 1161,
        IDC_VALET = 1246, IDC_VALET_NUMBER = 1247, IDC_VALET_NUMBER_LABEL = 1248
    };
    enum : int { IDS_THICKNESS_ZERO = 182 };
    // Takes the key's values at once.
    CKeyDescriptionPage4(CKey* key, vm::DescriptionChoices* choices);

    int m_nThickness = 0;     // IDC_THICKNESS
    int m_nTipDistance = 0;   // IDC_TIP_DISTANCE
    int m_nCuttingDepth = 0;  // IDC_CUTTING_DEPTH
    int m_nTipOpening = 0;    // IDC_TIP_OPENING
    QString m_strFixedMask;   // IDC_FIXED_DEPTHS
    QString m_strPresetCode;  // IDC_PRESET
    double m_dValetNumber = 0.0; // IDC_VALET_NUMBER
    int m_bValet = 0;         // IDC_VALET
    int m_nExtraShapeCount = 0;
    std::array<int, 5> m_nExtraShape{};

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    COXMaskedEdit* FixedDepthEdit() const;
    COXMaskedEdit* PresetEdit() const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnValet();
    void OnOthers();
    void RebuildPresetMask();

    CKey* m_pKey;
    vm::DescriptionChoices* m_pChoices;
    bool m_bSetUp = false;
    // The preset field's entry as the page put it there, and whether the
    // operator has changed it since.
    QString m_strPresetShown;
    bool m_bPresetTyped = false;
};

// Dialog 242: the five extra-shape values.
class CKeyExtraShapeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 242 };
    // The fields "1:" to "5:" follow one another.
    enum : int { IDC_VALUE_1 = 1124, IDC_VALUE_2 = 1125, IDC_VALUE_3 = 1126, IDC_VALUE_4 = 1127, IDC_VALUE_5 = 1128 };
    explicit CKeyExtraShapeDlg(QWidget* parent = nullptr) : vm::Dialog(IDD, parent) {}
    std::array<int, 5> m_nValues{};

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
};

namespace vm {

// The preset field's mask from the fixed-depth text: free places ("_")
// take any character, fixed ones show "*".
QString PresetMaskOf(const QString& fixedDepths);

} // namespace vm
