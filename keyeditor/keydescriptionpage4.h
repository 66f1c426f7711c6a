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
    // Takes the key's values at once.
    CKeyDescriptionPage4(CKey* key, vm::DescriptionChoices* choices);

    int m_nThickness = 0;     // 1158
    int m_nTipDistance = 0;   // 1159
    int m_nCuttingDepth = 0;  // 1161
    int m_nTipOpening = 0;    // 1160
    QString m_strFixedMask;   // 1020
    QString m_strPresetCode;  // 1022
    double m_dValetNumber = 0.0; // 1247
    int m_bValet = 0;         // 1246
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
};

// Dialog 242: the five extra-shape values.
class CKeyExtraShapeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 242 };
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
