#pragma once
// CCodeAdjustDlg (dialog 146): fine adjustment of the depth numbers of the
// first ten cuts of each side, by 0.1 or 0.5, so that a worn key can be cut
// to depths between the table's steps.

#include "framework/dialog.h"

#include <array>

class CCodeAdjustDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 146 };
    static constexpr int kCuts = 10;
    explicit CCodeAdjustDlg(QWidget* parent = nullptr);

    std::array<double, kCuts> m_dSideA{};
    std::array<double, kCuts> m_dSideB{};
    // Set by the opener.
    int m_nKeyType = 0;
    int m_nAlignment = 0;
    int m_nSideMode = 0; // 0 side A, 1 side B, 2 both alike, 3 both different
    int m_nCutCount = 10;
    int m_bFraction = 0;  // set on OK when a value has a decimal point
    int m_bChangeAll = 0; // check 1022
    int m_bHalfStep = 0;  // check 1121

    static int EditOfSideA(int cut) { return 1071 + cut; }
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
};
