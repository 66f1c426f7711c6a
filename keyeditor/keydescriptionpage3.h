#pragma once
// CKeyDescriptionPage3 (dialog 161): step 3 of the key description, the
// number of depths, the blade width and the depth table with its labels,
// in 0.01 mm.

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

#include <QStringList>
#include <array>

class CKey;
class QTreeWidget;

class CKeyDescriptionPage3 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 161 };
    enum : int {
        IDC_WIDTH_PICTURE = 1043, IDC_WIDTH_GROUP = 1044, IDC_LIST = 1065, IDC_DEPTH_COUNT = 1134,
        IDC_DEPTH_COUNT_SPIN = 1135, IDC_WIDTH_HINT = 1144, IDC_WIDTH = 1157, IDC_VALUE = 1191, IDC_LABEL = 1192
    };
    enum : int { IDS_WIDTH_MISSING = 180, IDS_DEPTH_STEP_PROMPT = 181 };
    // Takes the key's depth count and width at once.
    CKeyDescriptionPage3(CKey* key, vm::DescriptionChoices* choices);

    int m_nDepthCount = 0;  // IDC_DEPTH_COUNT
    int m_nWidth = 0;       // IDC_WIDTH
    QString m_strValue;     // IDC_VALUE
    QString m_strLabel;     // IDC_LABEL

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    QTreeWidget* List() const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Type() const;
    void OnCountChanged();
    void OnSelectRow();
    void OnEditChanged(int id);
    void OfferAutoFill();
    void HideEdits();
    void DeselectAll();
    void ResizeList();
    // A label the machine's commands cannot carry is named and keeps the page.
    bool CheckLabels();

    CKey* m_pKey;
    vm::DescriptionChoices* m_pChoices;
    bool m_bBusy = false;
    // Rows taken away by a lower count, label and value as they stood, for
    // when the count comes back up.
    std::array<QStringList, CKey::kMaxDepths> m_removedRows;
};
