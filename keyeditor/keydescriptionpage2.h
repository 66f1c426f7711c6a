#pragma once
// CKeyDescriptionPage2 (dialog 160): step 2 of the key description, the cut
// count, the alignment, the side and per side the cut positions or widths,
// all in 0.01 mm and edited in place in the lists.

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

#include <array>

class CKey;
class QTreeWidget;

class CKeyDescriptionPage2 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 160 };
    enum : int {
        IDC_EDIT = 1013, IDC_LIST_A = 1041, IDC_LIST_B = 1042, IDC_SIDE = 1057, IDC_HEADING = 1066,
        IDC_ALIGNMENT = 1067, IDC_PICTURE = 1068, IDC_WIDTH_MODE = 1099, IDC_HEADING_A = 1127, IDC_HEADING_B = 1128,
        IDC_CUT_COUNT_SPIN = 1129, IDC_CUT_COUNT = 1130, IDC_SIDE_LABEL = 1152
    };
    enum : int {
        IDS_SIDE_A = 134, IDS_SIDE_B = 135, IDS_SIDES_AB = 136, IDS_SIDES_SAME = 137, IDS_SIDES_DIFFERENT = 138,
        IDS_FILL_OTHERS = 139, IDS_SPACING_PROMPT = 141, IDS_CUT_WIDTH = 142, IDS_CUT_POSITION = 143,
        IDS_SHOULDER = 176, IDS_TIP = 177, IDS_TIP_ORDER = 253, IDS_SHOULDER_ORDER = 254
    };
    using Values = std::array<int, 20>;

    // Takes the key's values at once.
    CKeyDescriptionPage2(CKey* key, vm::DescriptionChoices* choices);

    int m_nCutCount = 0;   // IDC_CUT_COUNT
    int m_nAlignment = 0;  // IDC_ALIGNMENT
    int m_nSideIndex = 0;  // IDC_SIDE
    int m_nSideMode = 0;
    int m_bWidthMode = 0;  // IDC_WIDTH_MODE
    QString m_strEdit;     // IDC_EDIT
    Values m_nPositionA{}, m_nPositionB{}, m_nWidthA{}, m_nWidthB{};

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    QTreeWidget* List(int id) const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillSideCombo();
    void OnAlignmentChanged();
    void OnCountChanged();
    void OnSideChanged();
    void OnWidthModeChanged();
    void FillLists();
    void FillList(int id);
    void ShowHeadings();
    int AlignmentPicture() const;
    void OnSelectRow(int id);
    void OnEditChanged();
    void OfferAutoFill();
    bool OfferWidthFill(int id);
    bool OfferPositionFill(int id);
    void HideEdit();
    // The shown list whose entered positions do not run from the shoulder
    // towards the tip, or 0.
    int ListOutOfOrder() const;
    void DeselectAll();
    Values& Array(int listId);

    CKey* m_pKey;
    vm::DescriptionChoices* m_pChoices;
    bool m_bBusy = false;
};
