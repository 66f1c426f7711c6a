#pragma once
// CCodeAdjustDlg (dialog 146): fine adjustment of the depth numbers of the
// first ten cuts of each side, by 0.1 or 0.5, so that a worn key can be cut
// to depths between the table's steps.

#include "framework/dialog.h"

#include <QString>
#include <array>

class CCodeAdjustDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 146 };
    // A side's edits and the cut labels run on from the first in cut order; side B's edits skip side A's
    // spin, so its third is not its first plus 2.
    enum : int { IDC_SIDE_A_EDIT1 = 1071, IDC_SIDE_B_EDIT1 = 1091, IDC_SIDE_B_EDIT3 = 1094, IDC_CUT_LABEL1 = 1102,
                 IDC_SIDE_A_LABEL = 1195, IDC_SIDE_B_LABEL = 1208, IDC_SIDE_B_LABEL_HANDHELD = 1196,
                 IDC_SIDE_A_SPIN = 1093, IDC_SIDE_B_SPIN = 1112, IDC_CHANGE_ALL = 1022, IDC_HALF_STEP = 1121 };
    static constexpr int kCuts = 10;
    explicit CCodeAdjustDlg(QWidget* parent = nullptr);

    std::array<double, kCuts> m_dSideA{};
    std::array<double, kCuts> m_dSideB{};
    // Set by the opener.
    int m_nKeyType = 0;
    int m_nAlignment = 0;
    int m_nSideMode = 0; // 0 side A, 1 side B, 2 both alike, 3 both different
    int m_nCutCount = 10;
    // The key's depths: a depth number above the last is none of them.
    int m_nDepthCount = 20;
    int m_bFraction = 0;  // set on OK when a value has a decimal point
    int m_bChangeAll = 0; // check IDC_CHANGE_ALL
    int m_bHalfStep = 0;  // check IDC_HALF_STEP

    static int EditOfSideA(int cut) { return IDC_SIDE_A_EDIT1 + cut; }
    static int EditOfSideB(int cut);

    // The arrows of a side: +1 up, -1 down.
    void OnDeltaPosSideA(int direction);
    void OnDeltaPosSideB(int direction);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;

private:
    void Step(std::array<double, kCuts>& values, int (*edit)(int), int direction);
    // A cut's edit: what the operator typed there must be one of the key's
    // depth numbers; a text left as it was shown keeps its value.
    void ExchangeDepth(vm::DataExchange& dx, int id, double& value, QString& shown);
    double Deepest() const;

    std::array<QString, kCuts> m_strShownA;
    std::array<QString, kCuts> m_strShownB;
};

