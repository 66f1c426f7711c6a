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
    using Values = std::array<int, 20>;

    // Takes the key's values at once.
    CKeyDescriptionPage2(CKey* key, vm::DescriptionChoices* choices);

    int m_nCutCount = 0;   // 1130
    int m_nAlignment = 0;  // 1067
    int m_nSideIndex = 0;  // 1057
    int m_nSideMode = 0;
    int m_bWidthMode = 0;  // 1099
    QString m_strEdit;     // 1013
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
