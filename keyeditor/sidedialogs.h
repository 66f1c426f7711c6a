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
    explicit CLaserSingleDlg(QWidget* parent = nullptr, int templateId = IDD);
    int m_nValue = 0; // 1191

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
    explicit CExtraCutDlg(QWidget* parent = nullptr);

    // Shown × 100; the check as 0 or 1.
    int m_bExtraCut = 0;       // 1135
    double m_dLength = 0.0;    // 1137
    double m_dDepth = 0.0;     // 1191
    double m_dGroove = 0.0;    // 1142
    double m_dThickness2 = 0.0; // 1147
    double m_dThickness3 = 0.0; // 255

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
