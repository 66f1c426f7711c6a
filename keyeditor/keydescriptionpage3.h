#pragma once
// CKeyDescriptionPage3 (dialog 161): step 3 of the key description, the
// number of depths, the blade width and the depth table with its labels,
// in 0.01 mm.

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

class CKey;
class QTreeWidget;

class CKeyDescriptionPage3 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 161 };
    // Takes the key's depth count and width at once.
    CKeyDescriptionPage3(CKey* key, vm::DescriptionChoices* choices);

    int m_nDepthCount = 0;  // 1134
    int m_nWidth = 0;       // 1157
    QString m_strValue;     // 1191
    QString m_strLabel;     // 1192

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
};
