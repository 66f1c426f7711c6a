#pragma once
// CCRMDetailDlg (dialog 143): the customer book's record editor. The caller
// sets the texts before it runs and takes them after OK.

#include "framework/dialog.h"

class QDateEdit;

class CCRMDetailDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 143 };
    enum : int { IDC_DATE = 1038, IDC_NAME = 1170, IDC_CAR_MODEL = 1042, IDC_PLATE = 1046, IDC_PHONE = 1045,
                 IDC_KEY_CODE = 1009, IDC_PLATE_OR_VIN = 1041, IDC_MEMO = 1044 };

    explicit CCRMDetailDlg(QWidget* parent = nullptr);

    QString m_strDate; // "%Y-%m-%d"; today when constructed
    QString m_strName;
    QString m_strCarModel;
    QString m_strPlate;
    QString m_strPhone;
    QString m_strKeyCode;
    QString m_strPlateOrVin;
    QString m_strMemo;
    bool m_bLockCarModel = false;

    QDateEdit* DatePicker() const { return m_datePicker; }
    // The day a date text names, or an invalid date when it names none that
    // the picker can show (year from 1900, month 1 to 12, day 1 to 31, and
    // its midnight exists in local time).
    static QDate ParseDateText(const QString& text);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnNameChanged();

    QDateEdit* m_datePicker = nullptr;
};
