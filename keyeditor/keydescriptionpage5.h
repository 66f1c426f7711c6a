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
    enum : int {
        IDC_IGNITION_FROM = 1051, IDC_IGNITION_TO = 1052, IDC_DOOR_FROM = 1053, IDC_DOOR_TO = 1054,
        IDC_TRUNK_FROM = 1055, IDC_TRUNK_TO = 1056, IDC_DIMENSIONS = 1057, IDC_CODE_LIST = 1086,
        IDC_MEMO_PICTURE = 1088, IDC_SYSTEM_FILE = 1143, IDC_REMARK = 1160, IDC_ROTATION_LABEL = 1235,
        IDC_CLOCKWISE = 1264, IDC_COUNTER_CLOCKWISE = 1265, IDC_ADD_PICTURE = 1273, IDC_REMOVE_PICTURE = 1274,
        IDC_PICTURE = 1275
    };
    enum : int { IDS_REMOVE_PICTURE = 252 };
    explicit CKeyDescriptionPage5(CKey* key);

    int m_nIgnitionFrom = 0, m_nIgnitionTo = 0; // IDC_IGNITION_FROM, IDC_IGNITION_TO
    int m_nDoorFrom = 0, m_nDoorTo = 0;         // IDC_DOOR_FROM, IDC_DOOR_TO
    int m_nTrunkFrom = 0, m_nTrunkTo = 0;       // IDC_TRUNK_FROM, IDC_TRUNK_TO
    QString m_strRemark;      // IDC_REMARK
    QString m_strCodeList;    // IDC_CODE_LIST
    QString m_strMemoPicture; // IDC_MEMO_PICTURE
    int m_bSystemFile = 0;    // IDC_SYSTEM_FILE
    int m_nRotation = -1;     // IDC_CLOCKWISE, IDC_COUNTER_CLOCKWISE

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
    enum : int { IDC_LIST = 1060, IDC_VALUE = 1061 };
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
    enum : int { IDC_PICTURE = 1275 };
    explicit CKeyRefPictureDlg(CKey* key, QWidget* parent = nullptr);
    CBitmapCtrl* Picture() const;

protected:
    bool OnInitDialog() override;

private:
    CKey* m_pKey;
};
