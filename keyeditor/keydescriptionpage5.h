#pragma once
// CKeyDescriptionPage5 (dialog 196): step 5 of the key description, the
// lock code ranges, the remark and the system-file mark, and the fields the
// desktop keeps out of sight but carries through (rotation, picture, code
// list, memo picture, key dimensions).

#include "keyeditor/descriptionchoices.h"
#include "keyeditor/descriptionstep.h"

#include <QImage>
#include <array>

class CBitmapCtrl;
class CKey;

class CKeyDescriptionPage5 : public vm::KeyDescriptionStep {
    Q_OBJECT
public:
    enum { IDD = 196 };
    explicit CKeyDescriptionPage5(CKey* key);

    int m_nIgnitionFrom = 0, m_nIgnitionTo = 0; // 1051, 1052
    int m_nDoorFrom = 0, m_nDoorTo = 0;         // 1053, 1054
    int m_nTrunkFrom = 0, m_nTrunkTo = 0;       // 1055, 1056
    QString m_strRemark;      // 1160
    QString m_strCodeList;    // 1086
    QString m_strMemoPicture; // 1088
    int m_bSystemFile = 0;    // 1143
    int m_nRotation = -1;     // 1264, 1265

    bool OnSetActive() override;
    void OnOK() override;

    CBitmapCtrl* Picture() const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnAddPicture();
    void OnRemovePicture();
    void OnDimensions();

    CKey* m_pKey;
};

// Dialog 197: the key-dimension table, edited in place above the list.
class CKeyDimensionDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 197 };
    explicit CKeyDimensionDlg(CKey* key, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(int id) override;

private:
    void OnSelectRow();
    void OnEditChanged();

    CKey* m_pKey;
    bool m_bBusy = false;
};

// Dialog 348: the key's stored picture, for the key database.
class CKeyRefPictureDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 348 };
    explicit CKeyRefPictureDlg(CKey* key, QWidget* parent = nullptr);
    CBitmapCtrl* Picture() const;

protected:
    bool OnInitDialog() override;

private:
    CKey* m_pKey;
};
