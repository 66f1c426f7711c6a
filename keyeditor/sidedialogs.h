#pragma once
// The small dialogs step 1 opens for the laser key types: the single-sided
// laser value, the stopper depth and the extra cut. Values in 0.01 mm.

#include "framework/dialog.h"

class CKey;

// Dialog 217, or 252 for the stopper depth: one whole-number field.
class CLaserSingleDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 217 };
    enum : int { IDC_VALUE = 1191 };
    explicit CLaserSingleDlg(QWidget* parent = nullptr, int templateId = IDD);
    int m_nValue = 0; // IDC_VALUE

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
};

class CStopperDepthDlg : public CLaserSingleDlg {
    Q_OBJECT
public:
    enum { IDD = 252 };
    explicit CStopperDepthDlg(QWidget* parent = nullptr) : CLaserSingleDlg(parent, IDD) {}
};

class CExtraCutDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 255 };
    enum : int {
        IDC_EXTRA_CUT = 1135, IDC_PICTURE = 1136, IDC_LENGTH = 1137, IDC_LENGTH_LABEL = 1138, IDC_DEPTH = 1191,
        IDC_DEPTH_LABEL = 1139, IDC_HINT = 1140, IDC_GROOVE = 1142, IDC_THICKNESS2 = 1147, IDC_THICKNESS3 = 255
    };
    explicit CExtraCutDlg(QWidget* parent = nullptr);

    // Shown × 100; the check as 0 or 1.
    int m_bExtraCut = 0;       // IDC_EXTRA_CUT
    double m_dLength = 0.0;    // IDC_LENGTH
    double m_dDepth = 0.0;     // IDC_DEPTH
    double m_dGroove = 0.0;    // IDC_GROOVE
    double m_dThickness2 = 0.0; // IDC_THICKNESS2
    double m_dThickness3 = 0.0; // IDC_THICKNESS3

    void TakeFrom(const CKey& key);
    void StoreInto(CKey& key) const;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnExtraCut();
};

namespace vm {

// Runs each dialog on the key: OK writes into it at once, Cancel leaves it.
void EditLaserSingleValue(CKey& key, QWidget* parent);
void EditStopperDepth(CKey& key, QWidget* parent);
void EditExtraCut(CKey& key, QWidget* parent);

} // namespace vm
